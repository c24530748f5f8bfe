/*
 * Works out what a print covers: how many documents a choice would give, and which records or rows
 * the engines go through. NombreDocumentsAImprimer starts from the current tab and list and counts
 * for the choice passed to it, while the Ensemble functions fill a set according to the shared
 * ChoixDocuments. Both read the screens' live selections, which are numbered from 1. The tables
 * have one current record and StatutTable tells how the last move ended, so the code tests it
 * after a move and holds a GardePosition while it walks a table.
 */
#include "KalPrChoix.h"

#include "EcnAffDonneeClasse.h"
#include "EcnAffReleve.h"
#include "EcnLstClasse.h"
#include "EcnLstEleveSelection.h"
#include "EcnLstEleve.h"
#include "EcnLstGroupe.h"
#include "EcnLstMatiere.h"
#include "EcnLstService.h"
#include "EcnMenus.h"
#include "EcnOnglets.h"

#include "KalClasse.h"
#include "KalEleve.h"
#include "KalEntite.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalMetaMatiere.h"
#include "KalNoteDEleve.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationGroupeEleve.h"
#include "KalService.h"
#include "KalShell.h"
#include "Stockage.h"
#include "TableInd.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

uint8_t ChoixDocuments = ChoixSelection;
int32_t NombreCopies = 1;
// When 0, the counts of grade tables leave out the services lacking assignments.
uint8_t AvecServicesSansNote = 1;

// These four are other names for the screens' own variables, not copies: reading one gives the
// state at that moment, and writing one changes the screen's state.
uint32_t& NombreElevesChoisis = SelectionListeElevesSelection.Nombre;
uint8_t& VueClasses = VuesDonneeClasse.Courante;
uint8_t& VueGroupes = VuesDonneeGroupe.Courante;
bool& VueReleveNotes = ReleveOuvert;

// AvecServicesSansNote is left as it is; only the scope and the copies go back to their defaults.
void ReinitialiserChoixDocuments() {
  ChoixDocuments = ChoixSelection;
  NombreCopies = 1;
}

