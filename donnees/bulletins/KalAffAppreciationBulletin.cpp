/*
 * Builds what the per-student comment view paints for one service: a table of progression points,
 * a table of comment cases and four whole-year averages. CalculerSaisieAppreciations drives it,
 * clearing the results, making the service current, then adding assignment points, period points,
 * cases and year figures. The steps take their input from the current records of the global tables
 * and read success from StatutTable, so the student and class must be current beforehand. The last
 * functions read or store a single comment, after turning a grid row into a period id and a
 * sub-service into the service that holds its comments.
 */
#include "KalAffAppreciationBulletin.h"

#include "KalAffBulletinClient.h"
#include "KalAppreciation.h"
#include "KalBulletin.h"
#include "KalClasse.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalMoyenne.h"
#include "KalNoteDEleve.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalRelationDevoirService.h"
#include "KalService.h"
#include "KalSousMatiere.h"
#include "TableInd.h"

#include <algorithm>
#include <vector>

// Null means not created; the destroy functions reset the pointer, and the functions that fill or
// search this table test it first.
TypePointProgression* TablePointsProgression = nullptr;
TypeCaseAppreciation* TableCasesAppreciation = nullptr;
ValeurNote MoyenneEleveAnnee = NoteSansResultat;
ValeurNote MoyenneHauteAnnee = NoteSansResultat;
ValeurNote MoyenneBasseAnnee = NoteSansResultat;
ValeurNote MoyenneClasseAnnee = NoteSansResultat;

void CreerTablePointsProgression() {
  // Destroying first makes this function serve as a reset too: calling it again leaves one empty
  // table.
  DetruireTablePointsProgression();
  CreerTable(TablePointsProgression, 0, 2);
  TypePointProgression* t = TablePointsProgression;
  // Not unique: two assignments of the same period may share a date, and both points must be kept.
  DefinirIndex(t, 1, 2, false);
  DefinirCle(t, 1, 1, &t->Periode, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 2, &t->Date, sizeof(TypeDate), ComparaisonDates);
  DefinirIndex(t, 2, 1, false);
  DefinirCle(t, 2, 1, &t->Date, sizeof(TypeDate), ComparaisonDates);
}

void DetruireTablePointsProgression() {
  if (TablePointsProgression != nullptr) DetruireTable(TablePointsProgression);
  TablePointsProgression = nullptr;
}

void CreerTableCasesAppreciation() {
  DetruireTableCasesAppreciation();
  CreerTable(TableCasesAppreciation, 0, 1);
  TypeCaseAppreciation* t = TableCasesAppreciation;
  // Unique, as a period and a teacher rubric together name one case of the grid.
  DefinirIndex(t, 1, 2, true);
  DefinirCle(t, 1, 1, &t->Periode, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 2, &t->Colonne, 1, ComparaisonCaracteres);
}

void DetruireTableCasesAppreciation() {
  if (TableCasesAppreciation != nullptr) DetruireTable(TableCasesAppreciation);
  TableCasesAppreciation = nullptr;
}

// Both bounds are inclusive, so the default {0, 0} still gives a loop one pass, with period id 0.
PeriodesSchema PeriodesDuSchema(uint8_t TypeNotation) {
  switch (TypeNotation) {
    case 1:
      return {1, 3};
    case 2:
      return {4, 5};
    case 3:
      return {6, 6};
    default:
      return {0, 0};
  }
}

// Trimesters 1 to 3 keep their number; semester 4 gives 1 and semester 5 gives 2. Anything else,
// such as 0 or 6, counts in 1.
uint32_t IndicePeriodeDevoir(uint32_t Periode) {
  if (Periode >= 1 && Periode <= 3) return Periode;
  return Periode == 5 ? 2 : 1;
}

