/*
 * Defines the countries table, its indexes and its reading and writing, mostly by handing
 * TablePays and PilePays to the shared entity functions. Record operations work on the buffer
 * TablePays points to, so a caller fills or positions it first. Deleting a country also rewrites
 * the places and students that refer to it, which ties this code to TableLieux and TableEleves.
 */
#include "KalPays.h"

#include "KalEleve.h"
#include "KalEntiteSelection.h"
#include "KalLieu.h"

#include <cstddef>
#include <cstring>

TypePays* TablePays = nullptr;
TPile PilePays;
// A reference into the shared array of last identifiers: raising this counter changes slot 16
// there directly.
int32_t& CompteurPays = DerniersIdentifiants.Valeurs[16];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypePays, Code), 3},
    {offsetof(TypePays, Nom), 20},
    {offsetof(TypePays, Nationalite), 20},
};

}  // namespace

void ViderPays(TypePays& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypePays));
}

void DetruireTablePays() { DetruireTableEntite(TablePays); }

void CreerTablePays() {
  CreerTableEntite(TablePays, 4);
  auto* t = TablePays;
  DefinirIndex(t, 2, 1, true);
  DefinirCle(t, 2, 1, &t->Nom, sizeof t->Nom, ComparaisonString);
  DefinirIndex(t, 3, 1, false);
  DefinirCle(t, 3, 1, &t->Code, sizeof t->Code, ComparaisonString);
  DefinirIndex(t, 4, 1, true);
  DefinirCle(t, 4, 1, &t->Nationalite, sizeof t->Nationalite, ComparaisonString);
}

void EmpilerPositionPays() { EmpilerPositionEntite(TablePays, PilePays); }

void DepilerPositionPays() { DepilerPositionEntite(TablePays, PilePays); }

uint32_t NombrePays() { return NombreEntite(TablePays); }

// Both factors are widened before the product, so a large n cannot overflow 32 bits.
int64_t TaillePays(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypePays)); }

void LireTablePays(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  LireTableEntite(Flux, n, Contexte, TablePays, SectionPays, sizeof(TypePays), ModeFusion::Ignorer, std::span<const ChampChaine>(Chaines),
                  LireEnregistrementBrut<TypePays>,
                  [&](TypePays& r) {
                    return true;
                  });
}

void EcrireTablePays(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TablePays, PilePays, [](TFluxEcriture& F, TypePays& r) {
    F.Ecrire(&r, sizeof r);
  });
}

bool AjouterPays() { return AjouterEntite(TablePays, CompteurPays); }

void AjouterPaysParDefaut() {
  EditionBase edition;
  if (TablePays == nullptr) return;
  // The counter stays advanced when France exists already.
  TablePays->Identifiant = static_cast<uint32_t>(++CompteurPays);
  TablePays->Code = "100";
  TablePays->Nom = "France";
  TablePays->Nationalite.Affecter(QStringLiteral("Française"));
  AjouterEnregistrement(TablePays);
  if (StatutTable == StatutTrouve) edition.Valider();
}

bool PaysEstUtilise() {
  if (TablePays == nullptr) return false;
  // The search for a student moves the students table; the guard puts its current record back on
  // return.
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  const bool r = ParcourirElevesDuPays(RappelExistence, nullptr);
  return r;
}

namespace {

// Callback on the current place: returning false lets the walk go on, so the places after it lose
// the country too.
bool EffacerPaysLieu(void*) {
  TableLieux->Pays = 0;
  ModifierEnregistrement(TableLieux);
  return false;
}

bool EffacerNationaliteEleve(void*) {
  TableEleves->Nationalite = 0;
  ModifierEnregistrement(TableEleves);
  return false;
}

}  // namespace

void SupprimerPays() {
  EditionBase edition;
  if (TablePays == nullptr) return;
  const uint32_t p = NumeroEnregistrement(TablePays);
  if (p == 0) return;
  ParcourirLieuxDuPays(EffacerPaysLieu, nullptr);
  ParcourirElevesDuPays(EffacerNationaliteEleve, nullptr);
  // The two walks may leave another country current, so the number taken at the start leads back
  // to the right record before it is deleted.
  AllerAEnregistrement(TablePays, p);
  if (StatutTable == StatutTrouve) SupprimerEnregistrement(TablePays);
  edition.Valider();
}

void NationalitePays(QString& Texte) { Texte = TablePays == nullptr ? QString() : TablePays->Nationalite.EnQString(); }