namespace {

// The values are also the ranks in DescripteursListesRessources, so they cannot be renumbered
// alone.
enum : uint8_t { ListeMatieres = 1, ListeProfesseurs = 2, ListeClasses = 3, ListeGroupes = 4, ListeEleves = 5 };

bool SimulationsAffichees() {
  EtatEcrans e;
  InterfaceEcrans().LireEtatEcrans(e);
  return e.SimulationVisualisation;
}

uint32_t Selectionnes(uint8_t Liste) {
  // The test keeps a list number above 5 from reading past the lists handled here; it counts as an
  // empty selection.
  return Liste <= 5 ? DescripteursListesRessources[Liste].Selection.Nombre : 0;
}

// A table's records less its reserved first one.
template <class T>
uint32_t SansLePremier(T* Table) {
  const uint32_t n = NombreEntite(Table);
  // The count is unsigned, so an empty table must not reach the subtraction: 0 - 1 would give
  // 4294967295. With 31 records the answer is 30.
  return n > 0 ? n - 1 : 0;
}

// The students of today of the selected classes (Tous: of every class after the reserved one).
uint32_t ElevesDesClasses(bool Tous) {
  if (TableClasses == nullptr) return 0;
  // Taken after the null test and held to the end, because both branches below move the current
  // class.
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  uint32_t n = 0;
  if (Tous) {
    // NombreElevesDeLaClasse takes no class: it counts for the current record, so it has to be
    // called inside the walk. The reserved class is known by its number, 1.
    for (PremierEnregistrement(TableClasses, 0); StatutTable > 0; EnregistrementSuivant(TableClasses, 0))
      if (NumeroEnregistrement(TableClasses) != 1) n += NombreElevesDeLaClasse();
    return n;
  }
  const TypeTableauIndices& s = DescripteursListesRessources[ListeClasses].Selection;
  for (uint32_t i = 1; i <= s.Nombre; ++i) {
    AllerAEnregistrement(TableClasses, s[i]);
    // A selected number that leads to no record adds nothing, instead of counting the class left
    // current by an earlier step.
    if (StatutTable == StatutTrouve) n += NombreElevesDeLaClasse();
  }
  return n;
}

// The students whose class field is one of the selected classes (or any class): the identity
// sheets print these, so they are the ones announced.
uint32_t ElevesParLeurClasse(bool Tous) {
  if (TableEleves == nullptr) return 0;
  std::set<uint32_t> classes;
  const TypeTableauIndices& s = DescripteursListesRessources[ListeClasses].Selection;
  // The selection is copied into a set because it is looked up once per student of the table.
  for (uint32_t i = 1; i <= s.Nombre; ++i) classes.insert(s[i]);
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  uint32_t n = 0;
  for (PremierEnregistrement(TableEleves, 0); StatutTable > 0; EnregistrementSuivant(TableEleves, 0)) {
    // For all classes, 0 and the reserved class 1 are left out. With classes 4 and 7 selected, a
    // student whose field holds 7 counts and one whose field holds 5 does not.
    const uint32_t c = TableEleves->Annees[1].Classe;
    if (Tous ? c != 0 && c != 1 : classes.count(c) != 0) ++n;
  }
  return n;
}

// Adds up the sizes group by group without comparing students, so one who belongs to two of the
// groups adds 2.
uint32_t ElevesDesGroupes(bool Tous) {
  if (TableGroupes == nullptr) return 0;
  GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
  uint32_t n = 0;
  if (Tous) {
    for (PremierEnregistrement(TableGroupes, 0); StatutTable > 0; EnregistrementSuivant(TableGroupes, 0))
      if (NumeroEnregistrement(TableGroupes) != 1) n += NombreElevesDuGroupe();
    return n;
  }
  const TypeTableauIndices& s = DescripteursListesRessources[ListeGroupes].Selection;
  for (uint32_t i = 1; i <= s.Nombre; ++i) {
    AllerAEnregistrement(TableGroupes, s[i]);
    if (StatutTable == StatutTrouve) n += NombreElevesDuGroupe();
  }
  return n;
}

// Records after the reserved first one that have at least one service.
template <class T>
uint32_t AvecServices(T* Table, void (*Empiler)(), void (*Depiler)(), uint32_t (*NombreServicesCourant)()) {
  // Both tables are needed: one is walked, the other holds the services being counted.
  if (Table == nullptr || TableServices == nullptr) return 0;
  GardePosition garde(Empiler, Depiler);
  uint32_t n = 0;
  // NombreServicesCourant counts for the record the walk has just reached. A record adds 1 however
  // many services it has.
  for (PremierEnregistrement(Table, 0); StatutTable > 0; EnregistrementSuivant(Table, 0))
    if (NumeroEnregistrement(Table) != 1 && NombreServicesCourant() > 0) ++n;
  return n;
}

// Gives the count the argument-free form that AvecServices expects for its function pointer.
uint32_t ServicesDeLaClasse() { return NombreServicesDeLaClasse(false); }

// The grade tables of the current teacher, group or class: one per distinct parent service of
// its services, or, without the services lacking assignments, one per service with an
// assignment in the selected periods.
bool NoterParent(void* Donnees) {
  // Donnees must be the address of a vector of uint32_t, as passed by TablesDeNotes; the cast
  // checks nothing.
  auto& parents = *static_cast<std::vector<uint32_t>*>(Donnees);
  const uint32_t p = TableServices->Parent;
  // Services without a parent are passed over and a parent is noted once: parents 12, 12, 0, 15
  // leave 12 and 15, thus two tables.
  if (p != 0 && std::find(parents.begin(), parents.end(), p) == parents.end()) parents.push_back(p);
  return false;
}

uint32_t TablesDeNotes(uint8_t Liste) {
  if (TableServices == nullptr) return 0;
  // The walks below read TableServices through its current record, so the caller's position is
  // kept aside.
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  std::vector<uint32_t> parents;
  // The teacher, group or class meant is the current record of its own table; the caller must have
  // moved there first. The early returns count services, the other path counts distinct parents.
  switch (Liste) {
    case ListeProfesseurs:
      if (AvecServicesSansNote == 0) return NombreServicesAvecDevoirsDuProfesseur(true);
      ParcourirServicesDuProfesseur(NoterParent, &parents);
      break;
    case ListeGroupes:
      if (AvecServicesSansNote == 0) return NombreServicesAvecDevoirsDuGroupe(true);
      ParcourirServicesDuGroupe(NoterParent, &parents);
      break;
    case ListeClasses:
      if (AvecServicesSansNote == 0) return NombreServicesAvecDevoirsDeLaClasse(true);
      ParcourirServicesDeLaClasse(NoterParent, &parents, true);
      break;
    default:
      return 0;
  }
  return static_cast<uint32_t>(parents.size());
}

// The table of a list, with its position guard.
struct TableDeListe {
  void* Table;
  void (*Empiler)();
  void (*Depiler)();
};
// A null Table means that the list has no grade tables. Callers test it before building the guard,
// since the two functions are null as well.
TableDeListe TableDe(uint8_t Liste) {
  switch (Liste) {
    case ListeProfesseurs: return {TableProfesseurs, EmpilerPositionProfesseurs, DepilerPositionProfesseurs};
    case ListeClasses: return {TableClasses, EmpilerPositionClasses, DepilerPositionClasses};
    case ListeGroupes: return {TableGroupes, EmpilerPositionGroupes, DepilerPositionGroupes};
    default: return {nullptr, nullptr, nullptr};
  }
}

// The grade tables of the selected records of the list (Tous: of every record after the
// reserved first one).
uint32_t TablesDeNotesDes(uint8_t Liste, bool Tous) {
  const TableDeListe t = TableDe(Liste);
  if (t.Table == nullptr) return 0;
  GardePosition garde(t.Empiler, t.Depiler);
  uint32_t n = 0;
  if (Tous) {
    // TablesDeNotes works on the record made current here and protects only the services'
    // position, so this function guards the walked table itself.
    for (PremierEnregistrement(t.Table, 0); StatutTable > 0; EnregistrementSuivant(t.Table, 0))
      if (NumeroEnregistrement(t.Table) != 1) n += TablesDeNotes(Liste);
    return n;
  }
  const TypeTableauIndices& s = DescripteursListesRessources[Liste].Selection;
  for (uint32_t i = 1; i <= s.Nombre; ++i) {
    AllerAEnregistrement(t.Table, s[i]);
    // Skips a number that was not found; otherwise the tables of another record could be added.
    if (StatutTable == StatutTrouve) n += TablesDeNotes(Liste);
  }
  return n;
}

// The grade table of the service chosen in the service pick list; without the services lacking
// assignments, none when no selected group or class has a service with an assignment.
uint32_t TableDeNotesChoisie(uint8_t Liste) {
  // Without a chosen service there is nothing to print, whatever the list.
  if (ServiceCourantSelection == 0) return 0;
  // For teachers the chosen service counts without a look at its assignments.
  if (AvecServicesSansNote != 0 || Liste == ListeProfesseurs) return 1;
  const TableDeListe t = TableDe(Liste);
  if (t.Table == nullptr) return 0;
  GardePosition garde(t.Empiler, t.Depiler);
  const TypeTableauIndices& s = DescripteursListesRessources[Liste].Selection;
  for (uint32_t i = 1; i <= s.Nombre; ++i) {
    AllerAEnregistrement(t.Table, s[i]);
    if (StatutTable != StatutTrouve) continue;
    // One record with such a service is enough, so the search stops there: the answer is 0 or 1,
    // not a sum.
    if ((Liste == ListeGroupes ? NombreServicesAvecDevoirsDuGroupe(true) : NombreServicesAvecDevoirsDeLaClasse(true)) > 0)
      return 1;
  }
  return 0;
}

// The three counts are worked out before the call, even those not returned. That is why callers
// put a test on Choix around the counts that walk a table: 1 for the extraction, 2 for everything.
uint32_t ParChoix(uint8_t Choix, uint32_t Selection, uint32_t Extraction, uint32_t Tout) {
  switch (Choix) {
    case ChoixSelection: return Selection;
    case ChoixExtraction: return Extraction;
    case ChoixTout: return Tout;
    default: return 0;
  }
}

}  // namespace

