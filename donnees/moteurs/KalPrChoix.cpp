/*
 * Counts the documents a print request gives for a choice, and builds the sets of records or
 * screen rows that a print run goes through. The count branches on the tab, the list and the
 * choice, and rests on helpers that walk a table or its selected records. These share the tables'
 * current records: a walk moves the table, StatutTable tells whether the move succeeded, and
 * per-record counts read the record then current. Position guards around the walks give callers
 * their position back. The sets hold positions in index 2 for records, and row numbers for lists
 * on screen.
 */
#include "KalPrChoix.h"

#include "KalClasse.h"
#include "KalDonneesProfesseur.h"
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

// ReinitialiserChoixDocuments resets the choice and the copies but leaves AvecServicesSansNote,
// which keeps its value across a reset.
uint8_t ChoixDocuments = ChoixSelection;
int32_t NombreCopies = 1;
uint8_t AvecServicesSansNote = 1;

void ReinitialiserChoixDocuments() {
  ChoixDocuments = ChoixSelection;
  NombreCopies = 1;
}

namespace {

// The values are compared with Demande.Liste and also index LignesListes and LignesChoisies, so
// they cannot be renumbered here alone.
enum : uint8_t { ListeMatieres = 1, ListeProfesseurs = 2, ListeClasses = 3, ListeGroupes = 4, ListeEleves = 5 };

// A table's records less its reserved first one.
template <class T>
uint32_t SansLePremier(T* Table) {
  // The test keeps the unsigned subtraction from wrapping on an empty table: 12 records give 11,
  // and both 1 and 0 give 0.
  const uint32_t n = NombreEntite(Table);
  return n > 0 ? n - 1 : 0;
}

// The students of today of the selected classes (Tous: of every class after the reserved one
// that the request may print).
uint32_t ElevesDesClasses(const TDemandeImpression& Demande, const TypeTableauIndices& s, bool Tous) {
  // For all classes, s is not read, and the reserved class and those not printable are left out; a
  // selection has no such filter. The count is made on the current class and added up, so classes
  // of 24 and 27 students give 51.
  if (TableClasses == nullptr) return 0;
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  uint32_t n = 0;
  if (Tous) {
    for (PremierEnregistrement(TableClasses, 0); StatutTable > 0; EnregistrementSuivant(TableClasses, 0))
      if (NumeroEnregistrement(TableClasses) != 1 && ClasseImprimable(Demande, NumeroEnregistrement(TableClasses)))
        n += NombreElevesDeLaClasse();
    return n;
  }
  for (uint32_t i = 1; i <= s.Nombre; ++i) {
    // A number whose record is not found adds nothing; without the status test, the count could be
    // that of some other class.
    AllerAEnregistrement(TableClasses, s[i]);
    if (StatutTable == StatutTrouve) n += NombreElevesDeLaClasse();
  }
  return n;
}

// The students whose class field is one of the selected classes (or any class): the identity
// sheets print these, so they are the ones announced.
uint32_t ElevesParLeurClasse(const TDemandeImpression& Demande, const TypeTableauIndices& s, bool Tous) {
  if (TableEleves == nullptr) return 0;
  // Walking the students instead of the classes counts a student once at most, even if the
  // selection repeats a class. With classes 4 and 7 selected, a student of class 4 counts and one
  // of class 5 does not.
  std::set<uint32_t> classes;
  for (uint32_t i = 1; i <= s.Nombre; ++i) classes.insert(s[i]);
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  uint32_t n = 0;
  for (PremierEnregistrement(TableEleves, 0); StatutTable > 0; EnregistrementSuivant(TableEleves, 0)) {
    // For all classes, 0 and the reserved class 1 are left out; either way the class must also be
    // visible to the request.
    const uint32_t c = TableEleves->Annees[1].Classe;
    if ((Tous ? c != 0 && c != 1 : classes.count(c) != 0) && ClasseVisible(Demande, c)) ++n;
  }
  return n;
}

// The classes after the reserved one, or the students, that the request's screens show.
uint32_t ClassesVisibles(const TDemandeImpression& Demande) {
  // Without masking the record count is enough and no walk is made. With masking, the reserved
  // class is passed over and each other one is tested.
  if (!Demande.MasquerAutresClasses) return SansLePremier(TableClasses);
  if (TableClasses == nullptr) return 0;
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  uint32_t n = 0;
  for (PremierEnregistrement(TableClasses, 0); StatutTable > 0; EnregistrementSuivant(TableClasses, 0))
    if (NumeroEnregistrement(TableClasses) != 1 && ClasseVisible(Demande, NumeroEnregistrement(TableClasses))) ++n;
  return n;
}

uint32_t NombreElevesVisibles(const TDemandeImpression& Demande) {
  if (!Demande.MasquerAutresClasses) return NombreEntite(TableEleves);
  if (TableEleves == nullptr) return 0;
  // The visible students are worked out once, before the walk; ContientCourant then tests the
  // student the walk has made current. No student record is passed over as reserved, with or
  // without masking.
  const TElevesVus vus = ElevesVisibles(Demande);
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  uint32_t n = 0;
  for (PremierEnregistrement(TableEleves, 0); StatutTable > 0; EnregistrementSuivant(TableEleves, 0))
    if (vus.ContientCourant()) ++n;
  return n;
}

// The groups after the reserved one that the request's screens show (Extraits: those extracted).
uint32_t GroupesVisibles(const TDemandeImpression& Demande, bool Extraits) {
  // With masking, a group must pass each test: not the reserved one, visible and, with Extraits,
  // flagged as extracted. If 6 groups are visible and 2 of them extracted, the result is 6 or 2.
  if (!Demande.MasquerAutresClasses) return Extraits ? NombreGroupesExtraits() : SansLePremier(TableGroupes);
  if (TableGroupes == nullptr) return 0;
  GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
  uint32_t n = 0;
  for (PremierEnregistrement(TableGroupes, 0); StatutTable > 0; EnregistrementSuivant(TableGroupes, 0))
    if (NumeroEnregistrement(TableGroupes) != 1 && GroupeVisible(Demande, NumeroEnregistrement(TableGroupes)) &&
        (!Extraits || TableGroupes->Extrait != 0))
      ++n;
  return n;
}

uint32_t ElevesDesGroupes(const TDemandeImpression& Demande, const TypeTableauIndices& s, bool Tous) {
  // Adds up the students group by group with no check for students that groups share: 12 and 15
  // give 27. The masking flag is passed to the count of each group; for all groups, those not
  // visible are left out as well.
  if (TableGroupes == nullptr) return 0;
  GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
  uint32_t n = 0;
  if (Tous) {
    for (PremierEnregistrement(TableGroupes, 0); StatutTable > 0; EnregistrementSuivant(TableGroupes, 0))
      if (NumeroEnregistrement(TableGroupes) != 1 && GroupeVisible(Demande, NumeroEnregistrement(TableGroupes)))
        n += NombreElevesVusDuGroupe(Demande.MasquerAutresClasses);
    return n;
  }
  for (uint32_t i = 1; i <= s.Nombre; ++i) {
    AllerAEnregistrement(TableGroupes, s[i]);
    if (StatutTable == StatutTrouve) n += NombreElevesVusDuGroupe(Demande.MasquerAutresClasses);
  }
  return n;
}

// Records after the reserved first one that have at least one service.
template <class T>
uint32_t AvecServices(T* Table, void (*Empiler)(), void (*Depiler)(), uint32_t (*NombreServicesCourant)()) {
  // NombreServicesCourant takes no argument and counts for the record the walk has just made
  // current, so the function, the guard pair and the table passed must belong together.
  if (Table == nullptr || TableServices == nullptr) return 0;
  GardePosition garde(Empiler, Depiler);
  uint32_t n = 0;
  for (PremierEnregistrement(Table, 0); StatutTable > 0; EnregistrementSuivant(Table, 0))
    if (NumeroEnregistrement(Table) != 1 && NombreServicesCourant() > 0) ++n;
  return n;
}

// Gives NombreServicesDeLaClasse the form without arguments that AvecServices calls.
uint32_t ServicesDeLaClasse() { return NombreServicesDeLaClasse(false); }

// The classes after the reserved one that the request may print.
uint32_t ClassesImprimables(const TDemandeImpression& Demande) {
  // Applies the same two tests as ElevesDesClasses does for all classes, so a class left out here
  // adds no students there.
  if (TableClasses == nullptr) return 0;
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  uint32_t n = 0;
  for (PremierEnregistrement(TableClasses, 0); StatutTable > 0; EnregistrementSuivant(TableClasses, 0))
    if (NumeroEnregistrement(TableClasses) != 1 && ClasseImprimable(Demande, NumeroEnregistrement(TableClasses))) ++n;
  return n;
}

// The grade tables of the current teacher, group or class: one per distinct parent service of
// its services, or, without the services lacking assignments, one per service with an
// assignment in the selected periods.
bool NoterParent(void* Donnees) {
  // Called for one service at a time, with Donnees the vector of parents found so far. A parent of
  // 0 is passed over and one already noted is not added again, so parents 5, 5, 0 and 8 leave two
  // entries.
  auto& parents = *static_cast<std::vector<uint32_t>*>(Donnees);
  const uint32_t p = TableServices->Parent;
  if (p != 0 && std::find(parents.begin(), parents.end(), p) == parents.end()) parents.push_back(p);
  return false;
}

uint32_t TablesDeNotes(uint8_t Liste, uint8_t AvecSansNote) {
  // The caller must have made the teacher, group or class current. A teacher with five services
  // under two parents gets 2; with AvecSansNote at 0 the count comes from the services with
  // assignments, and the parents are not gathered. A list other than the three gives 0.
  if (TableServices == nullptr) return 0;
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  std::vector<uint32_t> parents;
  switch (Liste) {
    case ListeProfesseurs:
      if (AvecSansNote == 0) return NombreServicesAvecDevoirsDuProfesseur(true);
      ParcourirServicesDuProfesseur(NoterParent, &parents);
      break;
    case ListeGroupes:
      if (AvecSansNote == 0) return NombreServicesAvecDevoirsDuGroupe(true);
      ParcourirServicesDuGroupe(NoterParent, &parents);
      break;
    case ListeClasses:
      if (AvecSansNote == 0) return NombreServicesAvecDevoirsDeLaClasse(true);
      ParcourirServicesDeLaClasse(NoterParent, &parents, true);
      break;
    default:
      return 0;
  }
  return static_cast<uint32_t>(parents.size());
}

// The table of a list, with its position guard.
struct TableDeListe {
  // The two functions must be those of this table, else the guard would keep and put back the
  // position of another one.
  void* Table;
  void (*Empiler)();
  void (*Depiler)();
};
// Any other list gives three nulls, so callers test Table before they build a guard from the
// functions.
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
uint32_t TablesDeNotesDes(const TDemandeImpression& Demande, uint8_t Liste, bool Tous) {
  const TableDeListe t = TableDe(Liste);
  if (t.Table == nullptr) return 0;
  GardePosition garde(t.Empiler, t.Depiler);
  uint32_t n = 0;
  if (Tous) {
    for (PremierEnregistrement(t.Table, 0); StatutTable > 0; EnregistrementSuivant(t.Table, 0))
      if (NumeroEnregistrement(t.Table) != 1) n += TablesDeNotes(Liste, Demande.AvecServicesSansNote);
    return n;
  }
  // The selection holds record numbers. Each has to be made current before TablesDeNotes, which
  // reads the current record, and one not found is skipped.
  const TypeTableauIndices& s = Demande.Selection(Liste);
  for (uint32_t i = 1; i <= s.Nombre; ++i) {
    AllerAEnregistrement(t.Table, s[i]);
    if (StatutTable == StatutTrouve) n += TablesDeNotes(Liste, Demande.AvecServicesSansNote);
  }
  return n;
}

// The grade table of the service chosen in the service pick list; without the services lacking
// assignments, none when no selected group or class has a service with an assignment.
uint32_t TableDeNotesChoisie(const TDemandeImpression& Demande, uint8_t Liste) {
  // The answer is 0 or 1. Once a service is chosen, a teacher list gives 1 without further tests;
  // for groups and classes one selected record with a suitable service is enough, so the loop
  // stops at the first.
  if (Demande.ServiceChoisi == 0) return 0;
  if (Demande.AvecServicesSansNote != 0 || Liste == ListeProfesseurs) return 1;
  const TableDeListe t = TableDe(Liste);
  if (t.Table == nullptr) return 0;
  GardePosition garde(t.Empiler, t.Depiler);
  const TypeTableauIndices& s = Demande.Selection(Liste);
  for (uint32_t i = 1; i <= s.Nombre; ++i) {
    AllerAEnregistrement(t.Table, s[i]);
    if (StatutTable != StatutTrouve) continue;
    if ((Liste == ListeGroupes ? NombreServicesAvecDevoirsDuGroupe(true) : NombreServicesAvecDevoirsDeLaClasse(true)) > 0)
      return 1;
  }
  return 0;
}

// The three counts are worked out before the call, whatever the choice. Callers therefore put the
// costly walks behind a test of Choix and pass 0 in their place, a value this switch does not
// return for that choice.
uint32_t ParChoix(uint8_t Choix, uint32_t Selection, uint32_t Extraction, uint32_t Tout) {
  switch (Choix) {
    case ChoixSelection: return Selection;
    case ChoixExtraction: return Extraction;
    case ChoixTout: return Tout;
    default: return 0;
  }
}

}  // namespace

