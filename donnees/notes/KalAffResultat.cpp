/*
 * Fills the in-memory table whose rows are the services, or the subject equivalences, behind the
 * results tables. CalculerLignesServices recreates the table, walks the services of the selected
 * teachers, classes or groups, and AjouterLigneServiceResultat turns the current service record
 * into a row. Rows by service then go through FiltrerLignesServices, which marks main rows and
 * deletes unwanted ones. The routines share the holder LignesServicesCourantes, so a holder with
 * its mode flags set must be current first. They also share the position of each database table:
 * moving to a record replaces the buffer and StatutTable, hence the many returns to a saved record
 * number.
 */
#include "KalAffResultat.h"

#include "KalAffService.h"
#include "KalClasse.h"
#include "KalCoefficientGeneral.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalMetaMatiere.h"
#include "KalNiveau.h"
#include "KalProfesseur.h"
#include "KalRelationNiveauMetaMatiere.h"
#include "KalService.h"
#include "KalSousMatiere.h"
#include "TableInd.h"

#include <algorithm>
#include <cstring>
#include <vector>

LignesServicesResultats* LignesServicesCourantes = nullptr;
bool PanneauEcartisOuvert = false;

// The previous holder is saved by the initializer before the body overwrites the pointer, so
// nested guards unwind correctly as long as they end in reverse order of creation.
GardeLignesServices::GardeLignesServices(LignesServicesResultats* Lignes) : Precedentes(LignesServicesCourantes) {
  LignesServicesCourantes = Lignes;
}

GardeLignesServices::~GardeLignesServices() { LignesServicesCourantes = Precedentes; }