namespace {

// State carried through the untyped pointer of the assignment walk: the student whose grades are
// wanted, and the points gathered so far.
struct Marche {
  uint32_t Eleve = 0;
  std::vector<TypePointProgression> Points;
};

struct Notes {
  uint32_t Eleve = 0;
  bool Optionnel = false;
  int16_t Coefficient = 256;
  ValeurNote NoteEleve = NoteSansResultat;
  AccumulateurLocal Acc;
};

// Called for each grade of one assignment. Each grade feeds the accumulator for the extremes,
// while the followed student's own grade is also set aside, annotations included.
bool NoterPoint(void* Donnees) {
  auto& n = *static_cast<Notes*>(Donnees);
  AjouterNoteAccumulateur(TableNotesDEleve->Note, n.Coefficient, n.Optionnel, n.Acc.Acc);
  if (TableNotesDEleve->Eleve == n.Eleve) n.NoteEleve = TableNotesDEleve->Note;
  return false;
}

// Turns the current assignment and its service link into one point. It runs inside
// ParcourirDevoirsDuService, so the point is pushed to a vector and the table is left alone until
// the walk is over.
bool PointDuDevoir(void* Donnees) {
  auto& m = *static_cast<Marche*>(Donnees);
  // Link and assignment are copied before the moves and the nested grade walk below, so later
  // reads don't depend on which record is then current.
  const TypeRelationDevoirService lien = *TableRelationsDevoirService;
  const TypeDevoir devoir = *TableDevoirs;
  TypePointProgression p{};
  p.Periode = IndicePeriodeDevoir(lien.Periode);
  bool optionnel = devoir.Optionnel != 0;
  {
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, lien.Service);
    if (StatutTable == StatutTrouve) {
      const TypeService s = *TableServices;
      // An assignment counts as optional when either it or its service is optional.
      optionnel = optionnel || s.Optionnel != 0;
      // Only a sub-service gives the point a label; its Matiere is then a record number in
      // TableSousMatieres.
      if (s.EstService == 0 && TableSousMatieres != nullptr) {
        GardePosition gardeSousMatieres(EmpilerPositionSousMatieres, DepilerPositionSousMatieres);
        AllerAEnregistrement(TableSousMatieres, s.Matiere);
        if (StatutTable == StatutTrouve) p.SousMatiere = TableSousMatieres->Libelle.Vue();
      }
    }
  }
  p.Date = devoir.Date;
  Notes n;
  n.Eleve = m.Eleve;
  n.Optionnel = optionnel;
  n.Coefficient = static_cast<int16_t>(devoir.Coefficient);
  {
    GardePosition garde(EmpilerPositionNotesDEleve, DepilerPositionNotesDEleve);
    ParcourirNotesDuDevoir(NoterPoint, &n);
  }
  // Only real grades have a highest and a lowest: absences alone leave both empty, never 0.
  if (n.Acc.Acc.NombreNormales + n.Acc.Acc.NombreOptionnelles > 0) {
    p.ValeurHaute = NoteMaximale(n.Acc.Acc);
    p.ValeurBasse = NoteMinimale(n.Acc.Acc);
  } else {
    p.ValeurHaute = p.ValeurBasse = NoteSansResultat;
  }
  p.ValeurClasse = devoir.Moyenne;
  p.ValeurEleve = n.NoteEleve;
  m.Points.push_back(p);
  return false;
}

// Collects record numbers during the walk, so the averages can be asked for afterwards in one call
// for the whole list.
bool NoterEleve(void* Donnees) {
  static_cast<std::vector<uint32_t>*>(Donnees)->push_back(NumeroEnregistrement(TableEleves));
  return false;
}

struct Extremes {
  ValeurNote Haute = NoteSansResultat;
  ValeurNote Basse = NoteSansResultat;
};

// Highest and lowest net average of the students of the current service.
Extremes ExtremesElevesDuService(uint32_t Professeur) {
  std::vector<uint32_t> eleves;
  {
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    ParcourirElevesDuService(NoterEleve, &eleves);
  }
  Extremes e;
  if (eleves.empty()) return e;
  std::vector<MoyennesDEleve> moyennes;
  MoyennesElevesService(NumeroEnregistrement(TableServices), Professeur, true, true, eleves, moyennes);
  AccumulateurLocal acc;
  // Each average enters with the same weight and as non-optional, which is why the test below
  // needs NombreNormales alone.
  for (const MoyennesDEleve& m : moyennes) AjouterNoteAccumulateur(m.Nette, 256, false, acc.Acc);
  // A period where nothing was graded has no highest or lowest average (not 00,00).
  if (acc.Acc.NombreNormales == 0) return e;
  e.Haute = NoteMaximale(acc.Acc);
  e.Basse = NoteMinimale(acc.Acc);
  return e;
}

// The selector's chosen period of the current notation type, put back on every exit.
class GardePeriodeChoisie {
 public:
  // The modulo keeps the index within 0 to 4. Type must stay declared before Choix, because
  // members are initialised in declaration order and Choix is read through Type.
  GardePeriodeChoisie() : Type(TypeNotationCourant % 5), Choix(PeriodeChoisieParType[Type]) {}
  ~GardePeriodeChoisie() { PeriodeChoisieParType[Type] = Choix; }
  GardePeriodeChoisie(const GardePeriodeChoisie&) = delete;
  GardePeriodeChoisie& operator=(const GardePeriodeChoisie&) = delete;
  const int Type;

