/*
 * Keeps, for each teacher, equivalence and level, a record of running sums used for the Ecartis
 * statistics, along with the settings of that calculation. Searches and adds share the table's
 * single record buffer and report through StatutTable, so the buffer is cleared before its keys
 * are filled. ChercherStatistiquesDuDevoir leads from an assignment to its record, creating it on
 * request. The recalculation deletes a teacher's records, lists his assignments, then has each one
 * add its share again.
 */
#include "KalRelationProfMetaMatiere.h"

#include "KalDevoir.h"
#include "KalEntite.h"
#include "KalMetaMatiere.h"
#include "KalProfesseur.h"
#include "KalRelationDevoirService.h"
#include "KalService.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

TypeRelationProfMetaMatiere* TableRelationsProfMetaMatiere = nullptr;
TPile PileRelationsProfMetaMatiere;
// A reference to slot 11 of the shared array of last identifiers, so a change here is seen by
// whatever uses that array.
int32_t& CompteurRelationsProfMetaMatiere = DerniersIdentifiants.Valeurs[11];

namespace {

// One list serves both reading and writing, so the two cannot disagree on which fields are
// references.
constexpr ReferenceChamp References[] = {
    {offsetof(TypeRelationProfMetaMatiere, Professeur), SectionProfesseurs},
    {offsetof(TypeRelationProfMetaMatiere, MetaMatiere), SectionMetaMatieres},
    {offsetof(TypeRelationProfMetaMatiere, Niveau), SectionNiveaux},
};

}  // namespace

// All zeros is a valid start here: the four sums begin empty.
void ViderRelationProfMetaMatiere(TypeRelationProfMetaMatiere& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationProfMetaMatiere));
}

void DetruireTableRelationsProfMetaMatiere() { DetruireTableEntite(TableRelationsProfMetaMatiere); }

void CreerTableRelationsProfMetaMatiere() {
  CreerTableEntite(TableRelationsProfMetaMatiere, 4);
  auto* t = TableRelationsProfMetaMatiere;
  // Unique: one record at most for a given equivalence, level and teacher.
  // ChercherRelationProfMetaMatiere fills all three fields to use it.
  DefinirIndex(t, 2, 3, true);
  DefinirCle(t, 2, 1, &t->MetaMatiere, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 2, &t->Niveau, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 3, &t->Professeur, 4, ComparaisonCardinaux);
  DefinirIndex(t, 3, 3, false);
  DefinirCle(t, 3, 1, &t->MetaMatiere, 4, ComparaisonCardinaux);
  DefinirCle(t, 3, 2, &t->Professeur, 4, ComparaisonCardinaux);
  DefinirCle(t, 3, 3, &t->Niveau, 4, ComparaisonCardinaux);
  // Begins with the teacher, which lets RelationsDuProfesseur read one teacher's records in a row,
  // ordered by equivalence.
  DefinirIndex(t, 4, 2, false);
  DefinirCle(t, 4, 1, &t->Professeur, 4, ComparaisonCardinaux);
  DefinirCle(t, 4, 2, &t->MetaMatiere, 4, ComparaisonCardinaux);
}

void EmpilerPositionRelationsProfMetaMatiere() { EmpilerPositionEntite(TableRelationsProfMetaMatiere, PileRelationsProfMetaMatiere); }

void DepilerPositionRelationsProfMetaMatiere() { DepilerPositionEntite(TableRelationsProfMetaMatiere, PileRelationsProfMetaMatiere); }

uint32_t NombreRelationsProfMetaMatiere() { return NombreEntite(TableRelationsProfMetaMatiere); }

int64_t TailleRelationsProfMetaMatiere(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationProfMetaMatiere)); }

void LireTableRelationsProfMetaMatiere(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  // The record has no text, hence the empty span of string fields. The last callback resolves the
  // three references of each record in the current reading context.
  LireTableEntiteEnLot(Flux, n, Contexte, TableRelationsProfMetaMatiere, SectionRelationsProfMetaMatiere, sizeof(TypeRelationProfMetaMatiere), ModeFusion::Generique, std::span<const ChampChaine>(),
                  LireEnregistrementBrut<TypeRelationProfMetaMatiere>,
                  [&](TypeRelationProfMetaMatiere& r) {
                    return ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte);
                  });
}

void EcrireTableRelationsProfMetaMatiere(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsProfMetaMatiere, PileRelationsProfMetaMatiere, std::span<const ReferenceChamp>(References));
}

uint16_t ModeEcartis = 2;
uint16_t AffichageEcartis = 0;
// Counted in quarter points: 2 is half a point.
uint16_t EcartHaut = 2;
uint16_t EcartBas = 2;

