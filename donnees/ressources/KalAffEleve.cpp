/*
 * Fills and sorts the work table that AffichageElevesCourant points at; without such a context the
 * functions do nothing or give an empty result. CalculerAffichageEleves starts from an empty
 * table, lets the walks over classes or groups call AjouterEleveCourant, then has
 * TrierAffichageEleves compute the keys behind index 2. ElevesAffiches reads that index and turns
 * ranks back into student record numbers. A row knows its student only by a position in index 3 of
 * the student table, so the table has to be rebuilt once students are added, removed or renamed.
 * The student table's position is shared, which is why these functions save it and put it back.
 */
#include "KalAffEleve.h"

#include "Comparai.h"
#include "KalClasse.h"
#include "KalDonneesProfesseur.h"
#include "KalEleve.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationGroupeEleve.h"
#include "KalRelationMatiereEleve.h"
#include "Stockage.h"
#include "TableInd.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

TypeAffichageEleves AffichageEleves;
TypeAffichageEleves* AffichageElevesCourant = nullptr;

// Guards nest like a stack: each one remembers the context it replaced, so they must end in the
// reverse order of their creation, as local variables do. A null context is accepted and turns the
// functions below into no-ops.
GardeAffichageEleves::GardeAffichageEleves(TypeAffichageEleves* Contexte) : Precedent(AffichageElevesCourant) { AffichageElevesCourant = Contexte; }

GardeAffichageEleves::~GardeAffichageEleves() { AffichageElevesCourant = Precedent; }

namespace {

// The old table is destroyed and the pointer cleared before a new one is created. Rank closes
// indexes 2 and 3, so two students with the same name or the same sort key still have distinct
// entries.
void CreerTableAffichage(TypeLigneAffichageEleve*& t) {
  if (t != nullptr) DetruireTable(t);
  t = nullptr;
  CreerTable(t, 0, 3);
  DefinirIndex(t, 1, 1, true);
  DefinirCle(t, 1, 1, &t->Rang, 4, ComparaisonEntiers);
  DefinirIndex(t, 2, 3, true);
  DefinirCle(t, 2, 1, &t->CleNumerique, 4, ComparaisonEntiers);
  DefinirCle(t, 2, 2, &t->CleTexte, sizeof t->CleTexte, ComparaisonString);
  DefinirCle(t, 2, 3, &t->Rang, 4, ComparaisonEntiers);
  DefinirIndex(t, 3, 2, true);
  DefinirCle(t, 3, 1, &t->Nom, sizeof t->Nom, ComparaisonString);
  DefinirCle(t, 3, 2, &t->Rang, 4, ComparaisonEntiers);
}

// Adds the current student once.
bool AjouterEleveCourant(void* Donnees) {
  // Works on whichever student the walk has made current. The two sort keys stay zero here and get
  // their values in TrierAffichageEleves.
  auto* t = static_cast<TypeLigneAffichageEleve*>(Donnees);
  std::memset(static_cast<void*>(t), 0, sizeof(TypeLigneAffichageEleve));
  t->Rang = static_cast<int32_t>(PositionDansIndex(TableEleves, 3));
  t->Nom = TableEleves->Nom;
  AjouterEnregistrement(t);  // a student already listed is refused by the unique rank
  return false;
}

// Position in the index of the record, from 1 (0 when absent).
template <class T>
int32_t Position(T* Table, uint32_t Index, uint32_t Numero) {
  // Moves the table to the record, so callers put a guard around it when the position matters.
  if (Table == nullptr || Numero == 0) return 0;
  AllerAEnregistrement(Table, Numero);
  if (StatutTable != StatutTrouve) return 0;
  return static_cast<int32_t>(PositionDansIndex(Table, Index));
}

// The student's option subject of that rank this year, 0 when none.
uint32_t Option(uint32_t Eleve, uint32_t Rang) {
  if (TableRelationsMatiereEleve == nullptr) return 0;
  // The search reads its key from the table's own record buffer, which is cleared and filled
  // first. The guard restores the position after the returned value has been computed.
  GardePosition garde(TableRelationsMatiereEleve, PileTable(TableRelationsMatiereEleve));
  std::memset(static_cast<void*>(TableRelationsMatiereEleve), 0, sizeof(TypeRelationMatiereEleve));
  TableRelationsMatiereEleve->Annee = 1;
  TableRelationsMatiereEleve->Eleve = Eleve;
  TableRelationsMatiereEleve->Rang = Rang;
  ChercherCle(TableRelationsMatiereEleve, 3);
  return StatutTable == StatutTrouve ? TableRelationsMatiereEleve->Matiere : 0;
}

}  // namespace

bool AllerEleveDuRang(int32_t Rang) {
  // Leaves the student table on the student found, so callers that must keep their position hold a
  // guard. Ranks below 1 are refused before the cast to unsigned, which would turn -1 into a huge
  // position.
  if (TableEleves == nullptr || Rang < 1) return false;
  AllerAPosition(TableEleves, 3, static_cast<uint32_t>(Rang));
  return StatutTable > 0;
}