 private:
  const int32_t Choix;
};

// Sets ModeSelectionPeriode for the length of a scope and puts the former value back on exit,
// early returns included.
class GardeModeSelection {
 public:
  explicit GardeModeSelection(uint8_t Mode) : Sauve(ModeSelectionPeriode) { ModeSelectionPeriode = Mode; }
  ~GardeModeSelection() { ModeSelectionPeriode = Sauve; }
  GardeModeSelection(const GardeModeSelection&) = delete;
  GardeModeSelection& operator=(const GardeModeSelection&) = delete;

 private:
  const uint8_t Sauve;
};

void AjouterPointPeriode(uint32_t i, uint32_t Professeur) {
  // The averages below depend on the selector's global choice, so it is replaced for this call
  // only. For semesters, i = 2 selects item 3; a type other than 1 or 2 selects item 0.
  GardePeriodeChoisie garde;
  // Selector items: 0 the continuous period, i + 1 the i-th trimester or semester.
  PeriodeChoisieParType[garde.Type] = garde.Type == 1 || garde.Type == 2 ? static_cast<int32_t>(i + 1) : 0;
  TypePointProgression p{};
  const Extremes e = ExtremesElevesDuService(Professeur);
  p.ValeurHaute = e.Haute;
  p.ValeurBasse = e.Basse;
  ValeurNote brute = NoteSansResultat, nette = NoteSansResultat, ecartis = NoteSansResultat;
  MoyennesService(Professeur, true, true, brute, nette, ecartis);
  p.ValeurClasse = nette;
  // Reset so that a figure left by the class call can't pass for the student's.
  brute = nette = ecartis = NoteSansResultat;
  MoyennesEleveService(NumeroEnregistrement(TableServices), Professeur, true, true, brute, nette, ecartis);
  p.ValeurEleve = nette;
  p.Periode = i;
  // Date 0 marks a period point and sorts it ahead of its period's assignments; AllerPointPeriode
  // and NombreDevoirsPeriode rely on it.
  p.Date = 0;
  *TablePointsProgression = p;
  AjouterEnregistrement(TablePointsProgression);
}

}  // namespace

void AjouterPointsPeriodes() {
  if (TablePointsProgression == nullptr || TableServices == nullptr || NumeroEnregistrement(TableServices) == 0 ||
      TableEleves == nullptr)
    return;
  const uint32_t professeur = TableServices->Professeur;
  // Three trimesters, two semesters, and a single point for any other notation type.
  const uint32_t n = TypeNotationCourant == 1 ? 3 : TypeNotationCourant == 2 ? 2 : 1;
  for (uint32_t i = 1; i <= n; ++i) AjouterPointPeriode(i, professeur);
}

void CalculerMoyennesAnnee() {
  MoyenneEleveAnnee = MoyenneHauteAnnee = MoyenneBasseAnnee = MoyenneClasseAnnee = NoteSansResultat;
  if (TableServices == nullptr || NumeroEnregistrement(TableServices) == 0 || TableEleves == nullptr) return;
  // Mode 1 holds for the averages computed below, and the guard gives the user's mode back at the
  // end.
  GardeModeSelection garde(1);
  const uint32_t service = NumeroEnregistrement(TableServices);
  ValeurNote brute = NoteSansResultat, nette = NoteSansResultat, ecartis = NoteSansResultat;
  MoyennesEleveService(service, 0, true, true, brute, nette, ecartis);
  MoyenneEleveAnnee = nette;
  const Extremes e = ExtremesElevesDuService(TableServices->Professeur);
  MoyenneHauteAnnee = e.Haute;
  MoyenneBasseAnnee = e.Basse;
  brute = nette = ecartis = NoteSansResultat;
  MoyennesClasseService(service, true, true, brute, nette, ecartis);
  MoyenneClasseAnnee = nette;
}

void CalculerSaisieAppreciations(uint32_t Service) {
  // Tables and year figures are reset before the service is checked, so an unknown service shows
  // an empty view and not the previous one.
  CreerTablePointsProgression();
  CreerTableCasesAppreciation();
  MoyenneEleveAnnee = MoyenneHauteAnnee = MoyenneBasseAnnee = MoyenneClasseAnnee = NoteSansResultat;
  if (TableServices == nullptr || Service == 0) return;
  AllerAEnregistrement(TableServices, Service);
  if (StatutTable != StatutTrouve) return;
  AjouterPointsDevoirs();
  AjouterPointsPeriodes();
  CalculerCasesAppreciation();
  CalculerMoyennesAnnee();
}

