/*
 * Stores which subject equivalences a level shows and at which position.
 * FixerRelationNiveauMetaMatiere is the entry for changes: it searches for the link, makes it when
 * missing, then rewrites only what differs. Reading with a merge goes through the same
 * AjouterRelationNiveauMetaMatiere, which numbers the link and takes the remaining fields from the
 * buffer, so the buffer has to be prepared before that call. The walks and the service lookup
 * instead start from a cleared buffer with a partial or full index key.
 */
#include "KalRelationNiveauMetaMatiere.h"

#include "KalEntiteSelection.h"
#include "KalMetaMatiere.h"
#include "KalNiveau.h"
#include "KalService.h"

#include <cstddef>
#include <cstring>

TypeRelationNiveauMetaMatiere* TableRelationsNiveauMetaMatiere = nullptr;
TPile PileRelationsNiveauMetaMatiere;
int32_t& CompteurRelationsNiveauMetaMatiere = DerniersIdentifiants.Valeurs[10];

namespace {

constexpr ReferenceChamp References[] = {
    {offsetof(TypeRelationNiveauMetaMatiere, Niveau), SectionNiveaux},
    {offsetof(TypeRelationNiveauMetaMatiere, MetaMatiere), SectionMetaMatieres},
};

}  // namespace

// Not all zero: a new link is shown by default, at position 0. ParcourirMetaMatieresDuNiveau also
// relies on this value for its start key.
void ViderRelationNiveauMetaMatiere(TypeRelationNiveauMetaMatiere& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationNiveauMetaMatiere));
  Enregistrement.Affichee = 1;
}

void DetruireTableRelationsNiveauMetaMatiere() { DetruireTableEntite(TableRelationsNiveauMetaMatiere); }

void CreerTableRelationsNiveauMetaMatiere() {
  CreerTableEntite(TableRelationsNiveauMetaMatiere, 3);
  auto* t = TableRelationsNiveauMetaMatiere;
  // Index 2 allows one link per equivalence and level. Index 3 gives the display order and accepts
  // repeats, so two links of a level may share a position.
  DefinirIndex(t, 2, 2, true);
  DefinirCle(t, 2, 1, &t->MetaMatiere, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 2, &t->Niveau, 4, ComparaisonCardinaux);
  DefinirIndex(t, 3, 3, false);
  DefinirCle(t, 3, 1, &t->Niveau, 4, ComparaisonCardinaux);
  DefinirCle(t, 3, 2, &t->Affichee, 1, ComparaisonBooleensInverses);
  DefinirCle(t, 3, 3, &t->Position, 4, ComparaisonCardinaux);
}

void EmpilerPositionRelationsNiveauMetaMatiere() { EmpilerPositionEntite(TableRelationsNiveauMetaMatiere, PileRelationsNiveauMetaMatiere); }

void DepilerPositionRelationsNiveauMetaMatiere() { DepilerPositionEntite(TableRelationsNiveauMetaMatiere, PileRelationsNiveauMetaMatiere); }

uint32_t NombreRelationsNiveauMetaMatiere() { return NombreEntite(TableRelationsNiveauMetaMatiere); }

int64_t TailleRelationsNiveauMetaMatiere(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationNiveauMetaMatiere)); }

void LireTableRelationsNiveauMetaMatiere(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  LireTableAvecFusion<TypeRelationNiveauMetaMatiere>(
      Flux, n, Contexte, sizeof(TypeRelationNiveauMetaMatiere), std::span<const ChampChaine>(),
      LireEnregistrementBrut<TypeRelationNiveauMetaMatiere>,
      [&](TypeRelationNiveauMetaMatiere r) {
        // This path keeps the record's own identifier and inserts it whether or not its references
        // were resolved.
        ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte);
        InsererEnregistrement(TableRelationsNiveauMetaMatiere, r);
      },
      [&](TypeRelationNiveauMetaMatiere r) {
        // Matched by identifier only; a link whose level or equivalence is unknown here is dropped.
        const uint32_t ancien = r.Identifiant;
        // A known identifier is mapped to itself and the link here stays untouched, even if its
        // position or display flag differs from the one read.
        if (ChercherParIdentifiant(TableRelationsNiveauMetaMatiere, ancien) == StatutTrouve) {
          AjouterCorrespondance(SectionRelationsNiveauMetaMatiere, ancien, ancien);
          return;
        }
        uint32_t nouveau = 0;
        // The record is copied to the buffer so that its position and flag survive; the insertion
        // replaces only the identifier and the two references. With the counter at 12, link 7
        // becomes 13 and is mapped 7 to 13. When it is dropped, or its pair already exists, 7 is
        // mapped to 0.
        if (ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte) && r.Niveau != 0 && r.MetaMatiere != 0) {
          *TableRelationsNiveauMetaMatiere = r;
          if (AjouterRelationNiveauMetaMatiere(r.Niveau, r.MetaMatiere)) nouveau = TableRelationsNiveauMetaMatiere->Identifiant;
        }
        AjouterCorrespondance(SectionRelationsNiveauMetaMatiere, ancien, nouveau);
      });
}

