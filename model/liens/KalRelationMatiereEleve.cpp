/*
 * Keeps the ranked option subjects of the students for two school years, in a table whose one
 * buffer carries both the search key and the record found. A search or a walk clears that buffer,
 * fills the leading fields of an index and lets the table move to a match, so the current option
 * is lost unless a GardePosition holds it. Insertion goes by rank through index 3, deletion by
 * subject through index 2. CreerTableRelationsMatiereEleve has to run first: without the table,
 * edits and walks return at once.
 */
#include "KalRelationMatiereEleve.h"

#include "KalEleve.h"
#include "KalEntiteSelection.h"
#include "KalMatiere.h"

#include <cstddef>
#include <cstring>

TypeRelationMatiereEleve* TableRelationsMatiereEleve = nullptr;
TPile PileRelationsMatiereEleve;
// A reference into the shared array, so a change of the counter lands there directly; slot 24
// serves section 25, one below the section number.
int32_t& CompteurRelationsMatiereEleve = DerniersIdentifiants.Valeurs[24];

namespace {

constexpr ReferenceChamp References[] = {
    {offsetof(TypeRelationMatiereEleve, Matiere), SectionMatieres},
    {offsetof(TypeRelationMatiereEleve, Eleve), SectionEleves},
};

}  // namespace

// A cleared record belongs to the previous year, since Annee 0 has that meaning; Annee has to be
// set before the record serves as a key.
void ViderRelationMatiereEleve(TypeRelationMatiereEleve& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationMatiereEleve));
}

void DetruireTableRelationsMatiereEleve() { DetruireTableEntite(TableRelationsMatiereEleve); }

void CreerTableRelationsMatiereEleve() {
  CreerTableEntite(TableRelationsMatiereEleve, 4);
  auto* t = TableRelationsMatiereEleve;
  // The keys are given as addresses inside the buffer, so the table has to exist before them.
  // Index 2 admits a subject once per student and year, index 3 one subject per rank; index 4
  // leaves out the year and accepts repeats.
  DefinirIndex(t, 2, 3, true);
  DefinirCle(t, 2, 1, &t->Annee, 1, ComparaisonCaracteres);
  DefinirCle(t, 2, 2, &t->Eleve, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 3, &t->Matiere, 4, ComparaisonCardinaux);
  DefinirIndex(t, 3, 3, true);
  DefinirCle(t, 3, 1, &t->Annee, 1, ComparaisonCaracteres);
  DefinirCle(t, 3, 2, &t->Eleve, 4, ComparaisonCardinaux);
  DefinirCle(t, 3, 3, &t->Rang, 4, ComparaisonCardinaux);
  DefinirIndex(t, 4, 2, false);
  DefinirCle(t, 4, 1, &t->Matiere, 4, ComparaisonCardinaux);
  DefinirCle(t, 4, 2, &t->Eleve, 4, ComparaisonCardinaux);
}

void EmpilerPositionRelationsMatiereEleve() { EmpilerPositionEntite(TableRelationsMatiereEleve, PileRelationsMatiereEleve); }

void DepilerPositionRelationsMatiereEleve() { DepilerPositionEntite(TableRelationsMatiereEleve, PileRelationsMatiereEleve); }

uint32_t NombreRelationsMatiereEleve() { return NombreEntite(TableRelationsMatiereEleve); }

int64_t TailleRelationsMatiereEleve(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationMatiereEleve)); }

void LireTableRelationsMatiereEleve(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  LireTableEntiteEnLot(Flux, n, Contexte, TableRelationsMatiereEleve, SectionRelationsMatiereEleve, sizeof(TypeRelationMatiereEleve), ModeFusion::Ignorer, std::span<const ChampChaine>(),
                  LireEnregistrementBrut<TypeRelationMatiereEleve>,
                  [&](TypeRelationMatiereEleve& r) {
                    // The result is ignored: an option with an unresolved reference is not
                    // rejected here.
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte);
                    return true;
                  });
}

void EcrireTableRelationsMatiereEleve(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsMatiereEleve, PileRelationsMatiereEleve, std::span<const ReferenceChamp>(References));
}

namespace {

bool ChercherOption(uint8_t Annee, uint32_t Eleve, uint32_t Rang) {
  ViderRelationMatiereEleve(*TableRelationsMatiereEleve);
  TableRelationsMatiereEleve->Annee = Annee;
  TableRelationsMatiereEleve->Eleve = Eleve;
  TableRelationsMatiereEleve->Rang = Rang;
  ChercherCle(TableRelationsMatiereEleve, 3);
  return StatutTable == StatutTrouve;
}

}  // namespace