void AjouterPointsDevoirs() {
  if (TablePointsProgression == nullptr || TableServices == nullptr || NumeroEnregistrement(TableServices) == 0 ||
      TableEleves == nullptr || TableDevoirs == nullptr || TableNotesDEleve == nullptr)
    return;
  Marche m;
  m.Eleve = NumeroEnregistrement(TableEleves);
  {
    // The walk moves through the services; the guard brings back the service whose points are
    // being built, which the next steps need.
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    ParcourirDevoirsDuService(PointDuDevoir, &m, true, nullptr, false, false, true);
  }
  // Inserted after the walk: the walk keeps its tables' positions to itself.
  for (const TypePointProgression& p : m.Points) {
    *TablePointsProgression = p;
    AjouterEnregistrement(TablePointsProgression);
  }
}

// Searches index 1 for the exact key (i, date 0). The record's other fields are cleared first,
// since the table's own buffer carries the key.
bool AllerPointPeriode(uint32_t i) {
  if (TablePointsProgression == nullptr) return false;
  *TablePointsProgression = TypePointProgression{};
  TablePointsProgression->Periode = i;
  TablePointsProgression->Date = 0;
  ChercherCle(TablePointsProgression, 1);
  return StatutTable == StatutTrouve;
}

// Starts on the period point and steps through index 1 until the period changes. Dates 0, d1, d2
// in period 2 give 2. Without a period point the result is 0, and the current point has moved
// afterwards.
uint32_t NombreDevoirsPeriode(uint32_t i) {
  if (!AllerPointPeriode(i)) return 0;
  uint32_t n = 0;
  EnregistrementSuivant(TablePointsProgression, 1);
  while (StatutTable > 0 && TablePointsProgression->Periode == i && TablePointsProgression->Date > 0) {
    ++n;
    EnregistrementSuivant(TablePointsProgression, 1);
  }
  return n;
}

void CalculerCasesAppreciation() {
  CreerTableCasesAppreciation();
  if (TableServices == nullptr || NumeroEnregistrement(TableServices) == 0 || TableEleves == nullptr || TableBulletins == nullptr)
    return;
  const uint32_t eleve = NumeroEnregistrement(TableEleves);
  const TypeService service = *TableServices;
  // Comments of a sub-service are held by its parent; a sub-service without a parent holds its
  // own.
  const uint32_t porteur = service.EstService == 0 && service.Parent != 0 ? service.Parent : NumeroEnregistrement(TableServices);
  // The class's template, else the first in name order.
  bool modele = false;
  if (TableClasses != nullptr && NumeroEnregistrement(TableClasses) != 0 && TableClasses->Bulletin != 0) {
    AllerAEnregistrement(TableBulletins, TableClasses->Bulletin);
    modele = StatutTable == StatutTrouve;
  }
  if (!modele) PremierEnregistrement(TableBulletins, 2);
  // Tests the status of whichever lookup ran last, the class's template or the first one.
  if (StatutTable <= 0) return;
  const TypeBulletin b = *TableBulletins;
  const PeriodesSchema s = PeriodesDuSchema(TypeNotationCourant);
  GardePosition garde(EmpilerPositionAppreciations, DepilerPositionAppreciations);
  // One case for each period and shown rubric: two semesters with two shown rubrics give four
  // cases.
  for (uint32_t p = s.Premiere; p <= s.Derniere; ++p)
    for (int k = 1; k <= std::clamp<int>(b.NombreRubriquesProfesseurs, 0, 3); ++k) {
      // A hidden rubric leaves a gap in the column numbers: with rubrics 1 and 3 shown, Colonne
      // takes 0 and 2.
      if (b.RubriquesProfesseurs[k - 1].Affichee != 1) continue;
      uint32_t trouvee = 0;
      if (TableAppreciations != nullptr) {
        // The table's buffer doubles as the search key, so it is emptied before the student,
        // service, period and rubric are filled in.
        ViderAppreciation(*TableAppreciations);
        TableAppreciations->Eleve = eleve;
        TableAppreciations->Service = porteur;
        TableAppreciations->Periode = p;
        TableAppreciations->Rubrique = static_cast<uint32_t>(k);
        ChercherCle(TableAppreciations, 2);
        // When nothing matches, trouvee stays 0 and the case is still added, so the grid has a
        // cell to type in.
        if (StatutTable == StatutTrouve) trouvee = NumeroEnregistrement(TableAppreciations);
      }
      *TableCasesAppreciation = TypeCaseAppreciation{p, trouvee, static_cast<uint8_t>(k - 1)};
      AjouterEnregistrement(TableCasesAppreciation);
    }
}

