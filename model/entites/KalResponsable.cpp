/*
 * Keeps the guardian pairs of the students: one record holds two guardian parts side by side, and
 * a student points at the record. Reading converts the old layout to the present one and turns
 * stored references into record numbers; writing goes through the same list of reference fields.
 * The table pointer also serves as the buffer of the current record, so the functions without a
 * record argument work on whatever record is current. Deleting a pair first clears it from its
 * students, and the last three functions are callbacks that clear one kind of reference in both
 * parts.
 */
#include "KalResponsable.h"

#include "KalCivilite.h"
#include "KalEleve.h"
#include "KalEntiteSelection.h"
#include "KalEnumeration.h"

#include <cstddef>
#include <cstring>

TypeResponsable* TableResponsables = nullptr;
TPile PileResponsables;
int32_t& CompteurResponsables = DerniersIdentifiants.Valeurs[21];

namespace {

// Byte positions and greatest lengths of the texts, six for each guardian. A text of length n
// takes n + 1 bytes: the name takes bytes 0 to 20, the first names start at 21, the first address
// line at 21 + 26 = 47. The second guardian's positions are the same plus 152, the size of one
// part, so a change in TypePartieResponsable must be carried over here.
constexpr ChampChaine Chaines[] = {
    {offsetof(TypeResponsable, Parties) + 0, 20},
    {offsetof(TypeResponsable, Parties) + 21, 25},
    {offsetof(TypeResponsable, Parties) + 47, 25},
    {offsetof(TypeResponsable, Parties) + 73, 25},
    {offsetof(TypeResponsable, Parties) + 99, 5},
    {offsetof(TypeResponsable, Parties) + 105, 30},
    {offsetof(TypeResponsable, Parties) + 152, 20},
    {offsetof(TypeResponsable, Parties) + 173, 25},
    {offsetof(TypeResponsable, Parties) + 199, 25},
    {offsetof(TypeResponsable, Parties) + 225, 25},
    {offsetof(TypeResponsable, Parties) + 251, 5},
    {offsetof(TypeResponsable, Parties) + 257, 30},
};

// The references follow the texts: the town starts at 105 and takes 31 bytes, hence 136 for
// Situation, then 140 and 144. Reading and writing share this list.
constexpr ReferenceChamp ReferencesResponsable[] = {
    {offsetof(TypeResponsable, Parties) + 136, SectionSituations},
    {offsetof(TypeResponsable, Parties) + 140, SectionEnumerations},
    {offsetof(TypeResponsable, Parties) + 144, SectionCivilites},
    {offsetof(TypeResponsable, Parties) + 152 + 136, SectionSituations},
    {offsetof(TypeResponsable, Parties) + 152 + 140, SectionEnumerations},
    {offsetof(TypeResponsable, Parties) + 152 + 144, SectionCivilites},
};

// Before 1.0.4.0: 312 bytes, guardian parts of 148 bytes without civility, the two flags at +144.
void LireResponsable(TFluxLecture& Flux, TypeResponsable& r, const ContexteLecture& Contexte) {
  // The present layout matches the structure byte for byte and needs no conversion.
  if (!Contexte.AnterieureA(1, 0, 4, 0)) {
    Flux.Lire(&r, sizeof r);
    return;
  }
  uint8_t brut[312];
  Flux.Lire(brut, sizeof brut);
  // The four leading integers did not change: 16 + 2 * 148 = 312 bytes.
  std::memcpy(static_cast<void*>(&r), brut, 16);
  for (int k = 0; k < 2; ++k) {
    const uint8_t* partie = brut + 16 + 148 * k;
    auto* cible = reinterpret_cast<uint8_t*>(&r.Parties[k]);
    // The copy takes the texts, Situation and Categorie, and stops just before Civilite at 144.
    // The two flags that followed directly in the old layout now come after it, at 148 and 149.
    std::memcpy(cible, partie, 144);
    cible[148] = partie[144];
    cible[149] = partie[145];
  }
}

}  // namespace

void ViderResponsable(TypeResponsable& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeResponsable));
}

void DetruireTableResponsables() { DetruireTableEntite(TableResponsables); }

void CreerTableResponsables() { CreerTableEntite(TableResponsables, 1); }

void EmpilerPositionResponsables() { EmpilerPositionEntite(TableResponsables, PileResponsables); }

void DepilerPositionResponsables() { DepilerPositionEntite(TableResponsables, PileResponsables); }

uint32_t NombreResponsables() { return NombreEntite(TableResponsables); }

// The product is made in 64 bits: 7,000,000 records of 320 bytes already pass the range of a
// 32-bit integer.
int64_t TailleResponsables(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeResponsable)); }