// Uses its argument and not ChoixDocuments, so a scope can be counted without being the one in
// force. Tabs and lists with no print of their own give 0.
uint32_t NombreDocumentsAImprimer(uint8_t Choix) {
  const uint8_t liste = ListeRessourceCourante;
  switch (OngletCourant) {
    case OngletRessources:
      switch (liste) {
        case ListeMatieres:
          return ParChoix(Choix, Selectionnes(liste), Choix == 1 ? NombreMatieresExtraites() : 0,
                          Choix == 2 ? SansLePremier(TableMatieres) : 0);
        case ListeProfesseurs:
          return ParChoix(Choix, Selectionnes(liste), Choix == 1 ? CompterProfesseursExtraits() : 0,
                          Choix == 2 ? SansLePremier(TableProfesseurs) : 0);
        case ListeGroupes:
          // In view 2 the documents are students, not groups; the selection is then the one of the
          // student pick list.
          if (VueGroupes == 2)
            return ParChoix(Choix, NombreElevesChoisis, Choix == 1 ? ElevesDesGroupes(false) : 0,
                            Choix == 2 ? ElevesDesGroupes(true) : 0);
          return ParChoix(Choix, Selectionnes(liste), Choix == 1 ? NombreGroupesExtraits() : 0,
                          Choix == 2 ? SansLePremier(TableGroupes) : 0);
        case ListeClasses:
          // Same change of unit as for the groups, but the students are found by their own class
          // field.
          if (VueClasses == 2)
            return ParChoix(Choix, NombreElevesChoisis, Choix == 1 ? ElevesParLeurClasse(false) : 0,
                            Choix == 2 ? ElevesParLeurClasse(true) : 0);
          return ParChoix(Choix, Selectionnes(liste), Choix == 1 ? NombreClassesExtraites() : 0,
                          Choix == 2 ? SansLePremier(TableClasses) : 0);
        case ListeEleves:
          // Selection and extraction give the same number here. The whole student table is counted
          // as it is, with no reserved record taken off.
          return ParChoix(Choix, Selectionnes(liste), Selectionnes(liste), NombreEntite(TableEleves));
        default:
          return 0;
      }
    case OngletServices: {
      uint32_t tout = 0;
      // Counting the records that have services walks a whole table, so it is done only when
      // everything is asked for.
      if (Choix == 2) {
        if (liste == ListeProfesseurs)
          tout = AvecServices(TableProfesseurs, EmpilerPositionProfesseurs, DepilerPositionProfesseurs,
                              NombreServicesDuProfesseur);
        else if (liste == ListeGroupes)
          tout = AvecServices(TableGroupes, EmpilerPositionGroupes, DepilerPositionGroupes, NombreServicesDuGroupe);
        else if (liste == ListeClasses)
          tout = AvecServices(TableClasses, EmpilerPositionClasses, DepilerPositionClasses, ServicesDeLaClasse);
      }
      // The selected records are counted even without services; only the count for everything
      // leaves those out.
      if (liste == ListeProfesseurs || liste == ListeGroupes || liste == ListeClasses)
        return ParChoix(Choix, Selectionnes(liste), Selectionnes(liste), tout);
      return 0;
    }
    case OngletNotes:
      // With the report open the documents are students, and the classes selected in the class
      // list decide, whatever the current list.
      if (VueReleveNotes)
        return ParChoix(Choix, NombreElevesChoisis, Choix == 1 ? ElevesDesClasses(false) : 0,
                        Choix == 2 ? ElevesDesClasses(true) : 0);
      // The selection means the one service of the pick list, so at most 1; the extraction covers
      // the tables of the selected records, and the last choice those of the whole list.
      if (liste == ListeProfesseurs || liste == ListeGroupes || liste == ListeClasses)
        return ParChoix(Choix, Choix == 0 ? TableDeNotesChoisie(liste) : 0,
                        Choix == 1 ? TablesDeNotesDes(liste, false) : 0, Choix == 2 ? TablesDeNotesDes(liste, true) : 0);
      return 0;
    case OngletResultats:
      // The simulations print the classes of the class list, whichever list opened the dialog.
      if (liste != ListeEleves && liste != 0 && SimulationsAffichees())
        return ParChoix(Choix, Selectionnes(ListeClasses), 0, SansLePremier(TableClasses));
      if (liste == ListeProfesseurs)
        return ParChoix(Choix, Selectionnes(liste), Selectionnes(liste), SansLePremier(TableProfesseurs));
      // The unit changes with the choice: one table for the selection, one document per student
      // for the extraction, one per class for everything. With 3 classes of 25 students selected,
      // the first two give 1 and 75.
      if (liste == ListeClasses)
        return ParChoix(Choix, Selectionnes(liste) > 0 ? 1 : 0, Choix == 1 ? ElevesDesClasses(false) : 0,
                        SansLePremier(TableClasses));
      // A table per group; the subjects print one table of the classes by subject.
      if (liste == ListeGroupes) return ParChoix(Choix, Selectionnes(liste), 0, SansLePremier(TableGroupes));
      if (liste == ListeMatieres)
        return ParChoix(Choix, Selectionnes(liste) > 0 ? 1 : 0, 0, SansLePremier(TableClasses) > 0 ? 1 : 0);
      return 0;
    case OngletBulletins:
      // No current list is treated like the class list.
      if (liste == 0 || liste == ListeClasses)
        return ParChoix(Choix, NombreElevesChoisis, Choix == 1 ? ElevesDesClasses(false) : 0,
                        Choix == 2 ? ElevesDesClasses(true) : 0);
      if (liste == ListeEleves)
        return ParChoix(Choix, Selectionnes(liste), Selectionnes(liste), NombreEntite(TableEleves));
      return 0;
    default:
      return 0;
  }
}