// Out-of-range values are corrected, not refused: any mode but 1 becomes 2, a gap of 0 becomes 1
// and a gap of 60 becomes 40. AffichageEcartis is left as it is.
void ModifierOptionsEcartis(uint16_t Mode, uint16_t Haut, uint16_t Bas) {
  EditionBase edition;
  ModeEcartis = Mode == 1 ? 1 : 2;
  EcartHaut = std::clamp<uint16_t>(Haut, 1, 40);
  EcartBas = std::clamp<uint16_t>(Bas, 1, 40);
  edition.Valider();
}

// The sums are stored as the buffer holds them; clear it first for an empty record.
bool AjouterRelationProfMetaMatiere(uint32_t Professeur, uint32_t MetaMatiere, uint32_t Niveau) {
  EditionBase edition;
  if (TableRelationsProfMetaMatiere == nullptr) return false;
  TableRelationsProfMetaMatiere->Professeur = Professeur;
  TableRelationsProfMetaMatiere->MetaMatiere = MetaMatiere;
  TableRelationsProfMetaMatiere->Niveau = Niveau;
  TableRelationsProfMetaMatiere->Identifiant = static_cast<uint32_t>(++CompteurRelationsProfMetaMatiere);
  AjouterEnregistrement(TableRelationsProfMetaMatiere);
  if (StatutTable != StatutTrouve) {
    // The number taken for a refused record is given back, so the counter only advances for
    // records really added.
    --CompteurRelationsProfMetaMatiere;
    return false;
  }
  edition.Valider();
  return true;
}

bool ChercherRelationProfMetaMatiere(uint32_t Professeur, uint32_t MetaMatiere, uint32_t Niveau) {
  if (TableRelationsProfMetaMatiere == nullptr) return false;
  // Whatever the buffer held is lost, even when nothing is found. Sums not yet written must be
  // saved before calling this.
  ViderRelationProfMetaMatiere(*TableRelationsProfMetaMatiere);
  TableRelationsProfMetaMatiere->Professeur = Professeur;
  TableRelationsProfMetaMatiere->MetaMatiere = MetaMatiere;
  TableRelationsProfMetaMatiere->Niveau = Niveau;
  ChercherCle(TableRelationsProfMetaMatiere, 2);
  return StatutTable == StatutTrouve;
}

// Always returns false, so a walk that uses it as its callback carries on to the next record.
bool SupprimerRelationProfMetaMatiere(void*) {
  if (TableRelationsProfMetaMatiere == nullptr || NumeroEnregistrement(TableRelationsProfMetaMatiere) == 0) return false;
  SupprimerEnregistrement(TableRelationsProfMetaMatiere);
  return false;
}

bool ChercherStatistiquesDuService() {
  if (TableServices == nullptr || NumeroEnregistrement(TableServices) == 0) return false;
  return ChercherRelationProfMetaMatiere(TableServices->Professeur, MetaMatiereDuService(), NiveauDuService());
}

// The services and the assignment links are guarded, but the statistics table is not, on purpose:
// the record found or added must stay current for the caller.
bool ChercherStatistiquesDuDevoir(bool Creer) {
  if (TableRelationsProfMetaMatiere == nullptr || TableServices == nullptr) return false;
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  GardePosition gardeRelationsDevoirService(EmpilerPositionRelationsDevoirService, DepilerPositionRelationsDevoirService);
  bool trouve = false;
  if (DevoirAUnService()) {
    // Taken into locals while the linked service is current, then used for both the search and the
    // add.
    const uint32_t professeur = TableServices->Professeur;
    const uint32_t meta = MetaMatiereDuService();
    const uint32_t niveau = NiveauDuService();
    trouve = ChercherRelationProfMetaMatiere(professeur, meta, niveau);
    if (!trouve && Creer) {
      // Cleared again after the failed search, since the add writes only the keys and the
      // identifier and would store any leftover sums.
      ViderRelationProfMetaMatiere(*TableRelationsProfMetaMatiere);
      trouve = AjouterRelationProfMetaMatiere(professeur, meta, niveau);
    }
  }
  return trouve;
}

namespace {

// The records of a teacher on index 4, as record numbers.
std::vector<uint32_t> RelationsDuProfesseur(uint32_t Professeur) {
  std::vector<uint32_t> l;
  // With the equivalence at 0 the search starts ahead of the teacher's first record. For teacher 5
  // it looks for (5, 0) and walks on until the teacher is no longer 5.
  ViderRelationProfMetaMatiere(*TableRelationsProfMetaMatiere);
  TableRelationsProfMetaMatiere->Professeur = Professeur;
  ChercherCle(TableRelationsProfMetaMatiere, 4);
  while (StatutTable > 0 && TableRelationsProfMetaMatiere->Professeur == Professeur) {
    l.push_back(NumeroEnregistrement(TableRelationsProfMetaMatiere));
    EnregistrementSuivant(TableRelationsProfMetaMatiere, 4);
  }
  return l;
}

}  // namespace