namespace {

bool Pret() { return LignesServicesCourantes != nullptr && LignesServicesCourantes->Lignes != nullptr; }

// Building a row moves these tables, for instance TableClasses to read a level, while the walk in
// CalculerLignesServices still stands on its own class, teacher or group. TableServices is not
// covered here and is put back by record number.
struct GardePositions {
  GardePosition Matieres{EmpilerPositionMatieres, DepilerPositionMatieres};
  GardePosition SousMatieres{EmpilerPositionSousMatieres, DepilerPositionSousMatieres};
  GardePosition Professeurs{EmpilerPositionProfesseurs, DepilerPositionProfesseurs};
  GardePosition Classes{EmpilerPositionClasses, DepilerPositionClasses};
  GardePosition Groupes{EmpilerPositionGroupes, DepilerPositionGroupes};
};

// The subject of a service record: its own, or for a sub-service the subject of its sub-subject.
uint32_t MatiereDuRecord(const TypeService& s) {
  // In a sub-service record, Matiere holds a record number of TableSousMatieres, so it needs one
  // more lookup. A missing record gives 0, meaning no subject.
  if (s.EstService != 0) return s.Matiere;
  if (TableSousMatieres == nullptr || s.Matiere == 0) return 0;
  AllerAEnregistrement(TableSousMatieres, s.Matiere);
  return StatutTable == StatutTrouve ? TableSousMatieres->Matiere : 0;
}

uint32_t EquivalenceDeLaMatiere(uint32_t Matiere) {
  if (TableMatieres == nullptr || Matiere == 0) return 0;
  AllerAEnregistrement(TableMatieres, Matiere);
  return StatutTable == StatutTrouve ? TableMatieres->MetaMatiere : 0;
}

// The general coefficient of the current service, when it has one. Keeps the service current.
bool CoefficientGeneralCourant(int16_t& Coefficient) {
  const uint32_t n = NumeroEnregistrement(TableServices);
  bool trouve = TableCoefficientsGeneraux != nullptr && ChercherCoefficientGeneralDuService(0);
  // Coefficient is left untouched when nothing is found, so callers set a default beforehand.
  if (trouve) Coefficient = TableCoefficientsGeneraux->Coefficient;
  AllerAEnregistrement(TableServices, n);
  return trouve;
}

struct Coefficients {
  bool Coefficient = false;
  bool General = false;
  TypeLigneServiceResultat* Ligne;
};

// A group service's coefficients from the first of its class parts that has them.
bool CompleterCoefficientPartie(void* Donnees) {
  auto& c = *static_cast<Coefficients*>(Donnees);
  // The two values are taken independently and may come from different parts: if the first part
  // has no general coefficient and the second has one, Coefficient comes from the first and
  // CoefficientGeneral from the second.
  if (!c.Coefficient) {
    c.Ligne->Coefficient = TableServices->Coefficient;
    c.Coefficient = true;
  }
  if (!c.General) {
    int16_t g = CoefficientUn;
    if (CoefficientGeneralCourant(g)) {
      c.Ligne->CoefficientGeneral = g;
      c.General = true;
    }
  }
  return c.Coefficient && c.General;
}

void CompleterCoefficientsGroupe(TypeLigneServiceResultat& Ligne) {
  const uint32_t n = NumeroEnregistrement(TableServices);
  Coefficients c{false, false, &Ligne};
  ParcourirPartiesDeClasse(CompleterCoefficientPartie, &c);
  // Replaces whatever general coefficient the row already had. Coefficient, by contrast, keeps the
  // group service's own value when the walk meets no part.
  if (!c.General) Ligne.CoefficientGeneral = static_cast<int16_t>(CoefficientUn);
  AllerAEnregistrement(TableServices, n);
}

struct DonneesAjout {
  uint32_t Niveau = 0;  // 0: nil
  int Profondeur = 0;
};

bool AjouterLigneServiceResultat(void* Donnees);

void AjouterLigneDuService(uint32_t Numero, DonneesAjout& d) {
  const uint32_t courant = NumeroEnregistrement(TableServices);
  AllerAEnregistrement(TableServices, Numero);
  if (StatutTable == StatutTrouve) AjouterLigneServiceResultat(&d);
  AllerAEnregistrement(TableServices, courant);
}

bool AjouterLigneServiceResultat(void* Donnees) {
  auto& d = *static_cast<DonneesAjout*>(Donnees);
  LignesServicesResultats& h = *LignesServicesCourantes;
  // A copy, because the moves below change the record that TableServices points to.
  const TypeService s = *TableServices;
  const uint32_t n = NumeroEnregistrement(TableServices);
  // Leaving here also skips the climb at the end, so an invisible sub-service does not bring in
  // its main service.
  if (s.Visible == 0 || n == 0) return false;
  GardePositions garde;
  TypeLigneServiceResultat l;
  // Fields that a mode does not fill stay 0, which matters because several are index keys: without
  // ParNiveau, for example, PositionNiveau is 0 in each row.
  std::memset(static_cast<void*>(&l), 0, sizeof l);
  l.MoyenneColonne = NoteSansResultat;
  l.MoyenneEcartisColonne = NoteSansResultat;
  l.Facultatif = ServiceFacultatif() ? 1 : 0;
  AllerAEnregistrement(TableServices, n);
  const bool sousService = s.EstService == 0;
  const uint32_t matiere = MatiereDuRecord(s);
  bool ajouter = true;
  if (h.ParEquivalence != 0) {
    l.Equivalence = EquivalenceDeLaMatiere(matiere);
    l.PositionEquivalence = PositionNom(TableMetaMatieres, l.Equivalence);
    if (h.ParNiveau != 0) {
      uint32_t niveau = 0;
      if (s.Classe != 0 && TableClasses != nullptr) {
        AllerAEnregistrement(TableClasses, s.Classe);
        if (StatutTable == StatutTrouve) niveau = TableClasses->Niveau;
      }
      // A service without a class has no level to be listed under, so it gives no row in this
      // mode.
      ajouter = s.Classe != 0;
      l.PositionNiveau = PositionNom(TableNiveaux, niveau);
    }
  } else {
    l.Service = n;
    l.Matiere = PositionNom(TableMatieres, matiere);
    l.Matiere2 = l.Matiere;
    if (sousService) l.SousMatiere = PositionNom(TableSousMatieres, s.Matiere);
    l.Professeur = PositionNom(TableProfesseurs, s.Professeur);
    l.Groupe = PositionNom(TableGroupes, s.Groupe);
    l.Classe = PositionNom(TableClasses, s.Classe);
    // The counting calls take no argument and work on the current service, so record n is made
    // current again before each of them.
    AllerAEnregistrement(TableServices, n);
    l.NombreSousServices = NombreSousServices();
    AllerAEnregistrement(TableServices, n);
    l.NombreServicesRattaches = NombreServicesRattaches();
    AllerAEnregistrement(TableServices, n);
    l.Rattachement = ServiceDeRattachement();
    AllerAEnregistrement(TableServices, n);
    l.Coefficient = s.Coefficient;
    int16_t g = static_cast<int16_t>(CoefficientUn);
    CoefficientGeneralCourant(g);
    l.CoefficientGeneral = g;
    if (s.Groupe != 0 && s.Classe == 0 && h.GenreClasse == 0) CompleterCoefficientsGroupe(l);
    // The root is the service the row is sorted under. A main service 7 is its own root, a service
    // attached to 7 gets 7, and a sub-service gets its Parent. A sub-service with both a class and
    // a group first tries AllerServiceParentDeClasse, and falls back on Parent when that finds
    // nothing or stays on n.
    uint32_t racine = n;
    if (l.Rattachement != 0) {
      racine = l.Rattachement;
    } else if (sousService && s.Classe != 0 && s.Groupe != 0) {
      AllerServiceParentDeClasse();
      racine = StatutTable == StatutTrouve && NumeroEnregistrement(TableServices) != n ? NumeroEnregistrement(TableServices)
                                                                                       : s.Parent;
      AllerAEnregistrement(TableServices, n);
    } else if (sousService) {
      racine = s.Parent;
    }
    l.ServiceRacine = racine;
    // Order and visibility follow the root's subject, so a child row stays beside its main row
    // even if its own subject differs. When the root record is missing, the service's own subject
    // is used and the root positions stay 0.
    uint32_t matiereRacine = matiere;
    AllerAEnregistrement(TableServices, racine);
    if (StatutTable == StatutTrouve) {
      const TypeService r = *TableServices;
      matiereRacine = MatiereDuRecord(r);
      l.MatiereRacine = PositionNom(TableMatieres, matiereRacine);
      l.ClasseRacine = PositionNom(TableClasses, r.Classe);
      l.GroupeRacine = PositionNom(TableGroupes, r.Groupe);
      l.ProfesseurRacine = PositionNom(TableProfesseurs, r.Professeur);
    }
    AllerAEnregistrement(TableServices, n);
    l.Equivalence = EquivalenceDeLaMatiere(matiereRacine);
  }
  if (ajouter) {
    // Only a class selection sets a level; teacher and group tables therefore read the links of
    // level 1.
    const uint32_t niveau = d.Niveau != 0 ? d.Niveau : 1;
    l.Affichee = EquivalenceVisibleNiveau(l.Equivalence, niveau) ? 1 : 0;
    l.OrdreEquivalence = OrdreEquivalenceNiveau(l.Equivalence, niveau);
    *h.Lignes = l;
    AjouterEnregistrement(h.Lignes);  // a row met twice is refused by the unique index
  }
  // A teacher's table also shows the main services of his sub-services and attached services.
  if (h.Genre == 2 && d.Profondeur < 8) {
    // Each call climbs one link, even when the row itself was refused as a duplicate. The depth
    // counter allows eight climbs, so records that point at each other in a loop cannot recurse
    // forever.
    uint32_t suivant = 0;
    if (sousService)
      suivant = s.Parent;
    else if (s.Rattachement != 0)
      suivant = s.Rattachement;
    if (suivant != 0 && suivant != n) {
      ++d.Profondeur;
      AjouterLigneDuService(suivant, d);
      --d.Profondeur;
    }
  }
  AllerAEnregistrement(TableServices, n);
  return false;
}

// Record numbers are collected before any change because FiltrerLignesServices deletes rows and
// alters LignePrincipale, a key of index 1; walking that index meanwhile could skip or repeat
// rows.
std::vector<uint32_t> NumerosLignes() {
  std::vector<uint32_t> v;
  TypeLigneServiceResultat* t = LignesServicesCourantes->Lignes;
  PremierEnregistrement(t, 1);
  while (StatutTable > 0) {
    v.push_back(NumeroEnregistrement(t));
    EnregistrementSuivant(t, 1);
  }
  return v;
}

// The link of an equivalence and a level, made current.
bool ChercherLien(uint32_t Equivalence, uint32_t Niveau) { return ChercherRelationNiveauMetaMatiere(Niveau, Equivalence); }

}  // namespace