// The argument Choix is used in place of Demande.Choix, so a caller can ask for the count of each
// choice on one and the same request. An unknown tab or choice gives 0.
uint32_t NombreDocumentsAImprimer(const TDemandeImpression& Demande, uint8_t Choix) {
  const uint8_t liste = Demande.Liste;
  const auto Selectionnes = [&Demande](uint8_t Liste) { return Demande.Selection(Liste).Nombre; };
  // Used where a class or group list gives one document per student: the selection is then counted
  // in chosen student lines, not in classes or groups.
  const uint32_t NombreElevesChoisis = Demande.LignesElevesChoisies;
  const TypeTableauIndices& classes = Demande.Selection(ListeClasses);
  const TypeTableauIndices& groupes = Demande.Selection(ListeGroupes);
  switch (Demande.Onglet) {
    case OngletRessources:
      switch (liste) {
        case ListeMatieres:
          return ParChoix(Choix, Selectionnes(liste), Choix == 1 ? NombreMatieresExtraites() : 0,
                          Choix == 2 ? SansLePremier(TableMatieres) : 0);
        case ListeProfesseurs:
          return ParChoix(Choix, Selectionnes(liste), Choix == 1 ? CompterProfesseursExtraits() : 0,
                          Choix == 2 ? SansLePremier(TableProfesseurs) : 0);
        case ListeGroupes:
          // In view 2 the documents are students: extraction adds up those of the selected groups,
          // and all adds up those of the visible groups. In another view the groups themselves are
          // counted.
          if (Demande.VueGroupes == 2)
            return ParChoix(Choix, NombreElevesChoisis, Choix == 1 ? ElevesDesGroupes(Demande, groupes, false) : 0,
                            Choix == 2 ? ElevesDesGroupes(Demande, groupes, true) : 0);
          return ParChoix(Choix, Selectionnes(liste), Choix == 1 ? GroupesVisibles(Demande, true) : 0,
                          Choix == 2 ? GroupesVisibles(Demande, false) : 0);
        case ListeClasses:
          // Works as for the groups, but view 2 counts students by their class field, so the class
          // rosters play no part.
          if (Demande.VueClasses == 2)
            return ParChoix(Choix, NombreElevesChoisis, Choix == 1 ? ElevesParLeurClasse(Demande, classes, false) : 0,
                            Choix == 2 ? ElevesParLeurClasse(Demande, classes, true) : 0);
          return ParChoix(Choix, Selectionnes(liste), Choix == 1 ? NombreClassesExtraites() : 0,
                          Choix == 2 ? ClassesVisibles(Demande) : 0);
        case ListeEleves:
          // Extraction gives the same count as the selection; the visible students are worked out
          // for all alone.
          return ParChoix(Choix, Selectionnes(liste), Selectionnes(liste), Choix == 2 ? NombreElevesVisibles(Demande) : 0);
        default:
          return 0;
      }
    case OngletServices: {
      uint32_t tout = 0;
      // The walks run for all alone. Selection and extraction both return the number of selected
      // records, whether or not these have services.
      if (Choix == 2) {
        if (liste == ListeProfesseurs)
          tout = AvecServices(TableProfesseurs, EmpilerPositionProfesseurs, DepilerPositionProfesseurs,
                              NombreServicesDuProfesseur);
        else if (liste == ListeGroupes)
          tout = AvecServices(TableGroupes, EmpilerPositionGroupes, DepilerPositionGroupes, NombreServicesDuGroupe);
        else if (liste == ListeClasses)
          tout = AvecServices(TableClasses, EmpilerPositionClasses, DepilerPositionClasses, ServicesDeLaClasse);
      }
      if (liste == ListeProfesseurs || liste == ListeGroupes || liste == ListeClasses)
        return ParChoix(Choix, Selectionnes(liste), Selectionnes(liste), tout);
      return 0;
    }
    case OngletNotes:
      // Statements go by student and are counted from the classes, whichever list is named in the
      // request.
      if (Demande.ReleveNotes)
        return ParChoix(Choix, NombreElevesChoisis, Choix == 1 ? ElevesDesClasses(Demande, classes, false) : 0,
                        Choix == 2 ? ElevesDesClasses(Demande, classes, true) : 0);
      if (liste == ListeProfesseurs || liste == ListeGroupes || liste == ListeClasses)
        return ParChoix(Choix, Choix == 0 ? TableDeNotesChoisie(Demande, liste) : 0,
                        Choix == 1 ? TablesDeNotesDes(Demande, liste, false) : 0, Choix == 2 ? TablesDeNotesDes(Demande, liste, true) : 0);
      return 0;
    case OngletResultats:
      // The simulations print the classes of the class list, whichever list opened the dialog.
      if (liste != ListeEleves && liste != 0 && Demande.Simulations)
        return ParChoix(Choix, Selectionnes(ListeClasses), 0, Choix == 2 ? ClassesImprimables(Demande) : 0);
      // The count for all is a mere record count, so it is not put behind a test of Choix as the
      // walks are.
      if (liste == ListeProfesseurs)
        return ParChoix(Choix, Selectionnes(liste), Selectionnes(liste), SansLePremier(TableProfesseurs));
      // The unit changes with the choice: a selection makes one document however many classes it
      // holds, extraction counts the students of the selected classes, and all counts the visible
      // classes. Three selected classes of 25 students give 1 for the selection and 75 for
      // extraction.
      if (liste == ListeClasses)
        return ParChoix(Choix, Selectionnes(liste) > 0 ? 1 : 0, Choix == 1 ? ElevesDesClasses(Demande, classes, false) : 0,
                        Choix == 2 ? ClassesVisibles(Demande) : 0);
      // A table per group; the subjects print one table of the classes by subject.
      if (liste == ListeGroupes) return ParChoix(Choix, Selectionnes(liste), 0, Choix == 2 ? GroupesVisibles(Demande, false) : 0);
      // One table at most, so the number of selected subjects does not matter; for all, it exists
      // as soon as one class is visible. Extraction gives 0.
      if (liste == ListeMatieres)
        return ParChoix(Choix, Selectionnes(liste) > 0 ? 1 : 0, 0, Choix == 2 && ClassesVisibles(Demande) > 0 ? 1 : 0);
      return 0;
    case OngletBulletins:
      // A list of 0 is handled as the class list.
      if (liste == 0 || liste == ListeClasses)
        return ParChoix(Choix, NombreElevesChoisis, Choix == 1 ? ElevesDesClasses(Demande, classes, false) : 0,
                        Choix == 2 ? ElevesDesClasses(Demande, classes, true) : 0);
      // For all, each student record counts and none is taken off as reserved.
      if (liste == ListeEleves)
        return ParChoix(Choix, Selectionnes(liste), Selectionnes(liste), NombreEntite(TableEleves));
      return 0;
    default:
      return 0;
  }
}