// The reserved record is part of the count, so a table holding 1 record has no real subject.
bool AucuneMatiere() { return NombreEntite(TableMatieres) <= 1; }

namespace {

template <class T, class Extrait>
bool EnsembleAImprimer(T* Table, uint8_t Liste, void (*Empiler)(), void (*Depiler)(), Extrait EstExtrait,
                       TypeTableauIndices& Ensemble) {
  // Emptied before the first possible return, so a false answer comes with an empty set and not
  // with the previous one.
  ViderEnsemble(Ensemble);
  if (Table == nullptr) return false;
  GardePosition garde(Empiler, Depiler);
  if (ChoixDocuments == ChoixSelection) {
    const TypeTableauIndices& s = DescripteursListesRessources[Liste].Selection;
    for (uint32_t i = 1; i <= s.Nombre; ++i) {
      AllerAEnregistrement(Table, s[i]);
      // The selection holds record numbers, the set holds ranks in index 2: record 9 standing
      // third in that index is entered as 3. The selection need not follow the index, hence
      // AjouterElement and not an addition at the end.
      if (StatutTable == StatutTrouve) AjouterElement(PositionDansIndex(Table, 2), Ensemble);
    }
  } else {
    PremierEnregistrement(Table, 2);
    // The first record of the index is the reserved one.
    if (StatutTable > 0) EnregistrementSuivant(Table, 2);
    // The walk follows index 2, so the ranks come in rising order and can be added at the end. The
    // extraction flag is read from the current record, and only when the extraction is the choice.
    for (; StatutTable > 0; EnregistrementSuivant(Table, 2))
      if (ChoixDocuments != ChoixExtraction || EstExtrait(*Table))
        AjouterElementEnFin(PositionDansIndex(Table, 2), Ensemble);
  }
  return Ensemble.Nombre > 0;
}

}  // namespace