void LireTableResponsables(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  LireTableEntiteEnLot(Flux, n, Contexte, TableResponsables, SectionResponsables,
                  Contexte.AnterieureA(1, 0, 4, 0) ? 312 : sizeof(TypeResponsable), ModeFusion::Ignorer, std::span<const ChampChaine>(Chaines),
                  LireResponsable, [&](TypeResponsable& r) {
                    // The outcome of the resolution is not looked at: the record is kept whatever
                    // became of its references.
                    ResoudreReferences(r, std::span<const ReferenceChamp>(ReferencesResponsable), Contexte);
                    return true;
                  });
}

void EcrireTableResponsables(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableResponsables, PileResponsables, std::span<const ReferenceChamp>(ReferencesResponsable));
}

namespace {

// The guardian pair and the two per-guardian values go together.
bool EffacerResponsableEleve(void*) {
  // Needs the student being visited to be current. Both exits return false, the value with which a
  // callback lets its walk go on.
  if (TableEleves == nullptr || NumeroEnregistrement(TableEleves) == 0) return false;
  TableEleves->Responsable = 0;
  TableEleves->ValeurResponsable1 = 0;
  TableEleves->ValeurResponsable2 = 0;
  ModifierEnregistrement(TableEleves);
  return false;
}

}  // namespace

bool AjouterResponsable() { return AjouterEntite(TableResponsables, CompteurResponsables); }

bool AjouterResponsable(const TypeResponsable& r) {
  if (TableResponsables == nullptr) return false;
  // The table pointer is the record buffer, so filling it and then inserting is the whole job.
  std::memcpy(static_cast<void*>(TableResponsables), &r, sizeof r);
  return AjouterResponsable();
}

void SupprimerResponsable() {
  EditionBase edition;
  if (TableResponsables == nullptr) return;
  const uint32_t r = NumeroEnregistrement(TableResponsables);
  if (r == 0) return;
  // The students are cleared while the guardian record still exists. The walk may move tables, so
  // the record is found again by the number noted before and deleted only if it is still there.
  ParcourirElevesDuResponsable(EffacerResponsableEleve, nullptr);
  AllerAEnregistrement(TableResponsables, r);
  if (StatutTable == StatutTrouve) SupprimerEnregistrement(TableResponsables);
  edition.Valider();
}

bool ParcourirResponsablesDeLaCivilite(FonctionRappel Rappel, void* Donnees) {
  if (TableResponsables == nullptr || TableCivilites == nullptr) return false;
  // The number is taken before the walk and captured by value, so the test does not depend on the
  // civility table staying where it is.
  const uint32_t c = NumeroEnregistrement(TableCivilites);
  if (c == 0) return false;
  return ParcourirEnOrdreDeNumero(
      TableResponsables,
      [c](const TypeResponsable& r) { return r.Parties[0].Civilite == c || r.Parties[1].Civilite == c; }, Rappel, Donnees);
}

bool ParcourirResponsablesDeLEnumeration(FonctionRappel Rappel, void* Donnees) {
  if (TableResponsables == nullptr || TableEnumerations == nullptr) return false;
  const uint32_t e = NumeroEnregistrement(TableEnumerations);
  // Only the socio-professional categories belong to guardians.
  if (e == 0 || TableEnumerations->Genre != 0) return false;
  return ParcourirEnOrdreDeNumero(
      TableResponsables,
      [e](const TypeResponsable& r) { return r.Parties[0].Categorie == e || r.Parties[1].Categorie == e; }, Rappel, Donnees);
}

namespace {

// One loop for three fields: Champ returns a reference to the field to look at. With 3 in Donnees
// and the civilities 3 and 5, the parts end with 0 and 5 and the record is written once; without a
// match nothing is written.
template <class FChamp>
bool EffacerReferenceResponsable(void* Donnees, FChamp&& Champ) {
  const uint32_t valeur = *static_cast<const uint32_t*>(Donnees);
  bool change = false;
  for (TypePartieResponsable& p : TableResponsables->Parties) {
    uint32_t& ref = Champ(p);
    if (ref == valeur) {
      ref = 0;
      change = true;
    }
  }
  if (change) ModifierEnregistrement(TableResponsables);
  return false;
}

}  // namespace

bool EffacerCiviliteResponsable(void* Donnees) {
  return EffacerReferenceResponsable(Donnees, [](TypePartieResponsable& p) -> uint32_t& { return p.Civilite; });
}

bool EffacerCategorieResponsable(void* Donnees) {
  return EffacerReferenceResponsable(Donnees, [](TypePartieResponsable& p) -> uint32_t& { return p.Categorie; });
}

bool EffacerSituationResponsable(void* Donnees) {
  return EffacerReferenceResponsable(Donnees, [](TypePartieResponsable& p) -> uint32_t& { return p.Situation; });
}