// The first subject is reserved: 0 or 1 records mean there is none to use, 2 mean there is one.
bool AucuneMatiere() { return NombreEntite(TableMatieres) <= 1; }

namespace {

// Fills Ensemble with positions in index 2 and tells whether there are any. The set is emptied
// first, so it holds nothing old even when the table is null. EstExtrait is asked for
// ChoixExtraction alone; a choice other than selection and extraction takes each record after the
// first.
template <class T, class Extrait>
bool EnsembleAImprimer(const TDemandeImpression& Demande, T* Table, uint8_t Liste, void (*Empiler)(), void (*Depiler)(),
                       Extrait EstExtrait, TypeTableauIndices& Ensemble) {
  ViderEnsemble(Ensemble);
  if (Table == nullptr) return false;
  GardePosition garde(Empiler, Depiler);
  if (Demande.Choix == ChoixSelection) {
    // Selected numbers come in their own order, so their positions need not rise: records 4 and 9
    // may sit at 8 and 3. That is why they go through AjouterElement, while the walk below meets
    // rising positions and can add at the end.
    const TypeTableauIndices& s = Demande.Selection(Liste);
    for (uint32_t i = 1; i <= s.Nombre; ++i) {
      AllerAEnregistrement(Table, s[i]);
      if (StatutTable == StatutTrouve) AjouterElement(PositionDansIndex(Table, 2), Ensemble);
    }
  } else {
    // On an empty table the status is not positive, so neither the skip nor the loop does
    // anything.
    PremierEnregistrement(Table, 2);
    // The first record of the index is the reserved one.
    if (StatutTable > 0) EnregistrementSuivant(Table, 2);
    for (; StatutTable > 0; EnregistrementSuivant(Table, 2))
      if (Demande.Choix != ChoixExtraction || EstExtrait(*Table))
        AjouterElementEnFin(PositionDansIndex(Table, 2), Ensemble);
  }
  return Ensemble.Nombre > 0;
}

}  // namespace

