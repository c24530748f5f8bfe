/*
 * Creates, names and edits coefficient simulations, and gathers the lists needed to show their
 * classes and coefficients. Everything goes through the shared tables: a function fills or selects
 * the current record, calls the table's operation, then reads StatutTable, which must be tested
 * before another table call changes it. Class links and coefficients are changed only after the
 * lock check, and links also need the user's right on the class. Most lookups restore the
 * positions they move, while creating, duplicating and renaming leave the simulation table where
 * they ended.
 */
#include "KalAffResultatSimulationDefinition.h"

#include "KalClasse.h"
#include "KalCoefficientGeneral.h"
#include "KalEntite.h"
#include "KalProfesseur.h"
#include "KalRelationClasseSimulation.h"
#include "KalMatiere.h"
#include "KalService.h"
#include "KalSimulation.h"
#include "Stockage.h"
#include "TableInd.h"
#include "Traduc.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

// Past this the cut names repeat: the search stops.
constexpr int32_t DernierNumero = 99999;

// Prepares the simulation buffer for an insertion. It is cleared first so that no field of the
// record read before goes into the new one.
void NommerTampon(const QString& Nom) {
  ViderSimulation(*TableSimulations);
  TableSimulations->Nom.Affecter(Nom.left(12));
}

}  // namespace