// For semesters, rows 1 and 2 give ids 4 and 5; for the continuous type, row 1 gives 6. The row
// isn't range-checked.
uint32_t PeriodeLigneAppreciation(uint32_t r) {
  switch (TypeNotationCourant) {
    case 2:
      return r + 3;
    case 3:
      return r + 5;
    default:
      return r;
  }
}

uint32_t ServicePorteurAppreciations(uint32_t Service) {
  if (TableServices == nullptr || Service == 0) return Service;
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, Service);
  if (StatutTable != StatutTrouve) return Service;
  // The result is read before the guard's destructor moves the table back. An unknown service was
  // already returned unchanged above.
  return TableServices->EstService == 0 && TableServices->Parent != 0 ? uint32_t{TableServices->Parent} : Service;
}

bool SaisieAppreciationCaseAutorisee(uint32_t Service) {
  // Users 0 and 1 pass before any table is looked at. For others the holding service decides: the
  // teacher of a sub-service is refused when its parent belongs to someone else.
  if (ProfesseurCourant == 0 || ProfesseurCourant == 1) return true;
  if (TableServices == nullptr || Service == 0) return false;
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, ServicePorteurAppreciations(Service));
  return StatutTable == StatutTrouve && TableServices->Professeur == ProfesseurCourant;
}

namespace {

// An out-of-range rubric becomes 1 and isn't brought to the nearest bound: 0 and 5 both give 1.
uint32_t RubriqueCase(uint32_t k) { return k >= 1 && k <= 3 ? k : 1; }

// Outside the three schemes the comment belongs to period 0, where PeriodeLigneAppreciation would
// return the row itself.
uint32_t PeriodeAppreciationLigne(uint32_t r) {
  return TypeNotationCourant >= 1 && TypeNotationCourant <= 3 ? PeriodeLigneAppreciation(r) : 0;
}

}  // namespace

QString AppreciationCase(uint32_t Service, uint32_t r, uint32_t k) {
  if (TableServices == nullptr || TableEleves == nullptr || TableAppreciations == nullptr || NumeroEnregistrement(TableEleves) == 0)
    return {};
  const uint32_t porteur = ServicePorteurAppreciations(Service);
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  GardePosition gardeAppreciations(EmpilerPositionAppreciations, DepilerPositionAppreciations);
  // ChercherAppreciationDuService receives no service number, so the holding service has to be
  // current when it is called.
  AllerAEnregistrement(TableServices, porteur);
  if (StatutTable != StatutTrouve) return {};
  if (!ChercherAppreciationDuService(RubriqueCase(k), PeriodeAppreciationLigne(r))) return {};
  return TableAppreciations->Texte.EnQString().left(LongueurMaxAppreciationClient());
}

// Permission is checked first, then the closed period, then the service, so a refusal happens
// before anything is written.
ResultatAppreciationBulletin EnregistrerAppreciationCase(uint32_t Service, uint32_t r, uint32_t k, const QString& Texte) {
  if (TableServices == nullptr || TableEleves == nullptr || TableAppreciations == nullptr || NumeroEnregistrement(TableEleves) == 0)
    return AppreciationNonAutorisee;
  if (!SaisieAppreciationCaseAutorisee(Service)) return AppreciationNonAutorisee;
  if (PeriodeCloturee(PeriodeLigneAppreciation(r))) return AppreciationPeriodeCloturee;
  const uint32_t rubrique = RubriqueCase(k);
  const uint32_t periode = PeriodeAppreciationLigne(r);
  const uint32_t porteur = ServicePorteurAppreciations(Service);
  const int32_t limite = LongueurMaxAppreciationClient();
  {
    // This block only checks that the holding service exists; the position is back before the
    // write, which gets the service by number.
    GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, porteur);
    if (StatutTable != StatutTrouve) return AppreciationNonAutorisee;
  }
  // The text goes in uncut with the limit beside it, unlike EnregistrerAppreciationBulletin, which
  // shortens the text first.
  return ResultatBulletinDeLEcriture(EnregistrerAppreciation(NumeroEnregistrement(TableEleves), porteur, rubrique, periode, Texte, limite));
}