// Extraction goes by the flag in the teacher's own record, not by the list's selection, which is
// read for ChoixSelection alone.
bool EnsembleProfesseursAImprimer(const TDemandeImpression& Demande, TypeTableauIndices& Ensemble) {
  return EnsembleAImprimer(Demande, TableProfesseurs, ListeProfesseurs, EmpilerPositionProfesseurs, DepilerPositionProfesseurs,
                           [](const TypeProfesseur& p) { return p.Extrait != 0; }, Ensemble);
}

bool EnsembleClassesAImprimer(const TDemandeImpression& Demande, TypeTableauIndices& Ensemble) {
  return EnsembleAImprimer(Demande, TableClasses, ListeClasses, EmpilerPositionClasses, DepilerPositionClasses,
                           [](const TypeClasse& c) { return c.Extraite != 0; }, Ensemble);
}

bool EnsembleGroupesAImprimer(const TDemandeImpression& Demande, TypeTableauIndices& Ensemble) {
  return EnsembleAImprimer(Demande, TableGroupes, ListeGroupes, EmpilerPositionGroupes, DepilerPositionGroupes,
                           [](const TypeGroupe& g) { return g.Extrait != 0; }, Ensemble);
}

namespace {

// The rows 1..Nombre of a list on screen: its selected rows, or those Garder keeps, in ascending order.
template <class Garder>
bool EnsembleLignes(const TDemandeImpression& Demande, uint8_t Liste, Garder Garde, TypeTableauIndices& Ensemble) {
  // The set receives row numbers, which count from 1, while Garde receives the record number held
  // in that row, hence the r - 1 into LignesListes.
  ViderEnsemble(Ensemble);
  const auto Nombre = static_cast<uint32_t>(Demande.LignesListes[Liste].size());
  if (Nombre == 0) return false;
  if (Demande.Choix == ChoixSelection) {
    // Rows beyond the list are dropped: with 3 rows, a selection of 2 and 5 keeps 2.
    const TypeTableauIndices& s = Demande.LignesChoisies[Liste];
    for (uint32_t i = 1; i <= s.Nombre; ++i)
      if (s[i] >= 1 && s[i] <= Nombre) AjouterElement(s[i], Ensemble);
  } else {
    for (uint32_t r = 1; r <= Nombre; ++r)
      if (Demande.Choix != ChoixExtraction || Garde(Demande.LignesListes[Liste][r - 1])) AjouterElement(r, Ensemble);
  }
  return Ensemble.Nombre > 0;
}

// Accepts any row, so for subjects and students an extraction gives the same set as all.
bool ToutesLesLignes(uint32_t) { return true; }

}  // namespace

