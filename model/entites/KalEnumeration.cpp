/*
 * Keeps labelled values grouped by Genre, finds them by rank within their group, and clears them
 * from student and guardian records before deleting them. Index 2 orders by Genre and then
 * Libelle, so the values of one kind form a single run, and ranks are distances from the start of
 * that run. The functions communicate through the table's current record and the global
 * StatutTable. A search therefore moves the current record, and code that needs its place must
 * save it first.
 */
#include "KalEnumeration.h"

#include "KalEleve.h"
#include "KalEntiteSelection.h"
#include "KalResponsable.h"

#include <cstddef>
#include <cstring>

TypeEnumeration* TableEnumerations = nullptr;
TPile PileEnumerations;
// A reference, so the increment and rollback done in AjouterEntite act directly on the shared
// array.
int32_t& CompteurEnumerations = DerniersIdentifiants.Valeurs[19];

namespace {

// The 35 repeats the capacity of Libelle in TypeEnumeration; the two must change together.
constexpr ChampChaine Chaines[] = {
    {offsetof(TypeEnumeration, Libelle), 35},
};

}  // namespace

void ViderEnumeration(TypeEnumeration& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeEnumeration));
}

void DetruireTableEnumerations() { DetruireTableEntite(TableEnumerations); }

void CreerTableEnumerations() {
  CreerTableEntite(TableEnumerations, 2);
  DefinirIndex(TableEnumerations, 2, 2, true);
  // Keys are given as addresses inside the record buffer, so the table must already exist here.
  // Genre comes first, which keeps each kind contiguous.
  DefinirCle(TableEnumerations, 2, 1, &TableEnumerations->Genre, 1, ComparaisonCaracteres);
  DefinirCle(TableEnumerations, 2, 2, &TableEnumerations->Libelle, sizeof TableEnumerations->Libelle, ComparaisonString);
}

void EmpilerPositionEnumerations() { EmpilerPositionEntite(TableEnumerations, PileEnumerations); }

void DepilerPositionEnumerations() { DepilerPositionEntite(TableEnumerations, PileEnumerations); }

uint32_t NombreEnumerations() { return NombreEntite(TableEnumerations); }

int64_t TailleEnumerations(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeEnumeration)); }

void LireTableEnumerations(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  LireTableEntite(Flux, n, Contexte, TableEnumerations, SectionEnumerations, sizeof(TypeEnumeration), ModeFusion::Ignorer, std::span<const ChampChaine>(Chaines),
                  LireEnregistrementBrut<TypeEnumeration>,
                  [&](TypeEnumeration& r) {
                    return true;
                  });
}

void EcrireTableEnumerations(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableEnumerations, PileEnumerations, [](TFluxEcriture& F, TypeEnumeration& r) {
    // The struct goes out byte for byte, padding included, so its packed 44-byte layout is the
    // stored format and its fields cannot be moved or resized freely.
    F.Ecrire(&r, sizeof r);
  });
}

bool AjouterEnumeration() { return AjouterEntite(TableEnumerations, CompteurEnumerations); }

// Zeroing the buffer leaves an empty label, which sorts ahead of the kind's other labels. If the
// kind has no value, the search can stop on a later kind, so a positive StatutTable does not prove
// that Genre matches.
void AllerPremiereEnumeration(uint8_t Genre) {
  if (TableEnumerations == nullptr) return;
  ViderEnumeration(*TableEnumerations);
  TableEnumerations->Genre = Genre;
  ChercherCle(TableEnumerations, 2);
}

void AllerEnumeration(uint8_t Genre, uint32_t n) {
  if (TableEnumerations == nullptr || n == 0) return;
  AllerPremiereEnumeration(Genre);
  // If the kind starts at position 5, n = 3 leads to 5 + 3 - 1 = 7. n must stay within the kind's
  // count, as the next position belongs to another kind.
  if (StatutTable > 0) AllerAPosition(TableEnumerations, 2, PositionDansIndex(TableEnumerations, 2) + n - 1);
}