bool ParcourirMetaMatieresDuProfesseur(FonctionRappel Rappel, void* Donnees) {
  if (TableRelationsProfMetaMatiere == nullptr || TableProfesseurs == nullptr || TableMetaMatieres == nullptr) return false;
  const uint32_t professeur = NumeroEnregistrement(TableProfesseurs);
  if (professeur == 0) return false;
  GardePosition gardeRelationsProfMetaMatiere(EmpilerPositionRelationsProfMetaMatiere, DepilerPositionRelationsProfMetaMatiere);
  GardePosition gardeMetaMatieres(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
  bool resultat = false;
  // The list is complete before the first callback, which is what allows a callback to delete the
  // current record.
  for (uint32_t r : RelationsDuProfesseur(professeur)) {
    AllerAEnregistrement(TableRelationsProfMetaMatiere, r);
    if (StatutTable != StatutTrouve) continue;
    AllerAEnregistrement(TableMetaMatieres, TableRelationsProfMetaMatiere->MetaMatiere);
    // The record is made current again after the move to its equivalence, so the callback finds
    // both in place.
    AllerAEnregistrement(TableRelationsProfMetaMatiere, r);
    resultat = Rappel(Donnees);
    if (resultat) break;
  }
  return resultat;
}

namespace {

// The teacher whose record holds the current assignment's share: its first unmarked linked service's; 0 when none.
uint32_t ProfesseurDesStatistiquesDuDevoir() {
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  GardePosition gardeRelationsDevoirService(EmpilerPositionRelationsDevoirService, DepilerPositionRelationsDevoirService);
  // The result is computed before the guards put the services and links back, so the teacher read
  // is the linked service's and not the caller's.
  return DevoirAUnService() ? TableServices->Professeur : 0;
}

}  // namespace

// Deleting comes first: the assignments add to the sums, so shares added to records still in place
// would count twice. If the teacher does not exist, his records are removed and nothing is
// rebuilt.
void RecalculerStatistiquesProfesseur(uint32_t Professeur) {
  if (TableRelationsProfMetaMatiere == nullptr || TableProfesseurs == nullptr || TableDevoirs == nullptr) return;
  GardePosition gardeRelationsProfMetaMatiere(EmpilerPositionRelationsProfMetaMatiere, DepilerPositionRelationsProfMetaMatiere);
  for (uint32_t r : RelationsDuProfesseur(Professeur)) {
    AllerAEnregistrement(TableRelationsProfMetaMatiere, r);
    if (StatutTable == StatutTrouve) SupprimerEnregistrement(TableRelationsProfMetaMatiere);
  }
  // The walk meets a group service's assignment once per record of the group: each counts once,
  // and only in this teacher's records, the others' being kept.
  TypeTableauIndices devoirs;
  {
    // The walk starts from the current teacher, so he is made current just for this block.
    // Assignments are only noted here and handled afterwards, once the walk is over.
    GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
    AllerAEnregistrement(TableProfesseurs, Professeur);
    if (StatutTable != StatutTrouve) return;
    ParcourirDevoirsDuProfesseur(NoterDevoirCourant, &devoirs);
  }
  GardePosition gardeDevoirs(EmpilerPositionDevoirs, DepilerPositionDevoirs);
  // The index array counts from 1, and an empty one gives no turn at all.
  for (uint32_t k = 1; k <= devoirs.Nombre; ++k) {
    AllerAEnregistrement(TableDevoirs, devoirs[k]);
    // An assignment shared by two teachers belongs to the one whose service comes first among its
    // unmarked links. If that is teacher 3, recalculating teacher 8 passes over it.
    if (StatutTable == StatutTrouve && ProfesseurDesStatistiquesDuDevoir() == Professeur) AjouterStatistiquesDevoir();
  }
}

void RecalculerStatistiquesEcartis() {
  if (TableProfesseurs == nullptr) return;
  // Teachers are listed first because each recalculation moves the teacher table, which would
  // upset a walk in progress.
  std::vector<uint32_t> professeurs;
  {
    GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
    for (PremierEnregistrement(TableProfesseurs, 0); StatutTable > 0; EnregistrementSuivant(TableProfesseurs, 0))
      professeurs.push_back(NumeroEnregistrement(TableProfesseurs));
  }
  for (uint32_t p : professeurs) RecalculerStatistiquesProfesseur(p);
}
