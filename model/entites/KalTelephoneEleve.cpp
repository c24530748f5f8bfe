/*
 * Keeps the emergency contacts of students, each tied to a student's record number and a rank. The
 * record TableTelephonesEleve points to serves both as the search key and as the place where a
 * found contact arrives. Searches and walks start from the current record of TableEleves, so the
 * student has to be made current first.
 */
#include "KalTelephoneEleve.h"

#include "KalEleve.h"
#include "KalEntite.h"

#include <cstddef>
#include <cstring>
#include <vector>

TypeTelephoneEleve* TableTelephonesEleve = nullptr;
TPile PileTelephonesEleve;
int32_t& CompteurTelephonesEleve = DerniersIdentifiants.Valeurs[23];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeTelephoneEleve, Identite), 45},
    {offsetof(TypeTelephoneEleve, TelephonePersonnel), 20},
    {offsetof(TypeTelephoneEleve, TelephoneProfessionnel), 20},
};

// Shared by the reader and the writer, so that both treat the same field as a link to the
// students.
constexpr ReferenceChamp References[] = {
    {offsetof(TypeTelephoneEleve, Eleve), SectionEleves},
};

}  // namespace

void ViderTelephoneEleve(TypeTelephoneEleve& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeTelephoneEleve));
}

void DetruireTableTelephonesEleve() { DetruireTableEntite(TableTelephonesEleve); }

// The key is the student, then the rank, and is unique: a student has one contact at most per
// rank, and a walk on index 2 meets them in rank order.
void CreerTableTelephonesEleve() {
  CreerTableEntite(TableTelephonesEleve, 2);
  auto* t = TableTelephonesEleve;
  DefinirIndex(t, 2, 2, true);
  DefinirCle(t, 2, 1, &t->Eleve, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 2, &t->Rang, 4, ComparaisonCardinaux);
}

void EmpilerPositionTelephonesEleve() { EmpilerPositionEntite(TableTelephonesEleve, PileTelephonesEleve); }

void DepilerPositionTelephonesEleve() { DepilerPositionEntite(TableTelephonesEleve, PileTelephonesEleve); }

uint32_t NombreTelephonesEleve() { return NombreEntite(TableTelephonesEleve); }

int64_t TailleTelephonesEleve(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeTelephoneEleve)); }

void LireTableTelephonesEleve(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  LireTableEntiteEnLot(Flux, n, Contexte, TableTelephonesEleve, SectionTelephonesEleve, sizeof(TypeTelephoneEleve), ModeFusion::Ignorer, std::span<const ChampChaine>(Chaines),
                  LireEnregistrementBrut<TypeTelephoneEleve>,
                  [&](TypeTelephoneEleve& r) {
                    // The link is resolved before the test, since resolving can change it; a
                    // contact left with student 0 is turned down.
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte);
                    return r.Eleve != 0;
                  });
}

void EcrireTableTelephonesEleve(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableTelephonesEleve, PileTelephonesEleve, std::span<const ReferenceChamp>(References));
}

bool AjouterTelephoneEleve() {
  EditionBase edition;
  if (TableTelephonesEleve == nullptr) return false;
  TableTelephonesEleve->Identifiant = static_cast<uint32_t>(++CompteurTelephonesEleve);
  AjouterEnregistrement(TableTelephonesEleve);
  if (StatutTable != StatutTrouve) {
    --CompteurTelephonesEleve;
    return false;
  }
  edition.Valider();
  return true;
}

// Builds the key in the buffer, so whatever the caller had there is lost even when nothing is
// found.
bool ChercherTelephoneEleve(uint32_t Rang) {
  if (TableTelephonesEleve == nullptr || TableEleves == nullptr) return false;
  ViderTelephoneEleve(*TableTelephonesEleve);
  TableTelephonesEleve->Eleve = NumeroEnregistrement(TableEleves);
  TableTelephonesEleve->Rang = Rang;
  ChercherCle(TableTelephonesEleve, 2);
  return StatutTable == StatutTrouve;
}

bool ParcourirTelephonesDeLEleve(FonctionRappel Rappel, void* Donnees) {
  if (TableTelephonesEleve == nullptr || TableEleves == nullptr) return false;
  const uint32_t e = NumeroEnregistrement(TableEleves);
  if (e == 0) return false;
  std::vector<uint32_t> liste;
  GardePosition gardeTelephones(EmpilerPositionTelephonesEleve, DepilerPositionTelephonesEleve);
  ViderTelephoneEleve(*TableTelephonesEleve);
  TableTelephonesEleve->Eleve = e;
  // The rank is still 0, so the search lands on the first contact. For student 5 with ranks 1 and
  // 3, (5,0) leads to (5,1), then (5,3); the next student's entry ends the loop.
  ChercherCle(TableTelephonesEleve, 2);
  while (StatutTable > 0 && TableTelephonesEleve->Eleve == e) {
    liste.push_back(NumeroEnregistrement(TableTelephonesEleve));
    EnregistrementSuivant(TableTelephonesEleve, 2);
  }
  bool resultat = false;
  // The record numbers were gathered first, so the callback may move in the table or change it
  // without upsetting the walk. A record gone meanwhile is passed over, and the first true answer
  // stops the loop.
  for (uint32_t t : liste) {
    AllerAEnregistrement(TableTelephonesEleve, t);
    if (StatutTable != StatutTrouve) continue;
    resultat = Rappel(Donnees);
    if (resultat) break;
  }
  return resultat;
}