bool EquivalenceVisibleNiveau(uint32_t Equivalence, uint32_t Niveau) {
  if (PanneauEcartisOuvert) return true;
  GardePosition garde(EmpilerPositionRelationsNiveauMetaMatiere, DepilerPositionRelationsNiveauMetaMatiere);
  // The link's buffer is read only when the search succeeded, otherwise it would hold another
  // record.
  return !ChercherLien(Equivalence, Niveau) || TableRelationsNiveauMetaMatiere->Affichee != 0;
}

int32_t OrdreEquivalenceNiveau(uint32_t Equivalence, uint32_t Niveau) {
  GardePosition garde(EmpilerPositionRelationsNiveauMetaMatiere, DepilerPositionRelationsNiveauMetaMatiere);
  return ChercherLien(Equivalence, Niveau) ? static_cast<int32_t>(TableRelationsNiveauMetaMatiere->Position) : 0;
}

bool FixerEquivalenceNiveau(uint32_t Equivalence, uint32_t Niveau, bool Affichee, int32_t Ordre) {
  // Negative orders become 0 before the cast; -1 would otherwise turn into 4294967295.
  return FixerRelationNiveauMetaMatiere(Niveau, Equivalence, Affichee, static_cast<uint32_t>(std::max(0, Ordre)));
}