// Lets the insertion itself detect a taken name instead of searching beforehand. Number 7 gives
// "07" after the prefix and 100 gives "100", since two digits are only a minimum.
uint32_t CreerSimulationNumerotee() {
  if (TableSimulations == nullptr) return 0;
  const QString prefixe = Traduire("EcnAffResultatSimulation", QStringLiteral("Simul"));
  for (int32_t n = 1; n <= DernierNumero; ++n) {
    NommerTampon(prefixe + u' ' + QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')));
    if (AjouterSimulation()) return NumeroEnregistrement(TableSimulations);
    // Only a taken name moves on to the next number.
    if (StatutTable != StatutDoublon) break;
  }
  return 0;
}

uint32_t DupliquerSimulationNommee(uint32_t Source) {
  if (TableSimulations == nullptr || Source == 0) return 0;
  AllerAEnregistrement(TableSimulations, Source);
  if (StatutTable != StatutTrouve) return 0;
  // The name is copied out now because NommerTampon clears the buffer it is read from.
  QString base = TableSimulations->Nom.EnQString();
  // Room is kept for the blank and the letter: an 11-character name would reach 13, so it is cut
  // to 10 and the result has exactly 12. Without this, the cut in NommerTampon would drop the
  // letter and every try would give the same name.
  if (base.size() + 2 > 12) base = base.left(10);
  for (char16_t lettre = u'a'; lettre <= u'z'; ++lettre) {
    NommerTampon(base + u' ' + QChar(lettre));
    if (DupliquerSimulation(Source)) return NumeroEnregistrement(TableSimulations);
    // Any failure other than a duplicate name would come back with each letter, so the search
    // ends. After z the result is 0 as well.
    if (StatutTable != StatutDoublon) break;
  }
  return 0;
}

namespace {

constexpr int16_t CoefficientMaximum = 0x6300;  // 99.00

// A zero, missing or unreadable simulation counts as locked, so that callers refuse the change
// with this single test.
bool Verrouillee(uint32_t Simulation) {
  if (TableSimulations == nullptr || Simulation == 0) return true;
  GardePosition garde(EmpilerPositionSimulations, DepilerPositionSimulations);
  AllerAEnregistrement(TableSimulations, Simulation);
  return StatutTable != StatutTrouve || TableSimulations->LectureSeule != 0;
}

// The (subject, simulation) coefficient made current; false when there is none.
bool ChercherCoefficient(uint32_t Simulation, uint32_t Matiere) {
  if (TableCoefficientsGeneraux == nullptr) return false;
  ViderCoefficientGeneral(*TableCoefficientsGeneraux);
  TableCoefficientsGeneraux->Matiere = Matiere;
  TableCoefficientsGeneraux->Simulation = Simulation;
  ChercherCle(TableCoefficientsGeneraux, 3);
  return StatutTable == StatutTrouve;
}

}  // namespace

// Users numbered 0 or 1 pass without the class being looked up; for the others a class that is not
// found is refused.
bool ClasseSimulationModifiable(uint32_t Classe) {
  if (ProfesseurCourant <= 1) return true;
  if (TableClasses == nullptr) return false;
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  AllerAEnregistrement(TableClasses, Classe);
  return StatutTable == StatutTrouve && TableClasses->ProfesseurPrincipal == ProfesseurCourant;
}

// The search leaves the existing link current, and that is the record the deletion removes. The
// guard is taken before the search so that the caller's position comes back in either case.
bool BasculerClasseSimulation(uint32_t Simulation, uint32_t Classe) {
  if (Verrouillee(Simulation) || Classe == 0 || !ClasseSimulationModifiable(Classe)) return false;
  GardePosition garde(EmpilerPositionRelationsClasseSimulation, DepilerPositionRelationsClasseSimulation);
  if (!ChercherRelationClasseSimulation(Classe, Simulation)) return AjouterRelationClasseSimulation(Classe, Simulation);
  SupprimerRelationClasseSimulation();
  return true;
}

// The coefficient is read before the guard's destructor moves the table back, as the return value
// is evaluated first.
int16_t CoefficientSimulation(uint32_t Simulation, uint32_t Matiere) {
  GardePosition garde(EmpilerPositionCoefficientsGeneraux, DepilerPositionCoefficientsGeneraux);
  return ChercherCoefficient(Simulation, Matiere) ? TableCoefficientsGeneraux->Coefficient : int16_t{0};
}

// Accepts 0 to 25344, which is 99 times 256; 1.50 is passed as 384. A stored 0 is never written:
// it deletes the record, or does nothing when there is none, so a missing record and 0 mean the
// same.
bool FixerCoefficientSimulation(uint32_t Simulation, uint32_t Matiere, int16_t Valeur) {
  if (Verrouillee(Simulation) || Valeur < 0 || Valeur > CoefficientMaximum || TableCoefficientsGeneraux == nullptr) return false;
  GardePosition garde(EmpilerPositionCoefficientsGeneraux, DepilerPositionCoefficientsGeneraux);
  if (ChercherCoefficient(Simulation, Matiere)) {
    if (Valeur == 0) {
      SupprimerCoefficientGeneral();
      return true;
    }
    return ChangerEntiteCourante(TableCoefficientsGeneraux, [Valeur](TypeCoefficientGeneral& c) { c.Coefficient = Valeur; });
  }
  if (Valeur == 0) return true;
  // The failed search left its keys in the buffer. It is cleared, then given the value before the
  // insertion, which receives the subject and simulation as arguments.
  ViderCoefficientGeneral(*TableCoefficientsGeneraux);
  TableCoefficientsGeneraux->Coefficient = Valeur;
  return AjouterCoefficientGeneral(Matiere, Simulation, 0);
}

bool RenommerSimulation(uint32_t Simulation, const QString& Nom) {
  if (TableSimulations == nullptr || Simulation == 0 || Nom.isEmpty()) return false;
  AllerAEnregistrement(TableSimulations, Simulation);
  if (StatutTable != StatutTrouve) return false;
  // The comparison uses the cut name, as that is what would be stored; an unchanged name succeeds
  // without a write. A change of case alone is not equal here and goes on to the update.
  if (TableSimulations->Nom.EnQString() == Nom.left(12)) return true;
  return ChangerEntiteCourante(TableSimulations, [&Nom](TypeSimulation& s) { s.Nom.Affecter(Nom.left(12)); });
}

std::vector<TypeClasseSimulation> CalculerClassesSimulation(bool UniquementExtraites) {
  std::vector<TypeClasseSimulation> v;
  if (TableClasses == nullptr) return v;
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  PremierEnregistrement(TableClasses, 1);
  while (StatutTable > 0) {
    const uint32_t classe = NumeroEnregistrement(TableClasses);
    // Record 1 is the reserved one and is never listed, extracted or not.
    if (classe != 1 && (!UniquementExtraites || TableClasses->Extraite != 0)) {
      // Same rule as ClasseSimulationModifiable, tested directly on the class already current.
      const bool grisee = ProfesseurCourant > 1 && TableClasses->ProfesseurPrincipal != ProfesseurCourant;
      v.push_back({PositionDansIndex(TableClasses, 2), classe, static_cast<uint8_t>(grisee ? 1 : 0)});
      // The class is fetched again after its rank in index 2 was asked for, so that the index 1
      // walk resumes from it.
      AllerAEnregistrement(TableClasses, classe);
    }
    EnregistrementSuivant(TableClasses, 1);
  }
  // Grisee is compared before the position: a free class at position 5 comes ahead of a greyed one
  // at position 2.
  std::sort(v.begin(), v.end(), [](const TypeClasseSimulation& a, const TypeClasseSimulation& b) {
    return std::tie(a.Grisee, a.Position) < std::tie(b.Grisee, b.Position);
  });
  return v;
}

// Two nested walks, classes then their services, share one Donnees passed through the untyped
// callback argument. The outer one notes the class position, the inner one files it under the
// service's subject. The map is keyed by label position, which both merges the services of a
// subject and gives the final order.
std::vector<TypeLigneCoefficientSimulation> CalculerCoefficientsSimulation(uint32_t Simulation) {
  struct Donnees {
    uint32_t Simulation;
    uint32_t PositionClasse = 0;
    std::map<uint32_t, TypeLigneCoefficientSimulation> Lignes;
  } d{Simulation, 0, {}};
  std::vector<TypeLigneCoefficientSimulation> v;
  if (Simulation == 0 || TableSimulations == nullptr || TableMatieres == nullptr) return v;
  GardePosition gardeSimulations(EmpilerPositionSimulations, DepilerPositionSimulations);
  GardePosition gardeMatieres(EmpilerPositionMatieres, DepilerPositionMatieres);
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  GardePosition gardeCoefficients(EmpilerPositionCoefficientsGeneraux, DepilerPositionCoefficientsGeneraux);
  // The simulation must be current before its classes are walked, since the walk is not given its
  // number.
  AllerAEnregistrement(TableSimulations, Simulation);
  if (StatutTable != StatutTrouve) return v;
  ParcourirClassesDeLaSimulation(
      [](void* p) {
        auto& d = *static_cast<Donnees*>(p);
        d.PositionClasse = PositionDansIndex(TableClasses, 2);
        ParcourirServicesDeLaClasse(
            [](void* q) {
              auto& d = *static_cast<Donnees*>(q);
              const uint32_t matiere = MatiereDuService();
              if (matiere == 0) return false;
              // Restores the subject table after each service, including on the early return
              // below.
              GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
              AllerAEnregistrement(TableMatieres, matiere);
              if (StatutTable != StatutTrouve) return false;
              const uint32_t position = PositionDansIndex(TableMatieres, 2);
              auto [it, nouvelle] = d.Lignes.try_emplace(position);
              TypeLigneCoefficientSimulation& l = it->second;
              // The subject and its coefficient are looked up only when the row is created; later
              // services of the same subject only add their class.
              if (nouvelle) {
                l.Position = position;
                l.Matiere = matiere;
                l.Coefficient = ChercherCoefficient(d.Simulation, matiere) ? NumeroEnregistrement(TableCoefficientsGeneraux) : 0;
              }
              // Keeps the positions sorted and unique: 4 added to 2, 7 gives 2, 4, 7, and a second
              // service of that subject in the same class adds nothing.
              if (std::find(l.Classes.begin(), l.Classes.end(), d.PositionClasse) == l.Classes.end()) {
                l.Classes.insert(std::upper_bound(l.Classes.begin(), l.Classes.end(), d.PositionClasse), d.PositionClasse);
              }
              return false;
            },
            &d, true);
        return false;
      },
      &d);
  // Rows are moved, not copied, as each owns its list of classes and the map is dropped on return.
  for (auto& [position, ligne] : d.Lignes) v.push_back(std::move(ligne));
  return v;
}