void EcrireTableRelationsNiveauMetaMatiere(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsNiveauMetaMatiere, PileRelationsNiveauMetaMatiere, std::span<const ReferenceChamp>(References));
}

bool AjouterRelationNiveauMetaMatiere(uint32_t Niveau, uint32_t MetaMatiere) {
  EditionBase edition;
  if (TableRelationsNiveauMetaMatiere == nullptr) return false;
  TableRelationsNiveauMetaMatiere->Niveau = Niveau;
  TableRelationsNiveauMetaMatiere->MetaMatiere = MetaMatiere;
  TableRelationsNiveauMetaMatiere->Identifiant = static_cast<uint32_t>(++CompteurRelationsNiveauMetaMatiere);
  AjouterEnregistrement(TableRelationsNiveauMetaMatiere);
  // An insertion reports success as StatutTrouve. On refusal the counter steps back, so from 12 it
  // goes to 13 and returns to 12, and no number is lost.
  if (StatutTable != StatutTrouve) {
    --CompteurRelationsNiveauMetaMatiere;
    return false;
  }
  edition.Valider();
  return true;
}

bool ChercherRelationNiveauMetaMatiere(uint32_t Niveau, uint32_t MetaMatiere) {
  if (TableRelationsNiveauMetaMatiere == nullptr || MetaMatiere == 0) return false;
  // Goes through the records one by one in index 1 rather than by key, so the cost grows with the
  // table. The current link moves even when nothing is found; callers who need it have to guard
  // it.
  PremierEnregistrement(TableRelationsNiveauMetaMatiere, 1);
  while (StatutTable > 0) {
    if (TableRelationsNiveauMetaMatiere->MetaMatiere == MetaMatiere && TableRelationsNiveauMetaMatiere->Niveau == Niveau)
      return true;
    EnregistrementSuivant(TableRelationsNiveauMetaMatiere, 1);
  }
  return false;
}

bool FixerRelationNiveauMetaMatiere(uint32_t Niveau, uint32_t MetaMatiere, bool Affichee, uint32_t Position) {
  if (TableRelationsNiveauMetaMatiere == nullptr || MetaMatiere == 0) return false;
  GardePosition garde(EmpilerPositionRelationsNiveauMetaMatiere, DepilerPositionRelationsNiveauMetaMatiere);
  if (!ChercherRelationNiveauMetaMatiere(Niveau, MetaMatiere)) {
    ViderRelationNiveauMetaMatiere(*TableRelationsNiveauMetaMatiere);
    // The new link starts from the cleared defaults, and the second search makes it current, as
    // the rewrite below acts on the current record.
    if (!AjouterRelationNiveauMetaMatiere(Niveau, MetaMatiere) || !ChercherRelationNiveauMetaMatiere(Niveau, MetaMatiere))
      return false;
  }
  const uint8_t affichee = Affichee ? 1 : 0;
  // Equal values return without a write. A link just made for display at position 0 already
  // matches its defaults and stops here.
  if (TableRelationsNiveauMetaMatiere->Affichee == affichee && TableRelationsNiveauMetaMatiere->Position == Position)
    return true;
  return ChangerEntiteCourante(TableRelationsNiveauMetaMatiere, [&](TypeRelationNiveauMetaMatiere& r) {
    r.Affichee = affichee;
    r.Position = Position;
  });
}