void ViderLignesServices() {
  if (LignesServicesCourantes == nullptr) return;
  if (LignesServicesCourantes->Lignes != nullptr) DetruireTable(LignesServicesCourantes->Lignes);
  LignesServicesCourantes->Lignes = nullptr;
}

void CreerTableLignesServices() {
  ViderLignesServices();
  if (LignesServicesCourantes == nullptr) return;
  LignesServicesResultats& h = *LignesServicesCourantes;
  // A reference, so that CreerTable sets h.Lignes itself. The keys are given as field addresses
  // inside the table's record, so they can only be defined after the creation.
  TypeLigneServiceResultat*& t = h.Lignes;
  if (h.ParEquivalence != 0) {
    CreerTable(t, 0, 2);
    DefinirIndex(t, 1, 4, false);
    DefinirCle(t, 1, 1, &t->Affichee, 1, ComparaisonBooleensInverses);
    DefinirCle(t, 1, 2, &t->OrdreEquivalence, 4, ComparaisonEntiers);
    DefinirCle(t, 1, 3, &t->PositionEquivalence, 4, ComparaisonCardinaux);
    DefinirCle(t, 1, 4, &t->PositionNiveau, 4, ComparaisonCardinaux);
    // This unique index leaves one row per equivalence, or per equivalence and level: two classes
    // of the same level with services of the same equivalence share one row.
    DefinirIndex(t, 2, 2, true);
    DefinirCle(t, 2, 1, &t->PositionEquivalence, 4, ComparaisonCardinaux);
    DefinirCle(t, 2, 2, &t->PositionNiveau, 4, ComparaisonCardinaux);
    return;
  }
  CreerTable(t, 0, 1);
  // Shown rows come first, which NombreLignesServicesVisibles relies on. The root keys then keep a
  // family together, and LignePrincipale puts the main row before its children. Being unique over
  // all 13 keys, the index refuses a service reached twice, as when two sub-services climb to the
  // same main service.
  DefinirIndex(t, 1, 13, true);
  DefinirCle(t, 1, 1, &t->Affichee, 1, ComparaisonBooleensInverses);
  DefinirCle(t, 1, 2, &t->OrdreEquivalence, 4, ComparaisonEntiers);
  DefinirCle(t, 1, 3, &t->MatiereRacine, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 4, &t->GroupeRacine, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 5, &t->ClasseRacine, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 6, &t->ProfesseurRacine, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 7, &t->LignePrincipale, 1, ComparaisonBooleensInverses);
  DefinirCle(t, 1, 8, &t->ServiceRacine, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 9, &t->Matiere, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 10, &t->Classe, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 11, &t->Groupe, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 12, &t->Professeur, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 13, &t->SousMatiere, 4, ComparaisonCardinaux);
}