// This function and the next two differ only in the table, its guard, the list and the flag that
// marks an extracted record. They return false when there is nothing to print.
bool EnsembleProfesseursAImprimer(TypeTableauIndices& Ensemble) {
  return EnsembleAImprimer(TableProfesseurs, ListeProfesseurs, EmpilerPositionProfesseurs, DepilerPositionProfesseurs,
                           [](const TypeProfesseur& p) { return p.Extrait != 0; }, Ensemble);
}

bool EnsembleClassesAImprimer(TypeTableauIndices& Ensemble) {
  return EnsembleAImprimer(TableClasses, ListeClasses, EmpilerPositionClasses, DepilerPositionClasses,
                           [](const TypeClasse& c) { return c.Extraite != 0; }, Ensemble);
}

bool EnsembleGroupesAImprimer(TypeTableauIndices& Ensemble) {
  return EnsembleAImprimer(TableGroupes, ListeGroupes, EmpilerPositionGroupes, DepilerPositionGroupes,
                           [](const TypeGroupe& g) { return g.Extrait != 0; }, Ensemble);
}

namespace {

// The rows 1..Nombre of a list control: its selected rows, or those Garder keeps, in ascending order.
template <class Garder>
bool EnsembleLignes(const TVekSortedStringList* Liste, uint32_t Nombre, Garder Garde, TypeTableauIndices& Ensemble) {
  // The set holds row numbers of the list control, unlike EnsembleAImprimer, which gives ranks in
  // index 2.
  ViderEnsemble(Ensemble);
  if (Nombre == 0) return false;
  if (ChoixDocuments == ChoixSelection) {
    // The selection can only be read from the control; the other choices need just the number of
    // rows.
    if (Liste == nullptr) return false;
    for (uint32_t i = 1; i <= Liste->NombreLignesSelectionnees(); ++i) {
      const uint32_t r = Liste->LigneSelectionnee(i);
      // Drops rows outside the row table: with 6 rows, selected rows 2 and 9 leave only 2.
      if (r >= 1 && r <= Nombre) AjouterElement(r, Ensemble);
    }
  } else {
    // Garde is called for the extraction alone; for everything, all rows from 1 to Nombre are
    // taken.
    for (uint32_t r = 1; r <= Nombre; ++r)
      if (ChoixDocuments != ChoixExtraction || Garde(r)) AjouterElement(r, Ensemble);
  }
  return Ensemble.Nombre > 0;
}

// The listed record of a row, that is of a position in index 1 of a row table.
uint32_t NumeroDeLaLigne(TypeLigneTri* Table, uint32_t Ligne) {
  // Moves the row table's current position, so a caller that needs it must guard it. A row that is
  // not there gives 0.
  AllerAPosition(Table, 1, Ligne);
  return StatutTable > 0 ? Table->NumeroLigne : 0;
}

// For lists whose rows are not filtered by a flag: the extraction then gives the same rows as
// everything.
bool ToutesLesLignes(uint32_t) { return true; }

// A list window that does not exist gives a null list, which EnsembleLignes treats as no
// selection.
TVekSortedStringList* ListeDe(TFicheListeRessource* Fiche) { return Fiche != nullptr ? Fiche->Liste : nullptr; }

}  // namespace

