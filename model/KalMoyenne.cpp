/*
 * Computes averages from the loaded tables, for one student in one service and from there for
 * subjects, classes, groups and levels, each as a Brute, a Nette and an Ecartis value.
 * CalculerEleveService does the basic work: it lists the services, keeps the assignments the
 * period selection accepts, adds the student's grades to rows and merges the rows. Wider averages
 * feed its results into fresh accumulators. The helpers talk through the current record of global
 * tables and through StatutTable, so a status must be tested before the next move. The public
 * functions check the tables and save the positions before they compute.
 */
#include "KalMoyenne.h"

#include "KalClasse.h"
#include "KalCoefficientGeneral.h"
#include "KalDevoir.h"
#include "KalEcartis.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalNiveau.h"
#include "KalNoteDEleve.h"
#include "KalPeriode.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationDevoirService.h"
#include "KalRelationEleveService.h"
#include "KalRelationGroupeEleve.h"
#include "KalRelationPeriodeService.h"
#include "KalRelationProfMetaMatiere.h"
#include "KalService.h"

#include "Dates.h"
#include "TableInd.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Creating a table means emptying it, so one that was already filled can be passed again.
void CreerTableMoyennes(TableMoyennes& Table) { LibererTableMoyennes(Table); }

void LibererTableMoyennes(TableMoyennes& Table) {
  // The accumulators are released while the rows still exist; after clear() nothing would reach
  // them.
  for (LigneMoyenne& l : Table.Lignes) {
    LibererAccumulateur(l.Notes);
    LibererAccumulateur(l.NotesEcartis);
  }
  Table.Lignes.clear();
}

