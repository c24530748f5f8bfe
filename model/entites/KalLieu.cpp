/*
 * Keeps the places in one global table whose buffer, TableLieux, stands for the current record:
 * callers move to a place, then read, change or delete it there. Walks use the same buffer to hold
 * their search key, so the walk by country saves the position on PileLieux first and restores it
 * at the end. Students and departments are reached the same way, through the current record of
 * their own tables.
 */
#include "KalLieu.h"

#include "KalDepartement.h"
#include "KalEleve.h"
#include "KalEntiteSelection.h"
#include "KalPays.h"

#include <cstddef>
#include <cstring>

TypeLieu* TableLieux = nullptr;
TPile PileLieux;
// A reference into the shared counters, so adding a place advances the slot itself; slots count
// from 0, which puts section 19 at 18.
int32_t& CompteurLieux = DerniersIdentifiants.Valeurs[18];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeLieu, Nom), 20},
};

constexpr ReferenceChamp References[] = {
    {offsetof(TypeLieu, Departement), SectionDepartements},
    {offsetof(TypeLieu, Pays), SectionPays},
};

}  // namespace

void ViderLieu(TypeLieu& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeLieu));
}

void DetruireTableLieux() { DetruireTableEntite(TableLieux); }

void CreerTableLieux() {
  CreerTableEntite(TableLieux, 5);
  auto* t = TableLieux;
  // Only the name index is unique, so a second place of the same name is refused even in another
  // department. Index 5 serves ParcourirLieuxDuPays.
  DefinirIndex(t, 2, 1, true);
  DefinirCle(t, 2, 1, &t->Nom, sizeof t->Nom, ComparaisonString);
  DefinirIndex(t, 3, 1, false);
  DefinirCle(t, 3, 1, &t->Departement, 4, ComparaisonCardinaux);
  DefinirIndex(t, 4, 2, false);
  DefinirCle(t, 4, 1, &t->Departement, 4, ComparaisonCardinaux);
  DefinirCle(t, 4, 2, &t->Nom, sizeof t->Nom, ComparaisonString);
  DefinirIndex(t, 5, 1, false);
  DefinirCle(t, 5, 1, &t->Pays, 4, ComparaisonCardinaux);
}

void EmpilerPositionLieux() { EmpilerPositionEntite(TableLieux, PileLieux); }

void DepilerPositionLieux() { DepilerPositionEntite(TableLieux, PileLieux); }

uint32_t NombreLieux() { return NombreEntite(TableLieux); }

int64_t TailleLieux(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeLieu)); }

void LireTableLieux(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  LireTableEntite(Flux, n, Contexte, TableLieux, SectionLieux, sizeof(TypeLieu), ModeFusion::Ignorer, std::span<const ChampChaine>(Chaines),
                  LireEnregistrementBrut<TypeLieu>,
                  [&](TypeLieu& r) {
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte);
                    return true;
                  });
}

void EcrireTableLieux(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableLieux, PileLieux, std::span<const ReferenceChamp>(References));
}

bool AjouterLieu() { return AjouterEntite(TableLieux, CompteurLieux); }

bool LieuEstUtilise() {
  if (TableLieux == nullptr) return false;
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  const bool r = ParcourirElevesDuLieu(RappelExistence, nullptr);
  return r;
}

namespace {

// Returns false so that the walk goes on to the next student born there.
bool EffacerLieuEleve(void*) {
  TableEleves->LieuNaissance = 0;
  ModifierEnregistrement(TableEleves);
  return false;
}

}  // namespace

void SupprimerLieu() {
  EditionBase edition;
  if (TableLieux == nullptr) return;
  const uint32_t l = NumeroEnregistrement(TableLieux);
  if (l == 0) return;
  ParcourirElevesDuLieu(EffacerLieuEleve, nullptr);
  // The walk over the students may leave another place current, so the number taken beforehand
  // brings the right one back before the deletion.
  AllerAEnregistrement(TableLieux, l);
  if (StatutTable == StatutTrouve) SupprimerEnregistrement(TableLieux);
  edition.Valider();
}

bool ParcourirLieuxDuPays(FonctionRappel Rappel, void* Donnees) {
  if (TableLieux == nullptr || TablePays == nullptr) return false;
  const uint32_t p = NumeroEnregistrement(TablePays);
  if (p == 0) return false;
  GardePosition garde(EmpilerPositionLieux, DepilerPositionLieux);
  // The blank buffer with only Pays set is the start key in index 5; the test on p keeps the walk
  // within that country.
  ViderLieu(*TableLieux);
  TableLieux->Pays = p;
  const bool r = ParcourirIndex(TableLieux, 5, [p](const TypeLieu& l) { return l.Pays == p; }, Rappel, Donnees);
  return r;
}

void LibelleLieu(QString& Texte) {
  Texte.clear();
  if (TableLieux == nullptr) return;
  Texte = TableLieux->Nom.EnQString();
  // A place "Lyon" whose department has the code "69" gives "Lyon (69)"; with a zero or missing
  // department the bare name stays.
  if (TableLieux->Departement == 0 || TableDepartements == nullptr) return;
  GardePosition garde(EmpilerPositionDepartements, DepilerPositionDepartements);
  AllerAEnregistrement(TableDepartements, TableLieux->Departement);
  if (StatutTable == StatutTrouve) Texte += QStringLiteral(" (") + TableDepartements->Code.EnQString() + QLatin1Char(')');
}
