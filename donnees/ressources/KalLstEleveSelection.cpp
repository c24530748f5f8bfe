/*
 * Builds a work table with one row per student from a set of classes or groups, and a sort table
 * with one record per row. RemplirListeElevesSelection recreates both tables in the list that
 * ListeElevesCourante points to, then walks the students of each class or group with
 * AjouterEleveLigneSelection as callback. A Parcours object carries the target list and the class
 * or group being walked to that callback. The callback relies on TableEleves standing on the
 * student met, and merges a student met again into his first row.
 */
#include "KalLstEleveSelection.h"

#include "Comparai.h"
#include "Dates.h"
#include "KalClasse.h"
#include "KalDonneesProfesseur.h"
#include "KalEleve.h"
#include "KalGroupe.h"
#include "KalPeriode.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationGroupeEleve.h"
#include "Stockage.h"
#include "TableInd.h"

#include <cstring>

TypeListeEleves ListeElevesEcran;
TypeListeEleves* ListeElevesCourante = &ListeElevesEcran;
TypeLigneEleveSelection*& TableLignesElevesSelection = ListeElevesEcran.Lignes;
TypeLigneTri*& TableTriElevesSelection = ListeElevesEcran.Tri;

GardeListeEleves::GardeListeEleves(TypeListeEleves* Liste) : Precedente(ListeElevesCourante) {
  ListeElevesCourante = Liste;
}

GardeListeEleves::~GardeListeEleves() { ListeElevesCourante = Precedente; }

void DetruireListeEleves(TypeListeEleves& Liste) {
  // The pointer is set to null after the table is destroyed, so a list can be destroyed again, as
  // CreerTables does before each rebuild.
  if (Liste.Lignes != nullptr) DetruireTable(Liste.Lignes);
  Liste.Lignes = nullptr;
  DetruireTableTri(Liste.Tri);
}

namespace {

// The current list's tables made anew.
void CreerTables(TypeListeEleves& Liste) {
  DetruireListeEleves(Liste);
  TypeLigneEleveSelection*& t = Liste.Lignes;
  CreerTable(t, 0, 2);
  // Index 1, on the student's position alone, is the one searched to find a student already
  // listed. Index 2 orders by name, and the position then separates students of the same name.
  DefinirIndex(t, 1, 1, true);
  DefinirCle(t, 1, 1, &t->PositionEleve, 4, ComparaisonEntiers);
  DefinirIndex(t, 2, 2, true);
  DefinirCle(t, 2, 1, &t->Nom, sizeof t->Nom, ComparaisonString);
  DefinirCle(t, 2, 2, &t->PositionEleve, 4, ComparaisonEntiers);
  CreerTableTri(Liste.Tri);
}

struct Parcours {
  TypeListeEleves* Liste;
  bool Groupes;
  uint32_t Ressource;
  int32_t PositionRessource;
};

// AjouterEleveLigneSelection: the current student listed once; "present" wins over a past class.
bool AjouterEleveLigneSelection(void* Donnees) {
  const auto* p = static_cast<const Parcours*>(Donnees);
  TypeLigneEleveSelection*& t = p->Liste->Lignes;
  // A student reached through a group counts as present; through a class, only if that class is
  // still his in Annees[1].
  const bool present = p->Groupes || TableEleves->Annees[1].Classe == p->Ressource;
  const int32_t position = static_cast<int32_t>(PositionDansIndex(TableEleves, 3));
  t->PositionEleve = position;
  ChercherCle(t, 1);
  if (StatutTable == StatutTrouve) {
    t->Nom = TableEleves->Nom;
    // The row moves to another class only when it goes from past to present. A student met first
    // in a past class at position 3, then in his present class at position 7, ends with 7 and
    // Present 1; a further past class changes nothing.
    if (present && t->Present == 0) {
      t->PositionRessource = p->PositionRessource;
      t->Present = 1;
    }
    ModifierEnregistrement(t);
    return false;
  }
  std::memset(static_cast<void*>(t), 0, sizeof(TypeLigneEleveSelection));
  t->PositionEleve = position;
  t->PositionRessource = p->PositionRessource;
  t->NumeroEleve = NumeroEnregistrement(TableEleves);
  t->Nom = TableEleves->Nom;
  t->Present = present ? 1 : 0;
  AjouterEnregistrement(t);
  // The sort record holds the row's number, so it is added only once the row itself has been
  // stored.
  if (StatutTable != StatutTrouve) return false;
  TypeLigneTri*& tri = p->Liste->Tri;
  std::memset(static_cast<void*>(tri), 0, sizeof(TypeLigneTri));
  tri->NumeroLigne = NumeroEnregistrement(t);
  AjouterEnregistrement(tri);
  return false;
}

}  // namespace

void RemplirListeElevesSelection(uint8_t Genre, const TypeTableauIndices& Ensemble) {
  TypeListeEleves* liste = ListeElevesCourante != nullptr ? ListeElevesCourante : &ListeElevesEcran;
  // The tables are made before any test that returns early, so the caller finds empty tables
  // rather than the previous contents.
  CreerTables(*liste);
  if (TableEleves == nullptr) return;
  GardePosition eleves(EmpilerPositionEleves, DepilerPositionEleves);
  if (Genre == 4) {
    if (TableGroupes == nullptr) return;
    GardePosition groupes(EmpilerPositionGroupes, DepilerPositionGroupes);
    for (uint32_t i = 1; i <= Ensemble.Nombre; ++i) {
      AllerAEnregistrement(TableGroupes, Ensemble[i]);
      // A number in the set that no longer leads to a record is skipped and the rest of the set is
      // still listed.
      if (StatutTable != StatutTrouve) continue;
      Parcours p{liste, true, Ensemble[i], static_cast<int32_t>(PositionDansIndex(TableGroupes, 1))};
      ParcourirElevesVusDuGroupe(AjouterEleveLigneSelection, &p);
    }
    return;
  }
  if (TableClasses == nullptr) return;
  GardePosition classes(EmpilerPositionClasses, DepilerPositionClasses);
  // The period's bounds and vus are set up once and shared by the walks of all the classes.
  const TypeDate debut = DebutPeriodeSelectionnee(), fin = FinPeriodeSelectionnee();
  const TElevesVus vus;
  for (uint32_t i = 1; i <= Ensemble.Nombre; ++i) {
    AllerAEnregistrement(TableClasses, Ensemble[i]);
    if (StatutTable != StatutTrouve) continue;
    Parcours p{liste, false, Ensemble[i], static_cast<int32_t>(PositionDansIndex(TableClasses, 1))};
    ParcourirElevesVusDeLaClasse(AjouterEleveLigneSelection, &p, debut, fin, vus);
  }
}