void CalculerAffichageEleves(uint8_t Genre, const TypeTableauIndices& Ensemble) {
  TypeAffichageEleves* a = AffichageElevesCourant;
  if (a == nullptr) return;
  CreerTableAffichage(a->Table);
  a->Genre = Genre;
  a->NumeroTri = 0;
  if (TableEleves != nullptr) {
    // The walks below move the student table from one student to the next; the guard brings it
    // back afterwards.
    GardePosition eleves(EmpilerPositionEleves, DepilerPositionEleves);
    if (Genre == AffichageClasses && TableClasses != nullptr) {
      GardePosition classes(EmpilerPositionClasses, DepilerPositionClasses);
      // The same day serves as both bounds, which narrows the membership period to today.
      const TypeDate aujourdhui = AujourdhuiAppartenances();
      const TElevesVus vus;
      for (uint32_t i = 1; i <= Ensemble.Nombre; ++i) {
        AllerAEnregistrement(TableClasses, Ensemble[i]);
        if (StatutTable == StatutTrouve)
          ParcourirElevesVusDeLaClasse(AjouterEleveCourant, a->Table, aujourdhui, aujourdhui, vus);
      }
    } else if (Genre == AffichageGroupes && TableGroupes != nullptr) {
      GardePosition groupes(EmpilerPositionGroupes, DepilerPositionGroupes);
      for (uint32_t i = 1; i <= Ensemble.Nombre; ++i) {
        AllerAEnregistrement(TableGroupes, Ensemble[i]);
        if (StatutTable == StatutTrouve) ParcourirElevesVusDuGroupe(AjouterEleveCourant, a->Table);
      }
    }
  }
  TrierAffichageEleves();
}

void TrierAffichageEleves() {
  TypeAffichageEleves* a = AffichageElevesCourant;
  if (a == nullptr || a->Table == nullptr || TableEleves == nullptr) return;
  GardePosition eleves(EmpilerPositionEleves, DepilerPositionEleves);
  GardePosition lignes(a->Table, PileTable(a->Table));
  const QString colonne = a->ColonneTri.EnQString();
  std::vector<uint32_t> numeros;
  // Row numbers are collected first, along index 1, whose key the next loop leaves alone. That
  // loop can then move several tables, overwrite the shared StatutTable and change the keys of
  // index 2 without disturbing a walk in progress.
  PremierEnregistrement(a->Table, 1);
  while (StatutTable > 0) {
    numeros.push_back(NumeroEnregistrement(a->Table));
    EnregistrementSuivant(a->Table, 1);
  }
  for (uint32_t n : numeros) {
    AllerAEnregistrement(a->Table, n);
    // A row whose rank no longer leads to a student keeps its previous keys.
    if (StatutTable != StatutTrouve || !AllerEleveDuRang(a->Table->Rang)) continue;
    const uint32_t eleve = NumeroEnregistrement(TableEleves);
    int32_t numerique = 0;
    QString texte;
    if (colonne.isEmpty() || colonne == QStringLiteral("ColNomEleve")) {
      numerique = a->Table->Rang;
    } else if (colonne == QStringLiteral("ColPrenomEleve")) {
      texte = TableEleves->Prenoms.EnQString();
    } else if (colonne == QStringLiteral("ColDateNaissanceEleve")) {
      // Dropping the time of day makes births on one day tie, and the rank then decides: 36526.25
      // and 36526.75 both give 36526. Rounding down also holds for negative dates, -1.5 giving -2.
      numerique = static_cast<int32_t>(std::floor(TableEleves->DateNaissance));
    } else if (colonne == QStringLiteral("ColClasseEleve")) {
      GardePosition classes(EmpilerPositionClasses, DepilerPositionClasses);
      // Classes sort by their position in name order, not by record number. A student without a
      // class gets 0 and comes first.
      numerique = Position(TableClasses, 2, TableEleves->Annees[1].Classe);
    } else {
      const uint32_t rang = colonne == QStringLiteral("ColOption1Eleve") ? 1 : colonne == QStringLiteral("ColOption2Eleve") ? 2 : 3;
      const uint32_t matiere = Option(eleve, rang);
      GardePosition matieres(TableMatieres, PileTable(TableMatieres));
      // Position 1 counts as no option, just like 0: both give 2147483647, while a subject at
      // position 7 gives 7.
      const int32_t p = Position(TableMatieres, 2, matiere);
      // Students without that option come last.
      numerique = p == 0 || p == 1 ? std::numeric_limits<int32_t>::max() : p;
    }
    AllerAEnregistrement(a->Table, n);
    a->Table->CleNumerique = numerique;
    // The text is cut to the key's 25 characters, so first names alike up to there fall back to
    // rank order. For the other columns the text is empty and has no effect on the order.
    a->Table->CleTexte.Affecter(texte.left(25));
    ModifierEnregistrement(a->Table);
  }
}

void ViderAffichageEleves() {
  TypeAffichageEleves* a = AffichageElevesCourant;
  if (a == nullptr || a->Table == nullptr) return;
  // The pointer must be cleared after the destruction, since the other functions take a non-null
  // pointer for a live table.
  DetruireTable(a->Table);
  a->Table = nullptr;
}

std::vector<uint32_t> ElevesAffiches() {
  std::vector<uint32_t> v;
  TypeAffichageEleves* a = AffichageElevesCourant;
  if (a == nullptr || a->Table == nullptr || TableEleves == nullptr) return v;
  GardePosition eleves(EmpilerPositionEleves, DepilerPositionEleves);
  GardePosition lignes(a->Table, PileTable(a->Table));
  PremierEnregistrement(a->Table, 2);
  // The ranks are read out in display order before the student table is visited. A rank that no
  // longer leads to a student is left out, so the result can be shorter than the table.
  std::vector<int32_t> rangs;
  while (StatutTable > 0) {
    rangs.push_back(int32_t{a->Table->Rang});
    EnregistrementSuivant(a->Table, 2);
  }
  for (int32_t r : rangs)
    if (AllerEleveDuRang(r)) v.push_back(NumeroEnregistrement(TableEleves));
  return v;
}
