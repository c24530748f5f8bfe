/*
 * Prepares two working tables about the current student in the current service. For the
 * progression points, a walk over the service's assignments collects them in a vector, and the
 * insertion follows once the walk is over. For the comment cases, the class's template decides
 * which rubrics get a case, and each case then looks up the matching comment. The caller must have
 * made the student, the service and the class current. AjouterPointsDevoirs also needs
 * CreerTablePointsProgression to have run, while CalculerCasesAppreciation creates its own table.
 */
#include "KalAffAppreciationBulletin.h"

#include "KalAppreciation.h"
#include "KalBulletin.h"
#include "KalClasse.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalNoteDEleve.h"
#include "KalPeriode.h"
#include "KalRelationDevoirService.h"
#include "KalService.h"
#include "KalSousMatiere.h"
#include "TableInd.h"

#include <algorithm>
#include <vector>

TypePointProgression* TablePointsProgression = nullptr;
TypeCaseAppreciation* TableCasesAppreciation = nullptr;

// Drops an existing table first, so calling it again starts from an empty one. Neither index is
// unique: two assignments on the same day in the same period both keep their point.
void CreerTablePointsProgression() {
  DetruireTablePointsProgression();
  CreerTable(TablePointsProgression, 0, 2);
  TypePointProgression* t = TablePointsProgression;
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
  DefinirIndex(t, 1, 2, true);
  DefinirCle(t, 1, 1, &t->Periode, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 2, &t->Colonne, 1, ComparaisonCaracteres);
}

void DetruireTableCasesAppreciation() {
  if (TableCasesAppreciation != nullptr) DetruireTable(TableCasesAppreciation);
  TableCasesAppreciation = nullptr;
}

// An unknown type gives the range 0 to 0, which is not empty: a loop from first to last still runs
// once, with period 0.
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

// Periods 1 to 3 stay as they are; the semesters 4 and 5 become 1 and 2; 0, 6 and the others
// become 1.
uint32_t IndicePeriodeDevoir(uint32_t Periode) {
  if (Periode >= 1 && Periode <= 3) return Periode;
  return Periode == 5 ? 2 : 1;
}