bool EnsembleLignesMatieresAImprimer(TypeTableauIndices& Ensemble) {
  return EnsembleLignes(ListeDe(FicheListeMatieres), NombreEnregistrements(TableTriMatieres), ToutesLesLignes, Ensemble);
}

bool EnsembleLignesElevesAImprimer(TypeTableauIndices& Ensemble) {
  return EnsembleLignes(ListeDe(FicheListeEleves), NombreEnregistrements(TableTriEleves), ToutesLesLignes, Ensemble);
}

bool EnsembleLignesClassesAImprimer(TypeTableauIndices& Ensemble) {
  if (TableTriClasses == nullptr || TableClasses == nullptr) {
    // EnsembleLignes, which would empty the set, is not reached on this path.
    ViderEnsemble(Ensemble);
    return false;
  }
  // Declared before the guard that uses it, so it is destroyed after that guard.
  TPile pile;
  GardePosition gardeLignes(TableTriClasses, pile);
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  return EnsembleLignes(ListeDe(FicheListeClasses), NombreEnregistrements(TableTriClasses),
                        [](uint32_t r) {
                          // Goes from the row to its record number, then to the class, whose flag
                          // is read only if it was found. Both tables move, hence the two guards
                          // above.
                          AllerAEnregistrement(TableClasses, NumeroDeLaLigne(TableTriClasses, r));
                          return StatutTable == StatutTrouve && TableClasses->Extraite != 0;
                        },
                        Ensemble);
}

bool EnsembleLignesGroupesAImprimer(TypeTableauIndices& Ensemble) {
  if (TableGroupes == nullptr) {
    ViderEnsemble(Ensemble);
    return false;
  }
  // The rows come from TableTriGroupes, which is indexed directly and has no current position to
  // keep; only the groups' table needs a guard.
  GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
  return EnsembleLignes(FicheListeGroupes != nullptr ? FicheListeGroupes->ListeGroupes : nullptr,
                        static_cast<uint32_t>(TableTriGroupes.size()),
                        [](uint32_t r) {
                          // Rows count from 1 and the container from 0: row 1 is entry 0.
                          // EnsembleLignes passes only rows from 1 to the size given above, so the
                          // index stays in range.
                          AllerAEnregistrement(TableGroupes, TableTriGroupes[r - 1].Numero);
                          return StatutTable == StatutTrouve && TableGroupes->Extrait != 0;
                        },
                        Ensemble);
}

// Builds one row from the current record of TableMatieres; the caller must have moved to the
// subject first. If either table is null, no row is added.
void AjouterLigneMatiere(TypeLigneMatiere* Table) {
  if (Table == nullptr || TableMatieres == nullptr) return;
  GardePosition garde(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
  // A copy of the subject, so the values written below do not depend on the current record after
  // the name lookup.
  const TypeMatiere m = *TableMatieres;
  QString equivalence;
  NomMetaMatiereDeLaMatiere(equivalence);
  // Clears the whole row buffer before it is filled, so that fields not set below do not keep
  // values from an earlier row.
  std::memset(static_cast<void*>(Table), 0, sizeof(TypeLigneMatiere));
  Table->Genre = 1;
  Table->Matiere = NumeroEnregistrement(TableMatieres);
  Table->Code = m.Code;
  Table->Libelle = m.Libelle;
  Table->MetaMatiere.Affecter(equivalence);
  // Comes last: the row is added from the buffer filled above.
  AjouterEnregistrement(Table);
}
