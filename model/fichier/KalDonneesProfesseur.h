// What a teacher's copy holds: the identifier sets of ListesCopieProfesseur filled for one
// teacher, and the walk over a service and its relatives that the marking of a teacher's own
// data reuses.
#pragma once

#include "Dates.h"
#include "Stockage.h"

#include <cstdint>
#include <vector>

struct TypeListesCopie;

// Fills the sets for the teacher of the current teacher record (the block allocated empty).
void CollecterDonneesProfesseur(TypeListesCopie& Listes);
// The current service and its relatives (group service, parent's part, attached service,
// parent): each collected into Listes, or, with no block, marked visible with its class and
// group. The services table's position is kept.
void CollecterServiceEtParents(TypeListesCopie* Listes);
// The work on the current service alone (nothing when it is already in the services' set).
void CollecterService(TypeListesCopie* Listes);

// A teacher at work on a base that hides the other teachers' information: the marking of his
// data left visible only what his copy would hold, and the screens and prints show him no more.
bool DonneesAutresProfesseursMasquees();
// Whether the current student, a member of Groupe, is one of the teacher's students of the
// group, by the rule that takes a group's members into his copy: his current class holds one of
// the teacher's parts of the group (here, a part the marking made visible).
bool EleveDuGroupeAuProfesseur(uint32_t Groupe);
// The current group's students that the screens and prints show (each made current): with
// Masquer, only the teacher's (EleveDuGroupeAuProfesseur); the groups' table keeps its position.
bool ParcourirElevesVusDuGroupe(FonctionRappel Rappel, void* Donnees, bool Masquer = DonneesAutresProfesseursMasquees());
uint32_t NombreElevesVusDuGroupe(bool Masquer = DonneesAutresProfesseursMasquees());

// The students a copy takes with a class: the current class's students today, each made current.
bool ParcourirElevesDuJourDeLaClasse(FonctionRappel Rappel, void* Donnees);

// The students the screens and prints show, by record number. With Masquer, a teacher's: what
// his copy holds, the students that come with the classes the marking left visible
// (ParcourirElevesDuJourDeLaClasse); every student otherwise. Read once, when made.
class TElevesVus {
 public:
  explicit TElevesVus(bool Masquer = DonneesAutresProfesseursMasquees());
  bool Masque() const { return FMasquer; }
  bool Contient(uint32_t Eleve) const;
  bool ContientCourant() const;  // the current student
  uint32_t Nombre() const;        // how many are shown

 private:
  bool FMasquer;
  std::vector<uint32_t> FEleves;  // in increasing order
};
// Whether one student is shown, read afresh.
bool EleveVu(uint32_t Eleve);
// The current class's students in a date window (ParcourirElevesDeLaClasse) that Vus holds.
bool ParcourirElevesVusDeLaClasse(FonctionRappel Rappel, void* Donnees, TypeDate Debut, TypeDate Fin,
                                  const TElevesVus& Vus = TElevesVus());
// The current student's groups that the screens and prints show (each made current): with
// Masquer, those he is one of the teacher's students of (EleveDuGroupeAuProfesseur).
bool ParcourirGroupesVusDeLEleve(FonctionRappel Rappel, void* Donnees, bool Masquer = DonneesAutresProfesseursMasquees());