namespace {

// Carries the student and the collected points through the walk, whose callback receives it as an
// untyped pointer.
struct Marche {
  uint32_t Eleve = 0;
  std::vector<TypePointProgression> Points;
};

// The state of the walk over one assignment's grades. NoteEleve keeps NoteSansResultat when the
// student has no grade there.
struct Notes {
  uint32_t Eleve = 0;
  bool Optionnel = false;
  int16_t Coefficient = 256;
  ValeurNote NoteEleve = NoteSansResultat;
  AccumulateurLocal Acc;
};

// Feeds each grade to the accumulator for the highest and lowest values, and picks out the
// student's own on the way.
bool NoterPoint(void* Donnees) {
  auto& n = *static_cast<Notes*>(Donnees);
  AjouterNoteAccumulateur(TableNotesDEleve->Note, n.Coefficient, n.Optionnel, n.Acc.Acc);
  if (TableNotesDEleve->Eleve == n.Eleve) n.NoteEleve = TableNotesDEleve->Note;
  return false;
}

// Builds the point of one assignment in three steps: the service gives the optional flag and the
// sub-subject, the grades give the highest, the lowest and the student's value, and the class
// average comes from the assignment as stored. The link and the assignment are copied first, so
// the lookups that follow cannot alter them.
bool PointDuDevoir(void* Donnees) {
  auto& m = *static_cast<Marche*>(Donnees);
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
      // One flag is enough: an optional service makes its assignments optional too.
      optionnel = optionnel || s.Optionnel != 0;
      // For a full service the sub-subject name stays empty.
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
  // Without any grade there is no highest or lowest to ask for.
  if (n.Acc.Acc.Longueur > 0) {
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

}  // namespace

// Does nothing unless the points table exists and a service is current; it adds to the table and
// does not empty it.
void AjouterPointsDevoirs() {
  if (TablePointsProgression == nullptr || TableServices == nullptr || NumeroEnregistrement(TableServices) == 0 ||
      TableEleves == nullptr || TableDevoirs == nullptr || TableNotesDEleve == nullptr)
    return;
  Marche m;
  m.Eleve = NumeroEnregistrement(TableEleves);
  {
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    ParcourirDevoirsDuService(PointDuDevoir, &m, true, nullptr, false, false, true);
  }
  // Inserted after the walk: the walk keeps its tables' positions to itself.
  for (const TypePointProgression& p : m.Points) {
    *TablePointsProgression = p;
    AjouterEnregistrement(TablePointsProgression);
  }
}

bool AllerPointPeriode(uint32_t i) {
  if (TablePointsProgression == nullptr) return false;
  *TablePointsProgression = TypePointProgression{};
  TablePointsProgression->Periode = i;
  TablePointsProgression->Date = 0;
  ChercherCle(TablePointsProgression, 1);
  return StatutTable == StatutTrouve;
}

// Starts from the period point and counts forward in index 1 until the period changes. With the
// keys (1, 0), (1, May 3), (1, May 9), (2, 0), period 1 gives 2. Without a period point the answer
// is 0, even if assignments are there.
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

// The table is rebuilt before the checks, so an early return leaves it empty and not filled with
// another student's cases.
void CalculerCasesAppreciation() {
  CreerTableCasesAppreciation();
  if (TableServices == nullptr || NumeroEnregistrement(TableServices) == 0 || TableEleves == nullptr || TableBulletins == nullptr)
    return;
  const uint32_t eleve = NumeroEnregistrement(TableEleves);
  const TypeService service = *TableServices;
  // Comments are stored under the parent for a sub-service; a sub-service without a parent uses
  // its own number.
  const uint32_t porteur = service.EstService == 0 && service.Parent != 0 ? service.Parent : NumeroEnregistrement(TableServices);
  // The class's template, else the first in name order.
  bool modele = false;
  if (TableClasses != nullptr && NumeroEnregistrement(TableClasses) != 0 && TableClasses->Bulletin != 0) {
    AllerAEnregistrement(TableBulletins, TableClasses->Bulletin);
    modele = StatutTable == StatutTrouve;
  }
  // Also covers a class whose template number no longer leads to a record.
  if (!modele) PremierEnregistrement(TableBulletins, 2);
  if (StatutTable <= 0) return;
  const TypeBulletin b = *TableBulletins;
  const PeriodesSchema s = PeriodesDuSchema(TypeNotationCourant);
  GardePosition garde(EmpilerPositionAppreciations, DepilerPositionAppreciations);
  // One row is added per period and shown rubric, even without a comment, so the view has a case
  // to paint. With semesters and rubrics 1 and 3 shown, the rows are (4, 0), (4, 2), (5, 0) and
  // (5, 2). The clamp keeps k within the three rubrics.
  for (uint32_t p = s.Premiere; p <= s.Derniere; ++p)
    for (int k = 1; k <= std::clamp<int>(b.NombreRubriquesProfesseurs, 0, 3); ++k) {
      if (b.RubriquesProfesseurs[k - 1].Affichee != 1) continue;
      uint32_t trouvee = 0;
      if (TableAppreciations != nullptr) {
        ViderAppreciation(*TableAppreciations);
        TableAppreciations->Eleve = eleve;
        TableAppreciations->Service = porteur;
        TableAppreciations->Periode = p;
        TableAppreciations->Rubrique = static_cast<uint32_t>(k);
        ChercherCle(TableAppreciations, 2);
        if (StatutTable == StatutTrouve) trouvee = NumeroEnregistrement(TableAppreciations);
      }
      *TableCasesAppreciation = TypeCaseAppreciation{p, trouvee, static_cast<uint8_t>(k - 1)};
      AjouterEnregistrement(TableCasesAppreciation);
    }
}