bool ChercherRelationNiveauMetaMatiereDuService() {
  // A service without a class has no level to look up, hence the early false.
  if (TableRelationsNiveauMetaMatiere == nullptr || TableServices == nullptr || TableServices->Classe == 0) return false;
  // Both values are worked out before the buffer is cleared, so the key is filled in one go. No
  // guard is set: the link found is meant to stay current.
  const uint32_t niveau = NiveauDuService();
  const uint32_t meta = MetaMatiereDuService();
  ViderRelationNiveauMetaMatiere(*TableRelationsNiveauMetaMatiere);
  TableRelationsNiveauMetaMatiere->Niveau = niveau;
  TableRelationsNiveauMetaMatiere->MetaMatiere = meta;
  ChercherCle(TableRelationsNiveauMetaMatiere, 2);
  return StatutTable == StatutTrouve;
}

// Answers false whether or not a link was deleted, so the result says nothing about success.
bool SupprimerRelationNiveauMetaMatiere(void*) {
  if (TableRelationsNiveauMetaMatiere != nullptr && NumeroEnregistrement(TableRelationsNiveauMetaMatiere) != 0)
    SupprimerEnregistrement(TableRelationsNiveauMetaMatiere);
  return false;
}

bool ParcourirMetaMatieresDuNiveau(FonctionRappel Rappel, void* Donnees) {
  if (TableRelationsNiveauMetaMatiere == nullptr || TableNiveaux == nullptr) return false;
  const uint32_t niveau = NumeroEnregistrement(TableNiveaux);
  if (niveau == 0) return false;
  GardePosition gardeRelationsNiveauMetaMatiere(EmpilerPositionRelationsNiveauMetaMatiere, DepilerPositionRelationsNiveauMetaMatiere);
  GardePosition gardeMetaMatieres(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
  // Shown links first (the flag compares inverted), each by position.
  ViderRelationNiveauMetaMatiere(*TableRelationsNiveauMetaMatiere);
  // Clearing set Affichee to 1, which sorts first in the inverted comparison, and Position to 0,
  // so the key precedes the level's links. With 0 in Affichee it would stand after the shown ones.
  // Links shown at 2, hidden at 1 and shown at 1 come out as shown 1, shown 2, hidden 1.
  TableRelationsNiveauMetaMatiere->Niveau = niveau;
  const bool r = ParcourirIndex(
      TableRelationsNiveauMetaMatiere, 3, [niveau](const TypeRelationNiveauMetaMatiere& l) { return l.Niveau == niveau; },
      Rappel, Donnees, [] {
        // The walk goes on without the equivalence table; the callback then has just the link to
        // work with.
        if (TableMetaMatieres != nullptr) AllerAEnregistrement(TableMetaMatieres, TableRelationsNiveauMetaMatiere->MetaMatiere);
      });
  return r;
}

bool ParcourirNiveauxDeLaMetaMatiere(FonctionRappel Rappel, void* Donnees) {
  if (TableRelationsNiveauMetaMatiere == nullptr || TableMetaMatieres == nullptr) return false;
  const uint32_t meta = NumeroEnregistrement(TableMetaMatieres);
  if (meta == 0) return false;
  GardePosition gardeRelationsNiveauMetaMatiere(EmpilerPositionRelationsNiveauMetaMatiere, DepilerPositionRelationsNiveauMetaMatiere);
  GardePosition gardeNiveaux(EmpilerPositionNiveaux, DepilerPositionNiveaux);
  ViderRelationNiveauMetaMatiere(*TableRelationsNiveauMetaMatiere);
  // Niveau stays 0 and sorts lowest. Index 2 ignores the display flag, so hidden links are
  // included, in order of level identifier.
  TableRelationsNiveauMetaMatiere->MetaMatiere = meta;
  const bool r = ParcourirIndex(
      TableRelationsNiveauMetaMatiere, 2, [meta](const TypeRelationNiveauMetaMatiere& l) { return l.MetaMatiere == meta; },
      Rappel, Donnees, [] {
        if (TableNiveaux != nullptr) AllerAEnregistrement(TableNiveaux, TableRelationsNiveauMetaMatiere->Niveau);
      });
  return r;
}