bool EnsembleLignesMatieresAImprimer(const TDemandeImpression& Demande, TypeTableauIndices& Ensemble) {
  return EnsembleLignes(Demande, ListeMatieres, ToutesLesLignes, Ensemble);
}

bool EnsembleLignesElevesAImprimer(const TDemandeImpression& Demande, TypeTableauIndices& Ensemble) {
  return EnsembleLignes(Demande, ListeEleves, ToutesLesLignes, Ensemble);
}

bool EnsembleLignesClassesAImprimer(const TDemandeImpression& Demande, TypeTableauIndices& Ensemble) {
  // The null test comes before the guard and the filter, which both use the table. The set is
  // emptied here because EnsembleLignes, which would do it, is not reached.
  if (TableClasses == nullptr) {
    ViderEnsemble(Ensemble);
    return false;
  }
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  return EnsembleLignes(Demande, ListeClasses,
                        [](uint32_t n) {
                          // Moves the class table for each row tested, hence the guard around the
                          // whole call.
                          AllerAEnregistrement(TableClasses, n);
                          return StatutTable == StatutTrouve && TableClasses->Extraite != 0;
                        },
                        Ensemble);
}

bool EnsembleLignesGroupesAImprimer(const TDemandeImpression& Demande, TypeTableauIndices& Ensemble) {
  if (TableGroupes == nullptr) {
    ViderEnsemble(Ensemble);
    return false;
  }
  GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
  return EnsembleLignes(Demande, ListeGroupes,
                        [](uint32_t n) {
                          // A row whose group is not found is left out, just like one that is not
                          // extracted.
                          AllerAEnregistrement(TableGroupes, n);
                          return StatutTable == StatutTrouve && TableGroupes->Extrait != 0;
                        },
                        Ensemble);
}

// Adds a row for the current subject. The subject is copied and its equivalence name looked up
// before Table is touched, under a guard for the table of that lookup.
void AjouterLigneMatiere(TypeLigneMatiere* Table) {
  if (Table == nullptr || TableMatieres == nullptr) return;
  GardePosition garde(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
  const TypeMatiere m = *TableMatieres;
  QString equivalence;
  NomMetaMatiereDeLaMatiere(equivalence);
  // Clears the whole record so that fields not set below are zero instead of left over from an
  // earlier row. It has to stay before the assignments.
  std::memset(static_cast<void*>(Table), 0, sizeof(TypeLigneMatiere));
  Table->Genre = 1;
  Table->Matiere = NumeroEnregistrement(TableMatieres);
  Table->Code = m.Code;
  Table->Libelle = m.Libelle;
  Table->MetaMatiere.Affecter(equivalence);
  // Stores the row, so it comes after the last field is set.
  AjouterEnregistrement(Table);
}
