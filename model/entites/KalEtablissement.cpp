/*
 * Creates, loads, saves and labels the table of establishments, and maintains the three student
 * fields that refer to it. Those fields hold a record number, with 0 meaning none. The usage test
 * and the deletion rely on the same student walk, each with its own callback. Labelling and
 * deletion act on the current record, so the caller must position the table first.
 */
#include "KalEtablissement.h"

#include "KalEleve.h"
#include "KalEntiteSelection.h"

#include <cstddef>
#include <cstring>

TypeEtablissement* TableEtablissements = nullptr;
TPile PileEtablissements;
int32_t& CompteurEtablissements = DerniersIdentifiants.Valeurs[15];

namespace {

// Each length repeats the capacity declared in TypeEtablissement and must follow it.
constexpr ChampChaine Chaines[] = {
    {offsetof(TypeEtablissement, Code), 8},
    {offsetof(TypeEtablissement, Sigle), 6},
    {offsetof(TypeEtablissement, Nom), 30},
    {offsetof(TypeEtablissement, Lieu), 30},
};

}  // namespace

void ViderEtablissement(TypeEtablissement& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeEtablissement));
}

void DetruireTableEtablissements() { DetruireTableEntite(TableEtablissements); }

void CreerTableEtablissements() {
  CreerTableEntite(TableEtablissements, 4);
  auto* t = TableEtablissements;
  DefinirIndex(t, 2, 1, false);
  DefinirCle(t, 2, 1, &t->Code, sizeof t->Code, ComparaisonString);
  // Index 3 compares Sigle, then Nom, then Lieu, so establishments sharing a Sigle are ordered by
  // name and then by place.
  DefinirIndex(t, 3, 3, true);
  DefinirCle(t, 3, 1, &t->Sigle, sizeof t->Sigle, ComparaisonString);
  DefinirCle(t, 3, 2, &t->Nom, sizeof t->Nom, ComparaisonString);
  DefinirCle(t, 3, 3, &t->Lieu, sizeof t->Lieu, ComparaisonString);
  DefinirIndex(t, 4, 1, false);
  DefinirCle(t, 4, 1, &t->Nom, sizeof t->Nom, ComparaisonString);
}

void EmpilerPositionEtablissements() { EmpilerPositionEntite(TableEtablissements, PileEtablissements); }

void DepilerPositionEtablissements() { DepilerPositionEntite(TableEtablissements, PileEtablissements); }

uint32_t NombreEtablissements() { return NombreEntite(TableEtablissements); }

int64_t TailleEtablissements(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeEtablissement)); }

void LireTableEtablissements(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  LireTableEntite(Flux, n, Contexte, TableEtablissements, SectionEtablissements, sizeof(TypeEtablissement), ModeFusion::Ignorer, std::span<const ChampChaine>(Chaines),
                  LireEnregistrementBrut<TypeEtablissement>,
                  [&](TypeEtablissement& r) {
                    return true;
                  });
}

void EcrireTableEtablissements(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableEtablissements, PileEtablissements, [](TFluxEcriture& F, TypeEtablissement& r) {
    // The packed 84-byte struct is written as it stands, so changing its layout changes the stored
    // format.
    F.Ecrire(&r, sizeof r);
  });
}

bool AjouterEtablissement() { return AjouterEntite(TableEtablissements, CompteurEtablissements); }

bool EtablissementEstUtilise() {
  if (TableEtablissements == nullptr) return false;
  // The walk moves the current student; the guard gives the position back on return, after r has
  // been set.
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  const bool r = ParcourirElevesDeLEtablissement(RappelExistence, nullptr);
  return r;
}

namespace {

// One student may hold the number in several fields, for instance in both years, so all three are
// compared before the single rewrite.
bool EffacerEtablissementEleve(void* Donnees) {
  const uint32_t n = *static_cast<const uint32_t*>(Donnees);
  TypeEleve& e = *TableEleves;
  for (uint32_t* champ : {&e.DernierEtablissement, &e.Annees[0].Etablissement, &e.Annees[1].Etablissement})
    if (*champ == n) *champ = 0;
  ModifierEnregistrement(TableEleves);
  return false;
}

}  // namespace

void SupprimerEtablissement() {
  EditionBase edition;
  if (TableEtablissements == nullptr) return;
  uint32_t n = NumeroEnregistrement(TableEtablissements);
  if (n == 0) return;
  // References are zeroed before the record goes, so these fields do not keep the number of a
  // deleted establishment. The number is read beforehand because the callback needs it and the
  // table is repositioned from it afterwards.
  ParcourirElevesDeLEtablissement(EffacerEtablissementEleve, &n);
  AllerAEnregistrement(TableEtablissements, n);
  if (StatutTable == StatutTrouve) SupprimerEnregistrement(TableEtablissements);
  edition.Valider();
}

// Sigle "ABC", Nom "Test" and Lieu "Ville" give "ABC Test - Ville"; an empty Sigle or Lieu drops
// its separator too.
void LibelleEtablissement(QString& Texte) {
  Texte.clear();
  if (TableEtablissements == nullptr) return;
  const TypeEtablissement& e = *TableEtablissements;
  // Seven characters hold a full six-character Sigle and its space, so the cut never removes the
  // separator.
  if (e.Sigle.Longueur > 0) Texte = (e.Sigle.EnQString() + QLatin1Char(' ')).left(7);
  Texte += e.Nom.EnQString();
  if (e.Lieu.Longueur > 0) Texte += QStringLiteral(" - ") + e.Lieu.EnQString();
}
