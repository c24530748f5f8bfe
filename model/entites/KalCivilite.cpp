/*
 * Maintains the civilities that teachers and guardians refer to, each with a label unique in the
 * table. The first five records are reserved: they count as used and are never deleted here, so
 * their creation order matters. Reading can merge a file into the open base, in which case the
 * identifiers of the file are mapped to those of the base. Deleting first clears the references of
 * the people concerned, then removes the record.
 */
#include "KalCivilite.h"

#include "KalEntiteSelection.h"
#include "KalProfesseur.h"
#include "KalResponsable.h"

#include "Traduc.h"

#include <cstddef>
#include <cstring>

TypeCivilite* TableCivilites = nullptr;
TPile PileCivilites;
int32_t& CompteurCivilites = DerniersIdentifiants.Valeurs[0];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeCivilite, Libelle), 20},
};

}  // namespace

void ViderCivilite(TypeCivilite& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeCivilite));
}

void DetruireTableCivilites() { DetruireTableEntite(TableCivilites); }

void CreerTableCivilites() {
  CreerTableEntite(TableCivilites, 2);
  // A label may occur once, which lets the default civilities be added again without doubling
  // those present.
  DefinirIndex(TableCivilites, 2, 1, true);
  DefinirCle(TableCivilites, 2, 1, &TableCivilites->Libelle, sizeof TableCivilites->Libelle, ComparaisonString);
}

void EmpilerPositionCivilites() { EmpilerPositionEntite(TableCivilites, PileCivilites); }

void DepilerPositionCivilites() { DepilerPositionEntite(TableCivilites, PileCivilites); }

uint32_t NombreCivilites() { return NombreEntite(TableCivilites); }

int64_t TailleCivilites(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeCivilite)); }

void LireTableCivilites(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  // Bases before 1.0.4.0 have no civility section (the read's conversions give the default ones).
  if (Contexte.AnterieureA(1, 0, 4, 0)) return;
  LireTableAvecFusion<TypeCivilite>(
      Flux, n, Contexte, sizeof(TypeCivilite), std::span<const ChampChaine>(Chaines), LireEnregistrementBrut<TypeCivilite>,
      [&](const TypeCivilite& r) { InsererEnregistrement(TableCivilites, r); },
      [&](const TypeCivilite& r) {
        if (FusionnerParIdentifiantOuCle(TableCivilites, r, SectionCivilites)) return;
        *TableCivilites = r;
        AjouterCorrespondance(SectionCivilites, r.Identifiant, AjouterCivilite() ? TableCivilites->Identifiant : 0);
      });
}

void EcrireTableCivilites(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableCivilites, PileCivilites, [](TFluxEcriture& F, TypeCivilite& r) {
    F.Ecrire(&r, sizeof r);
  });
}

bool AjouterCivilite() { return AjouterEntite(TableCivilites, CompteurCivilites); }

bool AjouterCivilite(const QString& Libelle) {
  if (TableCivilites == nullptr) return false;
  // The buffer may still hold the last record read, so it is cleared before the label goes in.
  ViderCivilite(*TableCivilites);
  TableCivilites->Libelle.Affecter(Libelle);
  return AjouterCivilite();
}

void AjouterCivilitesParDefaut() {
  // In an empty table this order gives record numbers 1 to 5, on which DernieresCivilitesReservees
  // relies; the empty label must come first.
  AjouterCivilite(QString());
  AjouterCivilite(Traduire("KalCivilMonsieur", QStringLiteral("M.")));
  AjouterCivilite(Traduire("KalCivilMlle", QStringLiteral("Mlle")));
  AjouterCivilite(Traduire("KalCivilMme", QStringLiteral("Mme")));
  // A key of its own: a translation of "Mme" must not make this one a duplicate.
  AjouterCivilite(Traduire("KalCivilMonsieurEtMadame", QStringLiteral("M. et Mme")));
}

namespace {

// The default civilities are records 1 to 5.
constexpr uint32_t DernieresCivilitesReservees = 5;

}  // namespace

bool CiviliteEstUtilisee() {
  if (TableCivilites == nullptr) return false;
  const uint32_t c = NumeroEnregistrement(TableCivilites);
  if (c == 0) return false;
  // Reserved records need no search through teachers and guardians.
  if (c <= DernieresCivilitesReservees) return true;
  if (ParcourirProfesseursDeLaCivilite(RappelExistence, nullptr)) return true;
  GardePosition garde(EmpilerPositionResponsables, DepilerPositionResponsables);
  const bool r = ParcourirResponsablesDeLaCivilite(RappelExistence, nullptr);
  return r;
}

void SupprimerCivilite() {
  EditionBase edition;
  if (TableCivilites == nullptr) return;
  // The number is kept because the walks below may move the table's position.
  uint32_t c = NumeroEnregistrement(TableCivilites);
  // The default civilities stay: the choice lists begin with the empty one.
  if (c == 0 || c <= DernieresCivilitesReservees) return;
  // The two callbacks take different data: the teachers' one gets the value to store, 0, and the
  // guardians' one the number of the civility being removed.
  uint32_t aucune = 0;
  ParcourirProfesseursDeLaCivilite(ChangerCiviliteProfesseur, &aucune);
  {
    GardePosition garde(EmpilerPositionResponsables, DepilerPositionResponsables);
    ParcourirResponsablesDeLaCivilite(EffacerCiviliteResponsable, &c);
  }
  // References are cleared while the record still exists; only then is it found again and deleted.
  AllerAEnregistrement(TableCivilites, c);
  if (StatutTable == StatutTrouve) SupprimerEnregistrement(TableCivilites);
  edition.Valider();
}