void CalculerLignesServices(uint8_t Genre, const TypeTableauIndices& Identifiants) {
  if (LignesServicesCourantes == nullptr) return;
  std::vector<uint32_t> ids;
  for (uint32_t i = 1; i <= Identifiants.Nombre; ++i) ids.push_back(Identifiants[i]);
  CreerTableLignesServices();
  LignesServicesResultats& h = *LignesServicesCourantes;
  // GenreClasse and Genre must be set before the walks, since AjouterLigneServiceResultat reads
  // both. An unlisted Genre leaves an empty table.
  h.GenreClasse = 0;
  h.Genre = Genre;
  if (TableServices == nullptr) return;
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  DonneesAjout d;
  switch (Genre) {
    case 2: {
      if (TableProfesseurs == nullptr) break;
      GardePosition garde(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
      for (uint32_t p : ids) {
        AllerAEnregistrement(TableProfesseurs, p);
        if (StatutTable == StatutTrouve) ParcourirServicesDuProfesseur(AjouterLigneServiceResultat, &d);
      }
      break;
    }
    case 3: {
      h.GenreClasse = 1;
      if (TableClasses == nullptr) break;
      // One level is computed for the whole selection and applied to the rows of all its classes.
      d.Niveau = NiveauDesClassesSelectionnees(Identifiants);
      GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
      for (uint32_t c : ids) {
        AllerAEnregistrement(TableClasses, c);
        if (StatutTable == StatutTrouve) ParcourirServicesDeLaClasse(AjouterLigneServiceResultat, &d, true);
      }
      break;
    }
    case 4: {
      if (TableGroupes == nullptr) break;
      GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
      for (uint32_t g : ids) {
        AllerAEnregistrement(TableGroupes, g);
        if (StatutTable == StatutTrouve) ParcourirServicesDuGroupe(AjouterLigneServiceResultat, &d);
      }
      break;
    }
    default: break;
  }
  // Equivalence rows leave Classe, Groupe and SousMatiere at 0, and the filter decides on those
  // fields.
  if (h.ParEquivalence == 0) FiltrerLignesServices();
}

void FiltrerLignesServices() {
  if (!Pret()) return;
  LignesServicesResultats& h = *LignesServicesCourantes;
  for (uint32_t r : NumerosLignes()) {
    AllerAEnregistrement(h.Lignes, r);
    if (StatutTable != StatutTrouve) continue;
    TypeLigneServiceResultat l = *h.Lignes;
    const bool sousService = l.SousMatiere != 0;
    bool garder = true;
    if (h.GenreClasse != 0) {
      // In a class table, a row without a class, or an attached group service, can only be a
      // child, and is dropped if it has sub-services. Other services become main rows, and
      // sub-services stay as children.
      if (l.Classe == 0 || (!sousService && l.Groupe != 0 && l.Rattachement != 0))
        garder = l.NombreSousServices == 0;
      else if (!sousService)
        l.LignePrincipale = 1;
    } else if (l.Classe != 0 && l.Groupe != 0) {
      // Outside class tables, a service with both a class and a group is one class's part of a
      // group service. It stays as a child only if attached, with a subject and no sub-services,
      // and never in a group table.
      garder = l.Rattachement != 0 && l.Matiere != 0 && l.NombreSousServices == 0 && h.Genre != 4;
    } else {
      l.NombreServicesRattaches = 0;
      if (!sousService) l.LignePrincipale = 1;
    }
    // Child rows go when the holder excludes sub-services or the Ecartis tab is open, so this test
    // must come after LignePrincipale is settled.
    if (garder && l.LignePrincipale == 0 && (PanneauEcartisOuvert || h.AvecSousServices == 0)) garder = false;
    AllerAEnregistrement(h.Lignes, r);
    if (!garder) {
      SupprimerEnregistrement(h.Lignes);
      continue;
    }
    *h.Lignes = l;
    ModifierEnregistrement(h.Lignes);
  }
}

uint32_t NombreLignesServicesVisibles() {
  if (!Pret()) return 0;
  TypeLigneServiceResultat* t = LignesServicesCourantes->Lignes;
  uint32_t n = 0;
  PremierEnregistrement(t, 1);
  // Stopping at the first hidden row is enough because Affichee is the first key of index 1 in
  // both modes: with 5 shown and 3 hidden rows the count is 5.
  while (StatutTable > 0 && t->Affichee != 0) {
    ++n;
    EnregistrementSuivant(t, 1);
  }
  return n;
}