// Counts by walking the run until Genre changes, so the current record is not kept.
uint32_t NombreEnumerationsDuGenre(uint8_t Genre) {
  if (TableEnumerations == nullptr) return 0;
  uint32_t n = 0;
  for (AllerPremiereEnumeration(Genre); StatutTable > 0 && TableEnumerations->Genre == Genre;
       EnregistrementSuivant(TableEnumerations, 2))
    ++n;
  return n;
}

uint32_t PositionPremiereEnumeration(uint8_t Genre) {
  if (TableEnumerations == nullptr) return 0;
  AllerPremiereEnumeration(Genre);
  return StatutTable > 0 ? PositionDansIndex(TableEnumerations, 2) : 0;
}

// The position is read before PositionPremiereEnumeration, which overwrites the buffer and moves
// the record; the saved number then brings it back. Position 7 in a kind starting at 5 gives rank
// 3.
uint32_t RangEnumerationDansSonGenre() {
  if (TableEnumerations == nullptr || NumeroEnregistrement(TableEnumerations) == 0) return 0;
  const uint32_t courant = NumeroEnregistrement(TableEnumerations);
  const uint32_t position = PositionDansIndex(TableEnumerations, 2);
  const uint32_t premiere = PositionPremiereEnumeration(TableEnumerations->Genre);
  AllerAEnregistrement(TableEnumerations, courant);
  return position - premiere + 1;
}

bool ParcourirEnumerations(FonctionRappel Rappel, void* Donnees) {
  return ParcourirEnOrdreDeNumero(TableEnumerations, [](const TypeEnumeration&) { return true; }, Rappel, Donnees);
}

namespace {

// The student fields that hold a value of each kind (kind 0 belongs to the guardians).
std::vector<uint32_t*> ChampsEleve(TypeEleve& e, uint8_t Genre) {
  switch (Genre) {
    case 1:
      return {&e.ValeurResponsable1, &e.ValeurResponsable2};
    case 2:
      return {&e.Annees[0].Regime, &e.Annees[1].Regime};
    case 3:
      return {&e.Statut};
    default:
      return {};
  }
}

// The walk leaves the current value where it is: its kind tells the fields.
bool EffacerValeurEleve(void* Donnees) {
  const uint32_t v = *static_cast<const uint32_t*>(Donnees);
  for (uint32_t* champ : ChampsEleve(*TableEleves, TableEnumerations->Genre))
    if (*champ == v) *champ = 0;
  ModifierEnregistrement(TableEleves);
  // False lets the walk go on to the next student.
  return false;
}

}  // namespace

bool EnumerationEstUtilisee() {
  if (TableEnumerations == nullptr) return false;
  // Students are matched on the record number, not on Identifiant.
  const uint32_t v = NumeroEnregistrement(TableEnumerations);
  if (v == 0) return false;
  bool eleve;
  {
    // The inner block gives the student position back before the guardians are tried.
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    eleve = ParcourirElevesDeLEnumeration(RappelExistence, nullptr);
  }
  if (eleve) return true;
  GardePosition garde(EmpilerPositionResponsables, DepilerPositionResponsables);
  const bool r = ParcourirResponsablesDeLEnumeration(RappelExistence, nullptr);
  return r;
}

void SupprimerEnumeration() {
  EditionBase edition;
  if (TableEnumerations == nullptr) return;
  // Kept in a local because the callbacks receive its address and the walks may move the current
  // record.
  uint32_t v = NumeroEnregistrement(TableEnumerations);
  if (v == 0) return;
  ParcourirElevesDeLEnumeration(EffacerValeurEleve, &v);
  {
    GardePosition garde(EmpilerPositionResponsables, DepilerPositionResponsables);
    ParcourirResponsablesDeLEnumeration(EffacerCategorieResponsable, &v);
  }
  // Holders are cleared first, while the value is still there to supply its Genre to
  // EffacerValeurEleve. The table is then set back on v, and the status test prevents deleting
  // some other record.
  AllerAEnregistrement(TableEnumerations, v);
  if (StatutTable == StatutTrouve) SupprimerEnregistrement(TableEnumerations);
  edition.Valider();
}
