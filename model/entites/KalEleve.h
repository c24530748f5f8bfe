// Students. Section 23 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Dates.h"
#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

#pragma pack(push, 1)
struct TypeAnneeEleve {
  uint32_t MEF;
  uint32_t Etablissement;
  uint32_t Regime;
  uint32_t Classe;
  uint8_t Redoublant;  // spare in the previous year's block
  uint8_t Remplissage[3];
};
#pragma pack(pop)
static_assert(sizeof(TypeAnneeEleve) == 20);

#pragma pack(push, 1)
struct TypeEleve {
  uint32_t Identifiant;
  ChaineCourte<20> Nom;
  ChaineCourte<25> Prenoms;
  ChaineCourte<11> NumeroNational;
  uint8_t Remplissage1;
  TypeDate DateNaissance;
  uint32_t LieuNaissance;
  uint32_t Nationalite;
  uint8_t Sexe;
  uint8_t Remplissage2[3];
  TypeAnneeEleve Annees[2];  // previous year, current year
  TypeDate DateEntree;
  uint32_t Statut;
  uint32_t DernierEtablissement;
  uint32_t Responsable;
  uint32_t ValeurResponsable1;
  uint32_t ValeurResponsable2;
  uint8_t Orphelin;
  uint8_t PupilleNation;
  uint8_t Remplissage3[2];
  uint32_t NumeroExterne;
};
#pragma pack(pop)
static_assert(sizeof(TypeEleve) == 160);

extern TypeEleve* TableEleves;
extern TPile PileEleves;
extern int32_t& CompteurEleves;

void ViderEleve(TypeEleve& Enregistrement);
void CreerTableEleves();
void DetruireTableEleves();
void EmpilerPositionEleves();
void DepilerPositionEleves();
uint32_t NombreEleves();
int64_t TailleEleves(int32_t n);
struct ContexteLecture;
void LireTableEleves(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableEleves(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// The student as stored in teacher copies.
constexpr uint32_t TailleEleveCompact = 140;
void CompacterEleve(const TypeEleve& Eleve, uint8_t (&Compact)[TailleEleveCompact]);
void DecompacterEleve(const uint8_t (&Compact)[TailleEleveCompact], TypeEleve& Eleve);

// The students marked in the student list, read by the result graphs and printing.
extern TypeTableauIndices ElevesSelectionnes;
// Record numbers of the students picked in the pick list, in the order of picking (appended,
// not sorted; 0 at the rank of one dropped since). The class graphs colour each by his rank.
extern TypeTableauIndices SelectionOrdonneeEleves;

// Adds the buffer as a new student and places him in the class (0: none).
bool AjouterEleve(uint32_t Classe);
// The same with r as the new student (its identifier given by the table).
bool AjouterEleve(const TypeEleve& r, uint32_t Classe);
// Replaces record Eleve by r; false (record unchanged) when another student has the same
// name, first names and birth date. Marks the base modified.
bool ModifierEleve(uint32_t Eleve, const TypeEleve& r);
// The current year's MEF of the student.
void ChangerMEFEleve(uint32_t Eleve, uint32_t MEF);
void ChangerMEFEleveCourant();
// The student has at least one grade.
bool EleveEstUtilise();
bool EleveNumeroEstUtilise(uint32_t Eleve);
bool EleveANotes();
bool EleveNumeroANotes(uint32_t Eleve);
// Deletes the student with everything that hangs on him.
void SupprimerEleve();
void SupprimerEleveNumero(uint32_t Eleve);
// Takes him out of his groups and his class (out of the base in a base of the teacher edition).
void RetirerEleveDeSaClasse();
void RetirerEleveNumero(uint32_t Eleve);
// Confirmed deletion of selected students; the selection keeps the students kept.
bool SupprimerSelectionEleves(TypeTableauIndices& Selection);
// Confirmed removal from their classes of the students of selected memberships; the
// selection keeps the memberships whose students have grades.
bool RetirerSelectionElevesDeLeurClasse(TypeTableauIndices& Selection);
// Type-ahead on the name.
bool ChercherEleveParNom(const QString& Texte);
// Whether the current student follows the service on the date; the students of the current service.
bool EleveSuitService(uint32_t Service, TypeDate Date);
bool ParcourirElevesDuService(FonctionRappel Rappel, void* Donnees);

// The students that refer to the current record of the other table, in record-number order.
bool ParcourirElevesDuLieu(FonctionRappel Rappel, void* Donnees);
bool ParcourirElevesDuPays(FonctionRappel Rappel, void* Donnees);
bool ParcourirElevesDeLEtablissement(FonctionRappel Rappel, void* Donnees);
bool ParcourirElevesDuMEF(FonctionRappel Rappel, void* Donnees);
bool ParcourirElevesDuResponsable(FonctionRappel Rappel, void* Donnees);
bool ParcourirElevesDeLEnumeration(FonctionRappel Rappel, void* Donnees);
uint32_t NombreElevesDuResponsable();

// "NOM Prénom" (first names up to the first blank from the 4th character), followed by his
// DistinctionEleve when he has one, and the class name.
void NomPrenomEleve(QString& Texte);
// "NOM Prénom" alone, the name two students are compared on.
QString NomCourtEleve(const TypeEleve& Eleve);

// Students whose NomCourtEleve reads alike (case aside) are told apart by a text after the
// name, one way for all of them: the birth date "(12/03/2013)" when theirs are all known and
// all differ, else the national number "(INE 0123456789A)" on the same terms, else the
// identifier "(n° 57)". Of the students of the set, those that need it, with their text.
std::map<uint32_t, QString> DistinctionsEleves(const std::vector<uint32_t>& Eleves);
// The text of the student among all the students of the base (empty when no other reads as
// him): every list, grid and print that names a student names him so, on every screen alike.
QString DistinctionEleve(uint32_t Eleve);
// The name with its distinguishing text, when it has one.
QString AvecDistinctionEleve(const QString& Nom, uint32_t Eleve);
// Told of each student named through the texts above (tests that check which record a drawn
// name stands for); returns the observer it replaces.
class TObservateurNomsEleves {
 public:
  virtual ~TObservateurNomsEleves() = default;
  virtual void EleveNomme(uint32_t Eleve) = 0;
};
TObservateurNomsEleves* FixerObservateurNomsEleves(TObservateurNomsEleves* Observateur);
// The current student's first names, and his "NOM Prénoms" whole, each followed by his
// DistinctionEleve (a list that shows the name and the first names in two columns puts it after
// the first names).
QString PrenomsEleve();
QString NomPrenomsEleve();
void NomClasseEleve(QString& Texte);