// Subjects move while the records keep their rank and identifier, so the unique rank index sees no
// clash. With A at 1 and B at 2, placing C at 1 writes C at 1 and A at 2, then adds B at 3. A free
// rank ends the push, and the options beyond it stay put.
void AjouterRelationMatiereEleve(uint32_t Matiere, uint32_t Eleve, uint32_t Rang, uint8_t Annee) {
  EditionBase edition;
  if (TableRelationsMatiereEleve == nullptr) return;
  uint32_t aPlacer = Matiere;
  // The options from that rank on move down one rank; what falls past rank 6 is dropped.
  while (ChercherOption(Annee, Eleve, Rang)) {
    const uint32_t deplacee = TableRelationsMatiereEleve->Matiere;
    TableRelationsMatiereEleve->Matiere = aPlacer;
    ModifierEnregistrement(TableRelationsMatiereEleve);
    // StatutAucun means the rewrite was accepted. After a refusal nothing is added, and the
    // edition is validated only for rewrites that went through.
    if (StatutTable != StatutAucun) return;
    edition.Valider();
    aPlacer = deplacee;
    ++Rang;
  }
  // With ranks 1 to 6 all taken the loop ends at 7, and aPlacer holds the former sixth subject. A
  // call with a free rank above 6 also ends here.
  if (Rang > 6) return;
  ViderRelationMatiereEleve(*TableRelationsMatiereEleve);
  TableRelationsMatiereEleve->Annee = Annee;
  TableRelationsMatiereEleve->Eleve = Eleve;
  TableRelationsMatiereEleve->Rang = Rang;
  TableRelationsMatiereEleve->Matiere = aPlacer;
  AjouterEntite(TableRelationsMatiereEleve, CompteurRelationsMatiereEleve);
}

void SupprimerRelationMatiereEleve(uint32_t Matiere, uint32_t Eleve, uint8_t Annee) {
  EditionBase edition;
  if (TableRelationsMatiereEleve == nullptr) return;
  ViderRelationMatiereEleve(*TableRelationsMatiereEleve);
  TableRelationsMatiereEleve->Annee = Annee;
  TableRelationsMatiereEleve->Eleve = Eleve;
  TableRelationsMatiereEleve->Matiere = Matiere;
  // The whole key of index 2 is set, so at most one option matches. Deleting rank 2 of three
  // leaves 1 and 3; a later insertion at 1 then fills 2 and leaves 3 alone.
  ChercherCle(TableRelationsMatiereEleve, 2);
  if (StatutTable != StatutTrouve) return;
  SupprimerEnregistrement(TableRelationsMatiereEleve);
  edition.Valider();
}

bool SupprimerRelationMatiereEleveCourante(void*) {
  EditionBase edition;
  if (TableRelationsMatiereEleve != nullptr && NumeroEnregistrement(TableRelationsMatiereEleve) != 0) {
    SupprimerEnregistrement(TableRelationsMatiereEleve);
    edition.Valider();
  }
  return false;
}

bool ParcourirMatieresDeLEleve(FonctionRappel Rappel, void* Donnees, uint8_t Annee) {
  if (TableRelationsMatiereEleve == nullptr || TableEleves == nullptr || TableMatieres == nullptr) return false;
  const uint32_t eleve = NumeroEnregistrement(TableEleves);
  if (eleve == 0) return false;
  GardePosition gardeRelationsMatiereEleve(EmpilerPositionRelationsMatiereEleve, DepilerPositionRelationsMatiereEleve);
  GardePosition gardeMatieres(EmpilerPositionMatieres, DepilerPositionMatieres);
  // Rang stays 0, below the ranks counted from 1, so the key stands ahead of the student's first
  // option. The filter compares with copies, as the buffer changes during the walk.
  ViderRelationMatiereEleve(*TableRelationsMatiereEleve);
  TableRelationsMatiereEleve->Annee = Annee;
  TableRelationsMatiereEleve->Eleve = eleve;
  const bool r = ParcourirIndex(
      TableRelationsMatiereEleve, 3,
      [eleve, Annee](const TypeRelationMatiereEleve& o) { return o.Annee == Annee && o.Eleve == eleve; }, Rappel, Donnees,
      [] { AllerAEnregistrement(TableMatieres, TableRelationsMatiereEleve->Matiere); });
  return r;
}

// Index 4 ignores the year, so a student who has the subject in both years comes up twice.
bool ParcourirElevesDeLaMatiere(FonctionRappel Rappel, void* Donnees) {
  if (TableRelationsMatiereEleve == nullptr || TableEleves == nullptr || TableMatieres == nullptr) return false;
  const uint32_t matiere = NumeroEnregistrement(TableMatieres);
  if (matiere == 0) return false;
  GardePosition gardeRelationsMatiereEleve(EmpilerPositionRelationsMatiereEleve, DepilerPositionRelationsMatiereEleve);
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  ViderRelationMatiereEleve(*TableRelationsMatiereEleve);
  TableRelationsMatiereEleve->Matiere = matiere;
  const bool r = ParcourirIndex(
      TableRelationsMatiereEleve, 4, [matiere](const TypeRelationMatiereEleve& o) { return o.Matiere == matiere; }, Rappel,
      Donnees, [] { AllerAEnregistrement(TableEleves, TableRelationsMatiereEleve->Eleve); });
  return r;
}