namespace {

// The saved positions of every table the engine moves, restored when it returns.
// The members are pushed in this order and popped in the reverse one.
struct PositionsSauvees {
  // Only tables moved all through the computation are listed. The relation tables for memberships,
  // assignment links and bonuses are guarded inside the helpers that walk them.
  GardePosition Services{EmpilerPositionServices, DepilerPositionServices};
  GardePosition Devoirs{EmpilerPositionDevoirs, DepilerPositionDevoirs};
  GardePosition NotesDEleve{EmpilerPositionNotesDEleve, DepilerPositionNotesDEleve};
  GardePosition Eleves{EmpilerPositionEleves, DepilerPositionEleves};
  GardePosition Classes{EmpilerPositionClasses, DepilerPositionClasses};
  GardePosition RelationsPeriodeService{EmpilerPositionRelationsPeriodeService, DepilerPositionRelationsPeriodeService};
  GardePosition CoefficientsGeneraux{EmpilerPositionCoefficientsGeneraux, DepilerPositionCoefficientsGeneraux};
};

// The three accumulators of a mean over students, classes or services.
struct TroisAccumulateurs {
  AccumulateurLocal B, N, E;
  void Ajouter(ValeurNote Brute, ValeurNote Nette, ValeurNote Ecartis, int16_t Coefficient, bool Optionnelle) {
    AjouterNoteAccumulateur(Brute, Coefficient, Optionnelle, B.Acc);
    AjouterNoteAccumulateur(Nette, Coefficient, Optionnelle, N.Acc);
    // When the display is off, E stays empty and Moyennes leaves the caller's Ecartis as it was.
    if (AffichageEcartis != 0) AjouterNoteAccumulateur(Ecartis, Coefficient, Optionnelle, E.Acc);
  }
  // Plain means, no rounding.
  void Moyennes(ValeurNote& Brute, ValeurNote& Nette, ValeurNote& Ecartis) const {
    Brute = MoyenneAccumulateur(B.Acc, false, CoefficientUn, CoefficientUn, ArrondiAucun);
    Nette = MoyenneAccumulateur(N.Acc, false, CoefficientUn, CoefficientUn, ArrondiAucun);
    if (AffichageEcartis != 0) Ecartis = MoyenneAccumulateur(E.Acc, false, CoefficientUn, CoefficientUn, ArrondiAucun);
  }
};

// Gives the "not concerned" answer. Ecartis is written only when its display is on, so a caller
// cannot count on it otherwise.
void NonConcerne(ValeurNote& Brute, ValeurNote& Nette, ValeurNote& Ecartis) {
  Brute = NoteNonConcernee;
  Nette = NoteNonConcernee;
  if (AffichageEcartis != 0) Ecartis = NoteNonConcernee;
}

// ---- Who is where ----

// The student's current class is the class of his running membership: that is where he is today.
bool DansClasseAujourdhui(uint32_t Eleve, uint32_t Classe) {
  // Moves TableEleves and does not restore it; the caller holds the guard.
  AllerAEnregistrement(TableEleves, Eleve);
  // Class 0 is refused, or a student without a class would match a service without one.
  return StatutTable == StatutTrouve && Classe != 0 && TableEleves->Annees[1].Classe == Classe;
}

// Returning true ends the walk and tells ClasseDuJour that a class was noted.
bool NoterClasse(void* Donnees) {
  *static_cast<uint32_t*>(Donnees) = NumeroEnregistrement(TableClasses);
  return true;
}

// The student's class today by his memberships; his record's current class when he has none.
uint32_t ClasseDuJour(uint32_t Eleve) {
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  AllerAEnregistrement(TableEleves, Eleve);
  uint32_t classe = 0;
  if (StatutTable == StatutTrouve) {
    // Read once and used for both bounds, so the walk is asked about a single instant.
    const TypeDate maintenant = Maintenant();
    if (!ParcourirClassesDeLEleve(NoterClasse, &classe, maintenant, maintenant)) classe = TableEleves->Annees[1].Classe;
  }
  // Stays 0 when the student's record cannot be reached.
  return classe;
}

// Whether the student follows the service today, by his memberships (as its students are listed).
bool SuitService(uint32_t Eleve, uint32_t Service) {
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  AllerAEnregistrement(TableEleves, Eleve);
  // EleveSuitService works on the current student, so it is asked only once the move to his record
  // has succeeded.
  const bool suit = StatutTable == StatutTrouve && EleveSuitService(Service, Maintenant());
  return suit;
}

// The students of a class whose membership ends on or after Debut, up to the whole run of the
// first end date at or after Fin, in (end, student) order.
std::vector<uint32_t> ElevesDeLaClasse(uint32_t Classe, TypeDate Debut, TypeDate Fin) {
  std::vector<std::pair<TypeDate, uint32_t>> appartenances;
  if (TableRelationsClasseEleve != nullptr && Classe != 0) {
    GardePosition garde(EmpilerPositionRelationsClasseEleve, DepilerPositionRelationsClasseEleve);
    for (PremierEnregistrement(TableRelationsClasseEleve, 1); StatutTable > 0;
         EnregistrementSuivant(TableRelationsClasseEleve, 1)) {
      const TypeRelationClasseEleve& r = *TableRelationsClasseEleve;
      const TypeDate fin = r.Fin;
      if (r.Classe == Classe && fin >= Debut) appartenances.emplace_back(fin, uint32_t{r.Eleve});
    }
  }
  // Pairs compare by end date first, then by student, which forms the runs of equal dates that the
  // next loop relies on.
  std::sort(appartenances.begin(), appartenances.end());
  std::vector<uint32_t> eleves;
  TypeDate gardee = 0;
  for (const auto& [fin, eleve] : appartenances) {
    if (fin != gardee) {
      // Stops once a full run at or past Fin is taken. With Debut 100, Fin 200 and ends 90, 150,
      // 220, 220, 300, the first is dropped earlier, 150 and both 220 are kept, and 300 ends the
      // loop because 220 already reaches Fin.
      if (gardee >= Fin) break;
      gardee = fin;
    }
    eleves.push_back(eleve);
  }
  return eleves;
}

// Lists the group's members by walking its run in index 2. A missing table or group 0 gives an
// empty list, not an error.
std::vector<uint32_t> ElevesDuGroupe(uint32_t Groupe) {
  std::vector<uint32_t> eleves;
  if (TableRelationsGroupeEleve == nullptr || Groupe == 0) return eleves;
  GardePosition garde(EmpilerPositionRelationsGroupeEleve, DepilerPositionRelationsGroupeEleve);
  // The current record doubles as the search key. With all but the group cleared, the search
  // starts at the beginning of that group's run.
  std::memset(static_cast<void*>(TableRelationsGroupeEleve), 0, sizeof(TypeRelationGroupeEleve));
  TableRelationsGroupeEleve->Groupe = Groupe;
  ChercherCle(TableRelationsGroupeEleve, 2);
  // The search can stop on the next group when this one has no member, so the group is compared
  // before the first entry is taken.
  while (StatutTable > 0 && TableRelationsGroupeEleve->Groupe == Groupe) {
    eleves.push_back(TableRelationsGroupeEleve->Eleve);
    EnregistrementSuivant(TableRelationsGroupeEleve, 2);
  }
  return eleves;
}

// The students of the current service: its class today, its group, or the group's members
// whose current class is the part's class.
std::vector<uint32_t> ElevesDuService() {
  // A copy, so that the group and class stay fixed whatever the helpers move.
  const TypeService s = *TableServices;
  if (s.Groupe == 0) {
    const TypeDate aujourdhui = Maintenant();
    return ElevesDeLaClasse(s.Classe, aujourdhui, aujourdhui);
  }
  std::vector<uint32_t> eleves = ElevesDuGroupe(s.Groupe);
  if (s.Classe != 0) {
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    // The test moves TableEleves for every member, hence the guard just above.
    std::erase_if(eleves, [&](uint32_t e) { return !DansClasseAujourdhui(e, s.Classe); });
  }
  return eleves;
}

// Sorting must come first, since unique removes only neighbours that are equal: 5, 2, 5 becomes 2,
// 5. A student reached twice then counts once in a mean.
std::vector<uint32_t> Trier(std::vector<uint32_t> v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

// ---- One student in one service ----

bool AjouterServiceCourant(void* Donnees) {
  // Donnees must be a TypeTableauIndices. The callback returns false so that the walk goes on to
  // the next service.
  AjouterElement(NumeroEnregistrement(TableServices), *static_cast<TypeTableauIndices*>(Donnees));
  return false;
}

// Takes the attached service itself, then its sub-services, which are found from the service that
// is current at this point.
bool AjouterRattacheEtSousServices(void* Donnees) {
  AjouterServiceCourant(Donnees);
  ParcourirSousServices(AjouterServiceCourant, Donnees);
  return false;
}

// The acceptance of each period by the selection, asked once per computation: in the modes
// that look only at the period record (0 to 2) it is the same for every assignment.
class PeriodesAcceptees {
 public:
  bool Accepte(uint32_t Periode) {
    // The answers are kept only where they depend on nothing but the period, and for numbers that
    // fit the array. Other cases ask again each time.
    if (ModeSelectionPeriode > 2 || Periode >= Taille) return PeriodeAccepteeParNumero(Periode);
    // 0 means not asked yet, 1 accepted, 2 refused. A plain boolean could not tell a refusal from
    // a question never put.
    if (Etat[Periode] == 0) Etat[Periode] = PeriodeAccepteeParNumero(Periode) ? 1 : 2;
    return Etat[Periode] == 1;
  }

 private:
  static constexpr uint32_t Taille = 32;
  uint8_t Etat[Taille] = {};
};

// The student's grades met in assignment order: after one search on the student's index,
// the next assignments' grades lie a few steps further on; a step back or a long gap
// searches again. The grade found is the current one.
class CurseurNotes {
 public:
  explicit CurseurNotes(uint32_t Eleve) : Eleve(Eleve) {}

  bool Chercher(uint32_t Devoir) {
    // Position 0 means no search has landed yet. An assignment below the last one asked would lie
    // behind the cursor, so it needs a new search.
    if (Position != 0 && Devoir >= Dernier) {
      // Other code may have moved the table between two calls, so the cursor returns to its own
      // place first.
      AllerAPosition(TableNotesDEleve, 2, Position);
      for (int pas = 0; pas < PasMax && StatutTable > 0 && TableNotesDEleve->Eleve == Eleve; ++pas) {
        // The walk stops at the first grade at or past the assignment. If the cursor asked for 10
        // and stands on 12, asking for 11 stops there and answers false, and asking for 12 then
        // finds the grade without a search.
        if (TableNotesDEleve->Devoir >= Devoir) {
          // Kept on a miss as well, because the grade stopped on may serve the next request.
          Position = PositionDansIndex(TableNotesDEleve, 2);
          Dernier = Devoir;
          return TableNotesDEleve->Devoir == Devoir;
        }
        EnregistrementSuivant(TableNotesDEleve, 2);
      }
    }
    // Reached when there is no usable position, when the student's entries run out or after eight
    // steps. The cleared record is then the search key.
    ViderNoteDEleve(*TableNotesDEleve);
    TableNotesDEleve->Eleve = Eleve;
    TableNotesDEleve->Devoir = Devoir;
    Position = ChercherCle(TableNotesDEleve, 2);
    Dernier = Devoir;
    // The search may land on a neighbouring entry, so both student and assignment are checked.
    return StatutTable > 0 && TableNotesDEleve->Eleve == Eleve && TableNotesDEleve->Devoir == Devoir;
  }

 private:
  static constexpr int PasMax = 8;
  uint32_t Eleve;
  uint32_t Position = 0;  // in index 2, where the last search or step stopped
  uint32_t Dernier = 0;   // the assignment last asked for
};

// What the assignment walks hand to their callbacks. The pointers are borrowed from the running
// CalculerEleveService; the period answers and the grade cursor are shared by all its services,
// while the row changes with each.
struct DonneesLigne {
  LigneMoyenne* Ligne;
  uint32_t Eleve;
  uint32_t Classe;
  PeriodesAcceptees* Periodes;
  CurseurNotes* Notes;
};

// The assignment has no link but the current one (the walk's own link).
bool LienUnique(uint32_t Devoir, uint32_t Lien) {
  ViderRelationDevoirService(*TableRelationsDevoirService);
  TableRelationsDevoirService->Devoir = Devoir;
  ChercherCle(TableRelationsDevoirService, 2);
  // If the assignment's first link in index 2 is not the walk's own, there are at least two.
  bool unique = StatutTable > 0 && NumeroEnregistrement(TableRelationsDevoirService) == Lien;
  if (unique) {
    EnregistrementSuivant(TableRelationsDevoirService, 2);
    // The end of the index, or another assignment, proves that nothing follows the single link.
    unique = StatutTable <= 0 || TableRelationsDevoirService->Devoir != Devoir;
  }
  // Puts the walk's link back as the current one, which the caller still needs.
  AllerAEnregistrement(TableRelationsDevoirService, Lien);
  return unique;
}

// The assignment lies in the selection for the student's class: the walk's link, a link of
// the student's class, is tried first; the assignment's other links only when it has some.
bool DevoirRetenu(DonneesLigne& d) {
  // Noted before LienUnique searches the same table.
  const uint32_t lien = NumeroEnregistrement(TableRelationsDevoirService);
  // During the walk the link's service is current.
  const bool memeClasse = TableServices->Supprime == 0 && (d.Classe == 0 || TableServices->Classe == d.Classe);
  // Most direct answer: the link at hand belongs to the student's class, or no class is known, and
  // its period is accepted.
  if (memeClasse && d.Periodes->Accepte(TableRelationsDevoirService->Periode)) return true;
  // With one link there is nothing left to try. With links for classes 3 and 4, a walk standing on
  // class 3 and a student of class 4, the full test below decides.
  if (LienUnique(NumeroEnregistrement(TableDevoirs), lien)) return false;
  return DevoirDansPeriodeSelectionnee(d.Classe);
}

// The current assignment, retained, joins the row with the student's grade in it.
void AjouterNoteDuDevoir(DonneesLigne& d) {
  // Without a grade record the assignment adds nothing to the row, not even a zero.
  if (!d.Notes->Chercher(NumeroEnregistrement(TableDevoirs))) return;
  const ValeurNote note = TableNotesDEleve->Note;
  int16_t coefficient = static_cast<int16_t>(TableDevoirs->Coefficient);
  // Rows averaged by sub-subject fold the service's coefficient into that of each grade.
  if (d.Ligne->ParSousMatiere != 0)
    coefficient = static_cast<int16_t>(MultiplierValeurs(static_cast<uint16_t>(coefficient),
                                                         static_cast<uint16_t>(d.Ligne->Coefficient)));
  const bool optionnel = TableDevoirs->Optionnel != 0;
  AjouterNoteAccumulateur(note, coefficient, optionnel, d.Ligne->Notes);
  // The same coefficient and optional flag are used, so the two accumulators differ only in the
  // grade itself.
  if (AffichageEcartis != 0) AjouterNoteAccumulateur(NoteEcartis(note), coefficient, optionnel, d.Ligne->NotesEcartis);
}

// Adapter for ParcourirDevoirsDuService; false keeps the walk going through all the assignments.
bool AccumulerDevoir(void* Donnees) {
  auto& d = *static_cast<DonneesLigne*>(Donnees);
  if (DevoirRetenu(d)) AjouterNoteDuDevoir(d);
  return false;
}

// A link's numbers copied out of the table, so that the table may move while the list is
// processed.
struct LienLu {
  uint32_t Lien, Devoir, Periode;
};

// The assignments of a class-level record (the current service), in the order of its links:
// the same assignments as the assignments walk without sub-services, read from the links
// themselves so that an assignment outside the selection costs no move. An assignment has
// one link per class, so when the record is of the student's class its link decides.
void AccumulerDevoirsDuServiceDeClasse(DonneesLigne& d, std::vector<LienLu>& liens) {
  const uint32_t service = NumeroEnregistrement(TableServices);
  const TypeService s = *TableServices;
  // The vector comes from the reusable storage: its old entries go, its capacity stays.
  liens.clear();
  GardePosition garde(EmpilerPositionRelationsDevoirService, DepilerPositionRelationsDevoirService);
  ViderRelationDevoirService(*TableRelationsDevoirService);
  TableRelationsDevoirService->Service = service;
  ChercherCle(TableRelationsDevoirService, 3);
  // All links are gathered before any is used, because judging an assignment moves this very table
  // and would lose the place in index 3.
  while (StatutTable > 0 && TableRelationsDevoirService->Service == service) {
    liens.push_back({NumeroEnregistrement(TableRelationsDevoirService), TableRelationsDevoirService->Devoir,
                     TableRelationsDevoirService->Periode});
    EnregistrementSuivant(TableRelationsDevoirService, 3);
  }
  // For a deleted service, or one of another class, its own link cannot settle the matter, so the
  // shortcut below is not taken.
  const bool saClasse = s.Supprime == 0 && s.Classe == d.Classe;
  const bool parPeriode = ModeSelectionPeriode <= 2;
  for (const LienLu& l : liens) {
    // Refused from the copied period alone, without moving to the assignment. Beyond mode 2 more
    // than the period counts, so the full test runs.
    if (parPeriode && saClasse && !d.Periodes->Accepte(l.Periode)) continue;
    AllerAEnregistrement(TableDevoirs, l.Devoir);
    if (StatutTable != StatutTrouve || TableDevoirs->Supprime != 0) continue;
    // DevoirRetenu reads the current link and the current assignment, so both tables must be in
    // place before the call.
    AllerAEnregistrement(TableRelationsDevoirService, l.Lien);
    if (DevoirRetenu(d)) AjouterNoteDuDevoir(d);
  }
}

// The subject the current service counts under: its own, its sub-subject's, or that of the
// service it is attached to.
uint32_t MatiereDeLigne(const TypeService& s) {
  // For a sub-service without an attachment, the parent's is used. If service 12 has parent 8 and
  // 8 is attached to 5, the result is the subject of 5.
  uint32_t cible = s.Rattachement;
  if (cible == 0 && s.EstService == 0 && s.Parent != 0) {
    AllerAEnregistrement(TableServices, s.Parent);
    if (StatutTable == StatutTrouve) cible = TableServices->Rattachement;
  }
  if (cible != 0) {
    AllerAEnregistrement(TableServices, cible);
    if (StatutTable == StatutTrouve) return TableServices->Matiere;
  }
  // 0 tells the caller to keep the subject it already has. TableServices may have been moved on
  // the way.
  return 0;
}

// The current period's link of a service, read once for the computation.
struct LienPeriodeLu {
  bool Trouve = false;
  uint32_t Numero = 0;
  TypeRelationPeriodeService Lien{};
};

// The link is copied, so it stays usable after the relation table has moved on.
LienPeriodeLu LireLienPeriodeCourante(uint32_t Service) {
  LienPeriodeLu l;
  // When no link is found the defaults remain, and callers must test Trouve before they read the
  // rest.
  if (ChercherLienPeriodeCouranteService(Service)) {
    l.Trouve = true;
    l.Numero = NumeroEnregistrement(TableRelationsPeriodeService);
    l.Lien = *TableRelationsPeriodeService;
  }
  return l;
}

// The student's bonus or malus in the service for the current period, from its link.
int16_t BonusMalusDuLien(const LienPeriodeLu& Lien, uint32_t Eleve) {
  // The link's own BonusMalus field is tested first, which spares the search when it is zero.
  if (PeriodeCourante == 0 || TableRelationsEleveService == nullptr || !Lien.Trouve || Lien.Lien.BonusMalus == 0)
    return 0;
  GardePosition garde(EmpilerPositionRelationsEleveService, DepilerPositionRelationsEleveService);
  ViderRelationEleveService(*TableRelationsEleveService);
  TableRelationsEleveService->Eleve = Eleve;
  TableRelationsEleveService->Lien = Lien.Numero;
  ChercherCle(TableRelationsEleveService, 2);
  // Only an exact match counts; a neighbouring entry would bring in another student's value.
  return StatutTable == StatutTrouve ? TableRelationsEleveService->Note : int16_t{0};
}

// An accumulator made empty again, its storage kept.
void Recommencer(AccumulateurNotes& Acc) {
  // Capacity 0 means the accumulator never had storage, so it needs a full initialisation.
  if (Acc.Capacite == 0) {
    InitialiserAccumulateur(Acc);
    return;
  }
  // Resetting the counters is enough to empty it; the old contents are overwritten as new grades
  // arrive.
  Acc.NombreNormales = 0;
  Acc.NombreOptionnelles = 0;
  Acc.Longueur = 0;
}

// The working storage of one student's computation, kept between computations so that an
// average allocates nothing once warm; a computation inside another takes its own.
struct Brouillon {
  TypeTableauIndices Services;
  TableMoyennes Table;
  // The vector may hold more rows than are in use. After a computation with three rows, one that
  // needs two leaves a stale third, so loops must stop at Lignes and not at size().
  std::size_t Lignes = 0;  // rows of Table in use
  AccumulateurNotes B, N, E;
  std::vector<LienLu> Liens;

  ~Brouillon() {
    LibererTableMoyennes(Table);
    LibererEnsemble(Services);
  }
};

// Borrows a Brouillon for the length of a scope and gives it back at the end. A nested computation
// finds the lender's object gone from the reserve and takes or makes another, so two never share
// one.
class BrouillonPrete {
 public:
  BrouillonPrete() {
    auto& r = Reserve();
    if (r.empty()) {
      B = std::make_unique<Brouillon>();
      InitialiserEnsemble(B->Services);
    } else {
      B = std::move(r.back());
      r.pop_back();
    }
    // Reset when taken, not when returned, so whatever the last user left has no effect.
    B->Lignes = 0;
    ViderEnsemble(B->Services);
  }
  // Hands the storage back with its capacity intact, also when the computation leaves early or by
  // an exception.
  ~BrouillonPrete() { Reserve().push_back(std::move(B)); }
  BrouillonPrete(const BrouillonPrete&) = delete;
  BrouillonPrete& operator=(const BrouillonPrete&) = delete;
  Brouillon& operator*() const { return *B; }

 private:
  static std::vector<std::unique_ptr<Brouillon>>& Reserve() {
    // A function-local static, created at the first use and shared by all later computations.
    static std::vector<std::unique_ptr<Brouillon>> r;
    return r;
  }
  std::unique_ptr<Brouillon> B;
};

// The row of the service in the computation's rows, made when missing. Lien: the main
// service's link, already read, when Service is the main service.
LigneMoyenne& LigneDuService(Brouillon& Table, uint32_t Service, const LienPeriodeLu* Lien) {
  AllerAEnregistrement(TableServices, Service);
  // A copy, because finding the subject can move TableServices.
  const TypeService s = *TableServices;
  uint32_t matiere = s.EstService != 0 ? s.Matiere : MatiereDuService();
  // For a sub-service its own subject becomes the sub-subject, while the row's subject comes from
  // MatiereDuService or the attachment.
  const uint32_t sousMatiere = s.EstService != 0 ? 0 : s.Matiere;
  if (s.Rattachement != 0 || s.EstService == 0) {
    if (uint32_t m = MatiereDeLigne(s); m != 0) matiere = m;
    // Returns to the service after MatiereDeLigne may have left it.
    AllerAEnregistrement(TableServices, Service);
  }
  for (std::size_t i = 0; i < Table.Lignes; ++i) {
    LigneMoyenne& l = Table.Table.Lignes[i];
    // Services with the same subject, sub-subject and group share one row, which keeps the
    // coefficient and weights of the first that made it.
    if (l.Matiere == matiere && l.SousMatiere == sousMatiere && l.Groupe == s.Groupe) return l;
  }
  // The vector grows only when every stored row is in use. Growing can move the rows, so a
  // reference returned earlier must not be kept across calls.
  if (Table.Lignes == Table.Table.Lignes.size()) Table.Table.Lignes.emplace_back();
  LigneMoyenne& l = Table.Table.Lignes[Table.Lignes++];
  l.Matiere = matiere;
  l.SousMatiere = sousMatiere;
  l.Groupe = s.Groupe;
  l.ParSousMatiere = MoyenneParSousMatiere != 0 ? 1 : 0;
  l.Coefficient = s.Coefficient;
  l.Nette = NoteSansResultat;
  l.Brute = NoteSansResultat;
  l.Ecartis = NoteSansResultat;
  // The record's settings for the current period (256 each without them).
  const LienPeriodeLu lu = Lien != nullptr ? *Lien : LireLienPeriodeCourante(Service);
  if (lu.Trouve) {
    l.PoidsPlusHaute = lu.Lien.PoidsPlusHaute;
    l.PoidsPlusBasse = lu.Lien.PoidsPlusBasse;
  } else {
    l.PoidsPlusHaute = CoefficientUn;
    l.PoidsPlusBasse = CoefficientUn;
  }
  l.Arrondi = 0;
  // A reused row still holds an earlier computation's grades, so it has to be emptied before
  // anything is added.
  Recommencer(l.Notes);
  if (AffichageEcartis != 0) Recommencer(l.NotesEcartis);
  return l;
}

// The current student in a service; the positions are the caller's to restore.
void CalculerEleveService(uint32_t Service, uint32_t Professeur, bool AvecSousServices, bool AvecRattaches,
                          ValeurNote& Brute, ValeurNote& Nette, ValeurNote& Ecartis) {
  // Noted first, since the student is known only as the current record and the checks below move
  // tables.
  const uint32_t eleve = NumeroEnregistrement(TableEleves);
  // Also covers the case of no current student. On this exit the tables are not put back.
  if (eleve == 0 || !SuitService(eleve, Service)) {
    NonConcerne(Brute, Nette, Ecartis);
    return;
  }
  const uint32_t classe = ClasseDuJour(eleve);
  AllerAEnregistrement(TableServices, Service);
  const LienPeriodeLu lien = LireLienPeriodeCourante(Service);
  // The rounding comes from the period link, and only for a main service; a sub-service's average
  // stays unrounded.
  const uint8_t arrondi = EstServicePrincipal() && lien.Trouve ? lien.Lien.Arrondi : uint8_t{0};

  BrouillonPrete brouillon;
  Brouillon& table = *brouillon;
  TypeTableauIndices& services = table.Services;
  AjouterElement(Service, services);
  // Extends the list from the service current since the move above, which is why that move
  // precedes it.
  if (AvecSousServices) ParcourirSousServices(AjouterServiceCourant, &services);
  if (AvecRattaches)
    ParcourirServicesRattaches(AvecSousServices ? AjouterRattacheEtSousServices : AjouterServiceCourant, &services);

  PeriodesAcceptees periodes;
  CurseurNotes notes(eleve);
  for (uint32_t i = 1; i <= services.Nombre; ++i) {
    const uint32_t s = services[i];
    AllerAEnregistrement(TableServices, s);
    if (StatutTable != StatutTrouve) continue;
    // The filter works on each service, so a main service can be skipped while a sub-service of
    // the chosen teacher still counts.
    if (Professeur != 0 && TableServices->Professeur != Professeur) continue;
    LigneMoyenne& ligne = LigneDuService(table, s, s == Service ? &lien : nullptr);
    // The requested service was already checked at the top, so only the added ones need the test.
    if (s == Service || SuitService(eleve, s)) {
      DonneesLigne d{&ligne, eleve, classe, &periodes, &notes};
      // LigneDuService and SuitService may have moved the table, and the assignment reading starts
      // from the current service.
      AllerAEnregistrement(TableServices, s);
      // Sub-services are already in the list with rows of their own, so both ways read just this
      // service's assignments; otherwise grades would be counted twice.
      if (TableServices->Classe != 0)
        AccumulerDevoirsDuServiceDeClasse(d, table.Liens);
      else
        ParcourirDevoirsDuService(AccumulerDevoir, &d, false, nullptr, false, false, false);
    } else {
      // A service the student does not follow leaves an explicit "not concerned" mark in its row.
      AjouterNoteAccumulateur(NoteNonConcernee, CoefficientUn, false, ligne.Notes);
      if (AffichageEcartis != 0) AjouterNoteAccumulateur(NoteNonConcernee, CoefficientUn, false, ligne.NotesEcartis);
    }
  }

  AccumulateurNotes& b = table.B;
  AccumulateurNotes& n = table.N;
  AccumulateurNotes& e = table.E;
  Recommencer(b);
  Recommencer(n);
  Recommencer(e);
  const bool ecartis = AffichageEcartis != 0;
  // Bounded by Lignes, since rows beyond it belong to earlier computations.
  for (std::size_t i = 0; i < table.Lignes; ++i) {
    LigneMoyenne& l = table.Table.Lignes[i];
    const uint16_t haute = static_cast<uint16_t>(l.PoidsPlusHaute);
    const uint16_t basse = static_cast<uint16_t>(l.PoidsPlusBasse);
    if (l.ParSousMatiere == 0) {
      // The extremes are weighted within this row before the merge. Once pooled, the highest and
      // lowest grades would be those of all the rows together.
      PondererExtremes(l.Notes, haute, basse);
      FusionnerAccumulateurs(l.Notes, b);
      FusionnerAccumulateurs(l.Notes, n);
      if (ecartis) {
        PondererExtremes(l.NotesEcartis, haute, basse);
        FusionnerAccumulateurs(l.NotesEcartis, e);
      }
    } else {
      // In this mode each row is reduced to its own means, and these are what enter the totals,
      // not the single grades.
      l.Brute = MoyenneAccumulateur(l.Notes, false, CoefficientUn, CoefficientUn, ArrondiAucun);
      l.Nette = MoyenneAccumulateur(l.Notes, true, haute, basse, ArrondiAucun);
      AjouterNoteAccumulateur(l.Brute, CoefficientUn, false, b);
      // The net mean carries the row's coefficient, the raw one counts as one. Rows with
      // coefficients 256 and 512 weigh 1 to 1 in b and 1 to 2 in n.
      AjouterNoteAccumulateur(l.Nette, l.Coefficient, false, n);
      if (ecartis) {
        l.Ecartis = MoyenneAccumulateur(l.NotesEcartis, true, haute, basse, ArrondiAucun);
        AjouterNoteAccumulateur(l.Ecartis, l.Coefficient, false, e);
      }
    }
  }
  Brute = MoyenneAccumulateur(b, false, CoefficientUn, CoefficientUn, ArrondiAucun);
  // Rounding happens here alone; the row means above stay unrounded so that errors do not add up.
  Nette = MoyenneAccumulateur(n, true, CoefficientUn, CoefficientUn, arrondi);
  if (ecartis) Ecartis = MoyenneAccumulateur(e, true, CoefficientUn, CoefficientUn, ArrondiAucun);

  AllerAEnregistrement(TableServices, Service);
  // Callers that loop over services take the student from the current record, so it must be back
  // in place before the return.
  AllerAEnregistrement(TableEleves, eleve);
  // Applied after the rounding and to the net value only.
  Nette = AppliquerBonusMalus(Nette, BonusMalusDuLien(lien, eleve));
}

// Tested by each public function before its guard is built. Tables that only some averages need
// are tested where they are used.
bool TablesPretes() {
  return TableServices != nullptr && TableEleves != nullptr && TableDevoirs != nullptr && TableNotesDEleve != nullptr &&
         TableRelationsDevoirService != nullptr;
}

// ---- Lists of a student's services ----

int16_t CoefficientGeneralDuServiceCourant() {
  // No table, or no matching record, counts as a coefficient of one, so the service keeps its
  // plain weight.
  if (TableCoefficientsGeneraux == nullptr) return CoefficientUn;
  return ChercherCoefficientGeneralDuService(0) ? TableCoefficientsGeneraux->Coefficient : int16_t{CoefficientUn};
}

void CalculerEleveServices(const TypeTableauIndices& Services, uint32_t Professeur, ValeurNote& Brute,
                           ValeurNote& Nette, ValeurNote& Ecartis) {
  // Set in advance, so an empty list leaves "not concerned" in the results.
  NonConcerne(Brute, Nette, Ecartis);
  if (Services.Nombre == 0) return;
  TroisAccumulateurs acc;
  for (uint32_t i = 1; i <= Services.Nombre; ++i) {
    const uint32_t s = Services[i];
    AllerAEnregistrement(TableServices, s);
    // A sub-service is skipped here because its grades come in through its main service, computed
    // with sub-services included.
    if (StatutTable != StatutTrouve || TableServices->EstService == 0) continue;
    const bool optionnel = ServiceFacultatif();
    ValeurNote b = NoteSansResultat, n = NoteSansResultat, e = NoteSansResultat;
    CalculerEleveService(s, Professeur, true, true, b, n, e);
    // CalculerEleveService can leave early without restoring the service, and the general
    // coefficient is looked up for the current one.
    AllerAEnregistrement(TableServices, s);
    AjouterNoteAccumulateur(b, CoefficientUn, optionnel, acc.B.Acc);
    // Only the net average is weighted by the general coefficient; the other two count every
    // service alike.
    AjouterNoteAccumulateur(n, CoefficientGeneralDuServiceCourant(), optionnel, acc.N.Acc);
    if (AffichageEcartis != 0) AjouterNoteAccumulateur(e, CoefficientUn, optionnel, acc.E.Acc);
  }
  Brute = MoyenneAccumulateur(acc.B.Acc, false, CoefficientUn, CoefficientUn, ArrondiAucun);
  Nette = MoyenneAccumulateur(acc.N.Acc, true, CoefficientUn, CoefficientUn, ArrondiAucun);
  if (AffichageEcartis != 0) Ecartis = MoyenneAccumulateur(acc.E.Acc, false, CoefficientUn, CoefficientUn, ArrondiAucun);
}

bool AjouterServicePrincipal(void* Donnees) {
  if (EstServicePrincipal()) AjouterServiceCourant(Donnees);
  return false;
}

// Carries the teacher sought through the walks over sub-services and attached services.
struct DonneesMatiere {
  uint32_t MetaMatiere;
  uint32_t Professeur;
  bool Trouve = false;
};

bool ProfesseurCorrespond(void* Donnees) {
  auto& d = *static_cast<DonneesMatiere*>(Donnees);
  d.Trouve = TableServices->Professeur == d.Professeur;
  // True ends the walk at the first service of that teacher.
  return d.Trouve;
}

bool RattacheOuSousServiceDuProfesseur(void* Donnees) {
  // The attached service is tried before its sub-services, which are then walked from it.
  if (ProfesseurCorrespond(Donnees)) return true;
  return ParcourirSousServices(ProfesseurCorrespond, Donnees);
}

// The current service counts in the equivalence's averages (with the teacher filter).
bool ServiceDeLaMatiere(uint32_t MetaMatiere, uint32_t Professeur) {
  // The subject is settled first; the teacher walks below cost more and run only for a main
  // service of the right equivalence.
  if (!EstServicePrincipal() || MetaMatiereDuService() != MetaMatiere) return false;
  if (Professeur == 0 || TableServices->Professeur == Professeur) return true;
  DonneesMatiere d{MetaMatiere, Professeur};
  // A service taught by 3 still counts for teacher 7 when 7 has one of its sub-services or
  // attached services. CalculerEleveService then keeps that teacher's part alone.
  if (ParcourirSousServices(ProfesseurCorrespond, &d)) return true;
  return ParcourirServicesRattaches(RattacheOuSousServiceDuProfesseur, &d);
}

// Services may be null when the walk only asks whether such a service exists.
struct DonneesListeMatiere {
  uint32_t MetaMatiere;
  uint32_t Professeur;
  TypeTableauIndices* Services;
};

bool AjouterServiceDeLaMatiere(void* Donnees) {
  auto& d = *static_cast<DonneesListeMatiere*>(Donnees);
  if (ServiceDeLaMatiere(d.MetaMatiere, d.Professeur)) AjouterServiceCourant(d.Services);
  return false;
}

// Stops at the first match and never reads Services.
bool ServiceDeLaMatiereTrouve(void* Donnees) {
  auto& d = *static_cast<DonneesListeMatiere*>(Donnees);
  return ServiceDeLaMatiere(d.MetaMatiere, d.Professeur);
}

void CalculerEleveMatiere(uint32_t MetaMatiere, uint32_t Professeur, ValeurNote& Brute, ValeurNote& Nette,
                          ValeurNote& Ecartis) {
  TypeTableauIndices services;
  DonneesListeMatiere d{MetaMatiere, Professeur, &services};
  // The list is completed before any average is computed, because computing moves TableServices
  // and would upset the walk.
  ParcourirServicesDeLEleve(AjouterServiceDeLaMatiere, &d);
  CalculerEleveServices(services, Professeur, Brute, Nette, Ecartis);
}

void CalculerGeneralesEleve(uint32_t Professeur, ValeurNote& Brute, ValeurNote& Nette, ValeurNote& Ecartis) {
  TypeTableauIndices services;
  // Takes all the student's main services; the teacher filter is applied later, inside each
  // service's computation.
  ParcourirServicesDeLEleve(AjouterServicePrincipal, &services);
  CalculerEleveServices(services, Professeur, Brute, Nette, Ecartis);
}

// Class and group means of a service over a list of students.
void MoyennesSurEleves(const std::vector<uint32_t>& Eleves, uint32_t Service, bool AvecSousServices,
                       bool AvecRattaches, ValeurNote& Brute, ValeurNote& Nette, ValeurNote& Ecartis) {
  AllerAEnregistrement(TableServices, Service);
  if (StatutTable != StatutTrouve) {
    NonConcerne(Brute, Nette, Ecartis);
    return;
  }
  // Read while the service is current; the loop below moves the table.
  const bool optionnel = ServiceFacultatif();
  TroisAccumulateurs acc;
  // Without duplicates, as a list built from memberships can name a student more than once.
  for (uint32_t e : Trier(Eleves)) {
    AllerAEnregistrement(TableEleves, e);
    if (StatutTable != StatutTrouve) continue;
    ValeurNote b = NoteSansResultat, n = NoteSansResultat, x = NoteSansResultat;
    // Teacher 0 turns the filter off.
    CalculerEleveService(Service, 0, AvecSousServices, AvecRattaches, b, n, x);
    acc.Ajouter(b, n, x, CoefficientUn, optionnel);
  }
  acc.Moyennes(Brute, Nette, Ecartis);
}

// Both bounds are the same instant, so only the first run of memberships still open today is
// taken.
std::vector<uint32_t> ElevesDeLaClasseAujourdhui(uint32_t Classe) {
  const TypeDate aujourdhui = Maintenant();
  return Trier(ElevesDeLaClasse(Classe, aujourdhui, aujourdhui));
}

bool ClasseAServiceDeLaMatiere(uint32_t MetaMatiere, uint32_t Professeur) {
  // The null list is allowed because the callback used here only tests.
  DonneesListeMatiere d{MetaMatiere, Professeur, nullptr};
  return ParcourirServicesDeLaClasse(ServiceDeLaMatiereTrouve, &d, true);
}

void CalculerClasseMatiere(uint32_t MetaMatiere, uint32_t Professeur, ValeurNote& Brute, ValeurNote& Nette,
                           ValeurNote& Ecartis) {
  NonConcerne(Brute, Nette, Ecartis);
  const uint32_t classe = NumeroEnregistrement(TableClasses);
  // The class number is read before this walk, and a class without a matching service gets "not
  // concerned" instead of an average over its students.
  if (classe == 0 || !ClasseAServiceDeLaMatiere(MetaMatiere, Professeur)) return;
  const std::vector<uint32_t> eleves = ElevesDeLaClasseAujourdhui(classe);
  if (eleves.empty()) return;
  TroisAccumulateurs acc;
  for (uint32_t e : eleves) {
    AllerAEnregistrement(TableEleves, e);
    if (StatutTable != StatutTrouve) continue;
    ValeurNote b = NoteSansResultat, n = NoteSansResultat, x = NoteSansResultat;
    CalculerEleveMatiere(MetaMatiere, Professeur, b, n, x);
    // Each student weighs the same, whatever the number of his services or grades.
    acc.Ajouter(b, n, x, CoefficientUn, false);
  }
  acc.Moyennes(Brute, Nette, Ecartis);
}

}  // namespace

void MoyennesEleveService(uint32_t Service, uint32_t Professeur, bool AvecSousServices, bool AvecRattaches,
                          ValeurNote& Brute, ValeurNote& Nette, ValeurNote& Ecartis) {
  if (!TablesPretes()) return NonConcerne(Brute, Nette, Ecartis);
  // Destroyed on return, which puts every listed table back where the caller had it. It comes
  // after the check because it works on those tables.
  PositionsSauvees positions;
  CalculerEleveService(Service, Professeur, AvecSousServices, AvecRattaches, Brute, Nette, Ecartis);
}

void MoyennesEleveServices(const TypeTableauIndices& Services, uint32_t Professeur, ValeurNote& Brute,
                           ValeurNote& Nette, ValeurNote& Ecartis) {
  if (!TablesPretes()) return NonConcerne(Brute, Nette, Ecartis);
  PositionsSauvees positions;
  CalculerEleveServices(Services, Professeur, Brute, Nette, Ecartis);
}

void MoyennesGeneralesEleve(uint32_t Professeur, ValeurNote& Brute, ValeurNote& Nette, ValeurNote& Ecartis) {
  if (!TablesPretes()) return NonConcerne(Brute, Nette, Ecartis);
  PositionsSauvees positions;
  CalculerGeneralesEleve(Professeur, Brute, Nette, Ecartis);
}

void MoyennesEleveMatiere(uint32_t MetaMatiere, uint32_t Professeur, ValeurNote& Brute, ValeurNote& Nette,
                          ValeurNote& Ecartis) {
  if (!TablesPretes()) return NonConcerne(Brute, Nette, Ecartis);
  PositionsSauvees positions;
  CalculerEleveMatiere(MetaMatiere, Professeur, Brute, Nette, Ecartis);
}

void MoyennesClasseService(uint32_t Service, bool AvecSousServices, bool AvecRattaches, ValeurNote& Brute,
                           ValeurNote& Nette, ValeurNote& Ecartis) {
  if (!TablesPretes() || TableClasses == nullptr) return NonConcerne(Brute, Nette, Ecartis);
  PositionsSauvees positions;
  const uint32_t classe = NumeroEnregistrement(TableClasses);
  AllerAEnregistrement(TableServices, Service);
  // Uses the selected period and not today, so a student who left the class during that period is
  // still included.
  const std::vector<uint32_t> eleves = ElevesDeLaClasse(classe, DebutPeriodeSelectionnee(), FinPeriodeSelectionnee());
  MoyennesSurEleves(eleves, Service, AvecSousServices, AvecRattaches, Brute, Nette, Ecartis);
}

void MoyennesGroupeService(uint32_t Service, bool AvecSousServices, bool AvecRattaches, ValeurNote& Brute,
                           ValeurNote& Nette, ValeurNote& Ecartis) {
  if (!TablesPretes() || TableGroupes == nullptr) return NonConcerne(Brute, Nette, Ecartis);
  PositionsSauvees positions;
  // The group is the current record of TableGroupes, read before anything moves.
  const std::vector<uint32_t> eleves = ElevesDuGroupe(NumeroEnregistrement(TableGroupes));
  MoyennesSurEleves(eleves, Service, AvecSousServices, AvecRattaches, Brute, Nette, Ecartis);
}

void MoyennesService(uint32_t Professeur, bool AvecSousServices, bool AvecRattaches, ValeurNote& Brute,
                     ValeurNote& Nette, ValeurNote& Ecartis) {
  // Works on the current service, so having none is answered at once.
  if (!TablesPretes() || NumeroEnregistrement(TableServices) == 0) return NonConcerne(Brute, Nette, Ecartis);
  PositionsSauvees positions;
  const uint32_t service = NumeroEnregistrement(TableServices);
  TroisAccumulateurs acc;
  // The student list is built once, before the loop moves TableServices and TableEleves.
  for (uint32_t e : ElevesDuService()) {
    AllerAEnregistrement(TableEleves, e);
    if (StatutTable != StatutTrouve) continue;
    ValeurNote b = NoteSansResultat, n = NoteSansResultat, x = NoteSansResultat;
    CalculerEleveService(service, Professeur, AvecSousServices, AvecRattaches, b, n, x);
    acc.Ajouter(b, n, x, CoefficientUn, false);
  }
  acc.Moyennes(Brute, Nette, Ecartis);
}

void MoyennesGeneralesClasse(uint32_t Professeur, ValeurNote& Brute, ValeurNote& Nette, ValeurNote& Ecartis) {
  if (!TablesPretes() || TableClasses == nullptr) return NonConcerne(Brute, Nette, Ecartis);
  PositionsSauvees positions;
  TroisAccumulateurs acc;
  for (uint32_t e : ElevesDeLaClasseAujourdhui(NumeroEnregistrement(TableClasses))) {
    AllerAEnregistrement(TableEleves, e);
    if (StatutTable != StatutTrouve) continue;
    ValeurNote b = NoteSansResultat, n = NoteSansResultat, x = NoteSansResultat;
    // The class figure is the mean of the students' general averages, not a mean over all their
    // grades.
    CalculerGeneralesEleve(Professeur, b, n, x);
    acc.Ajouter(b, n, x, CoefficientUn, false);
  }
  acc.Moyennes(Brute, Nette, Ecartis);
}

void MoyennesClasseMatiere(uint32_t MetaMatiere, uint32_t Professeur, ValeurNote& Brute, ValeurNote& Nette,
                           ValeurNote& Ecartis) {
  if (!TablesPretes() || TableClasses == nullptr) return NonConcerne(Brute, Nette, Ecartis);
  PositionsSauvees positions;
  CalculerClasseMatiere(MetaMatiere, Professeur, Brute, Nette, Ecartis);
}

void MoyennesNiveauMatiere(uint32_t MetaMatiere, uint32_t Professeur, ValeurNote& Brute, ValeurNote& Nette,
                           ValeurNote& Ecartis) {
  // Set first, because several exits below return without computing.
  NonConcerne(Brute, Nette, Ecartis);
  if (!TablesPretes() || TableClasses == nullptr || TableNiveaux == nullptr) return;
  const uint32_t niveau = NumeroEnregistrement(TableNiveaux);
  if (niveau == 0) return;
  PositionsSauvees positions;
  // The reserved class record (empty name) belongs to no level's list.
  std::vector<uint32_t> classes;
  // The classes are listed before any is computed, since the computation must not disturb this
  // walk.
  for (PremierEnregistrement(TableClasses, 0); StatutTable > 0; EnregistrementSuivant(TableClasses, 0))
    if (TableClasses->Niveau == niveau && TableClasses->Nom.Taille() != 0)
      classes.push_back(NumeroEnregistrement(TableClasses));
  if (classes.empty()) return;
  TroisAccumulateurs acc;
  for (uint32_t k : classes) {
    AllerAEnregistrement(TableClasses, k);
    ValeurNote b = NoteSansResultat, n = NoteSansResultat, x = NoteSansResultat;
    CalculerClasseMatiere(MetaMatiere, Professeur, b, n, x);
    // Every class weighs the same. Class averages of 10 over 30 students and 14 over 10 students
    // give 12, not the 11 a mean over students would give.
    acc.Ajouter(b, n, x, CoefficientUn, false);
  }
  acc.Moyennes(Brute, Nette, Ecartis);
}

void ExtremesMoyennesService(ValeurNote& BruteBasse, ValeurNote& BruteHaute, ValeurNote& NetteBasse,
                             ValeurNote& NetteHaute, ValeurNote& EcartisBasse, ValeurNote& EcartisHaute,
                             bool AvecSousServices, bool AvecRattaches) {
  // These stay as the answer when there is no table or no current service.
  BruteBasse = BruteHaute = NetteBasse = NetteHaute = NoteNonConcernee;
  if (AffichageEcartis != 0) EcartisBasse = EcartisHaute = NoteNonConcernee;
  if (!TablesPretes() || NumeroEnregistrement(TableServices) == 0) return;
  PositionsSauvees positions;
  const uint32_t service = NumeroEnregistrement(TableServices);
  const bool optionnel = ServiceFacultatif();
  TroisAccumulateurs acc;
  for (uint32_t e : ElevesDuService()) {
    AllerAEnregistrement(TableEleves, e);
    if (StatutTable != StatutTrouve) continue;
    ValeurNote b = NoteSansResultat, n = NoteSansResultat, x = NoteSansResultat;
    CalculerEleveService(service, 0, AvecSousServices, AvecRattaches, b, n, x);
    // Coefficient 0 is enough, since only the lowest and highest values are read from these
    // accumulators and no mean is drawn.
    acc.Ajouter(b, n, x, 0, optionnel);
  }
  // A real highest average of 0.00 stays 0.00: only the absence of any average gives -1.
  const auto extremes = [](const AccumulateurNotes& a, ValeurNote& Basse, ValeurNote& Haute) {
    Basse = NoteMinimale(a);
    // A negative index means that no average was found, which a highest value of zero could not
    // show by itself.
    Haute = IndiceNoteMaximale(a) < 0 ? NoteNonConcernee : NoteMaximale(a);
  };
  extremes(acc.B.Acc, BruteBasse, BruteHaute);
  extremes(acc.N.Acc, NetteBasse, NetteHaute);
  if (AffichageEcartis != 0) extremes(acc.E.Acc, EcartisBasse, EcartisHaute);
}
