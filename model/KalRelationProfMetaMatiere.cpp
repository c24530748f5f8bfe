/*
 * Manages the links between a Professeur, a MetaMatiere and a Niveau, and adds or finds one link
 * by its three values. The record buffer behind the table pointer carries the values in, and
 * StatutTable carries the outcome back. References are stored as identifiers in the file and as
 * record numbers in memory, so the add and find functions expect record numbers. Three keyed
 * indexes serve different reading orders of the same links.
 */
#include "KalRelationProfMetaMatiere.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeRelationProfMetaMatiere* TableRelationsProfMetaMatiere = nullptr;
TPile PileRelationsProfMetaMatiere;
int32_t& CompteurRelationsProfMetaMatiere = DerniersIdentifiants.Valeurs[11];

namespace {

constexpr ReferenceChamp References[] = {
    {offsetof(TypeRelationProfMetaMatiere, Professeur), SectionProfesseurs},
    {offsetof(TypeRelationProfMetaMatiere, MetaMatiere), SectionMetaMatieres},
    {offsetof(TypeRelationProfMetaMatiere, Niveau), SectionNiveaux},
};

}  // namespace

void ViderRelationProfMetaMatiere(TypeRelationProfMetaMatiere& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationProfMetaMatiere));
}

void DetruireTableRelationsProfMetaMatiere() { DetruireTableEntite(TableRelationsProfMetaMatiere); }

void CreerTableRelationsProfMetaMatiere() {
  // Index 1 gets no keys here; the other three are defined below.
  CreerTableEntite(TableRelationsProfMetaMatiere, 4);
  auto* t = TableRelationsProfMetaMatiere;
  // Indexes 2 and 3 hold the same three fields but swap the last two. With MetaMatiere 4, the
  // links (Niveau 1, Professeur 9) and (Niveau 2, Professeur 3) come in that order in index 2 and
  // in the opposite order in index 3.
  DefinirIndex(t, 2, 3, true);
  DefinirCle(t, 2, 1, &t->MetaMatiere, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 2, &t->Niveau, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 3, &t->Professeur, 4, ComparaisonCardinaux);
  DefinirIndex(t, 3, 3, false);
  DefinirCle(t, 3, 1, &t->MetaMatiere, 4, ComparaisonCardinaux);
  DefinirCle(t, 3, 2, &t->Professeur, 4, ComparaisonCardinaux);
  DefinirCle(t, 3, 3, &t->Niveau, 4, ComparaisonCardinaux);
  // The only index led by Professeur, for going through one teacher's links; Niveau is not part of
  // its order.
  DefinirIndex(t, 4, 2, false);
  DefinirCle(t, 4, 1, &t->Professeur, 4, ComparaisonCardinaux);
  DefinirCle(t, 4, 2, &t->MetaMatiere, 4, ComparaisonCardinaux);
}

void EmpilerPositionRelationsProfMetaMatiere() { EmpilerPositionEntite(TableRelationsProfMetaMatiere, PileRelationsProfMetaMatiere); }

void DepilerPositionRelationsProfMetaMatiere() { DepilerPositionEntite(TableRelationsProfMetaMatiere, PileRelationsProfMetaMatiere); }

uint32_t NombreRelationsProfMetaMatiere() { return NombreEntite(TableRelationsProfMetaMatiere); }

int64_t TailleRelationsProfMetaMatiere(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationProfMetaMatiere)); }

void LireTableRelationsProfMetaMatiere(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableRelationsProfMetaMatiere, SectionRelationsProfMetaMatiere, sizeof(TypeRelationProfMetaMatiere), ModeFusion::Generique, std::span<const ChampChaine>(),
                  LireEnregistrementBrut<TypeRelationProfMetaMatiere>,
                  [](TypeRelationProfMetaMatiere& r) {
                    // The loader receives the combined result of the three references, Niveau
                    // included.
                    return ResoudreReferences(r, std::span<const ReferenceChamp>(References));
                  });
}

void EcrireTableRelationsProfMetaMatiere(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsProfMetaMatiere, PileRelationsProfMetaMatiere, [](TFluxEcriture& F, TypeRelationProfMetaMatiere& r) {
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    F.Ecrire(&r, sizeof r);
  });
}

uint16_t ModeEcartis = 2;
uint16_t AffichageEcartis = 0;
uint16_t EcartHaut = 2;
uint16_t EcartBas = 2;

// Adds a link and returns false if the table does not exist or refuses the record. The arguments
// are record numbers, since saving later converts them to identifiers.
bool AjouterRelationProfMetaMatiere(uint32_t Professeur, uint32_t MetaMatiere, uint32_t Niveau) {
  if (TableRelationsProfMetaMatiere == nullptr) return false;
  TableRelationsProfMetaMatiere->Professeur = Professeur;
  TableRelationsProfMetaMatiere->MetaMatiere = MetaMatiere;
  TableRelationsProfMetaMatiere->Niveau = Niveau;
  TableRelationsProfMetaMatiere->Identifiant = static_cast<uint32_t>(++CompteurRelationsProfMetaMatiere);
  AjouterEnregistrement(TableRelationsProfMetaMatiere);
  if (StatutTable != StatutTrouve) {
    // Undoes the increment made before the insertion, so a refused link uses up no identifier.
    --CompteurRelationsProfMetaMatiere;
    return false;
  }
  MarquerBaseModifiee();
  return true;
}

// Looks for the link with exactly these three values and makes it the current record when it
// exists. The buffer is overwritten and the position moves, so push the position first if it has
// to survive.
bool ChercherRelationProfMetaMatiere(uint32_t Professeur, uint32_t MetaMatiere, uint32_t Niveau) {
  if (TableRelationsProfMetaMatiere == nullptr) return false;
  ViderRelationProfMetaMatiere(*TableRelationsProfMetaMatiere);
  TableRelationsProfMetaMatiere->Professeur = Professeur;
  TableRelationsProfMetaMatiere->MetaMatiere = MetaMatiere;
  TableRelationsProfMetaMatiere->Niveau = Niveau;
  // Index 2 has all three fields as keys, so the order in which they were assigned does not
  // matter.
  ChercherCle(TableRelationsProfMetaMatiere, 2);
  return StatutTable == StatutTrouve;
}
