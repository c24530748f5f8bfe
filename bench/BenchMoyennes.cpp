// The averages of a large generated school (2,000 students in 80 classes, 12 services each,
// 432,000 grades): opening its saved base, every student's averages for every service and
// trimester, every student's general averages, every class's averages per service, and a save.
#include "GenerateurEcole.h"

#include "KalClasse.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalMoyenne.h"
#include "KalNoteDEleve.h"
#include "KalProfesseur.h"
#include "KalService.h"
#include "KalShell.h"
#include "KalTables.h"

#include "Dates.h"
#include "ParamRegistre.h"
#include "TableInd.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

struct Contexte {
  std::unique_ptr<QTemporaryDir> Dossier;
  QString Chemin;
  EcoleGeneree Ecole;
  // After the base is opened: each student with the main services he follows.
  std::vector<std::pair<uint32_t, std::vector<uint32_t>>> ElevesEtServices;
  std::vector<std::pair<uint32_t, std::vector<uint32_t>>> ClassesEtServices;
};

Contexte& LeContexte() {
  static Contexte c;
  return c;
}

bool AjouterServicePrincipalCourant(void* Donnees) {
  if (EstServicePrincipal()) static_cast<std::vector<uint32_t>*>(Donnees)->push_back(NumeroEnregistrement(TableServices));
  return false;
}

bool Ouvrir() {
  FichierKAL.FixerModifie(false);
  FichierSauvegarde.FixerModifie(false);
  return OuvrirBase(LeContexte().Chemin) && NombreNotesDEleve() == 432000;
}

// Generated, saved and opened once for the whole run.
bool Preparer() {
  Contexte& c = LeContexte();
  if (!c.Chemin.isEmpty()) return true;
  c.Dossier = std::make_unique<QTemporaryDir>();
  if (!c.Dossier->isValid()) return false;
  FixerRepertoireProgramme(c.Dossier->path());
  InitialiserRegistre(InitialiserVersion, c.Dossier->path() + QStringLiteral("/reglages.ini"));
  FixerHorloge([] { return 45700.5; });
  c.Ecole = GenererEcole(ParametresEcole{2000, 1});
  AllerAEnregistrement(TableProfesseurs, 1);
  LireMotDePasseEtablissement(TableProfesseurs->MotDePasse);
  ModifierEnregistrement(TableProfesseurs);
  c.Chemin = c.Dossier->path() + QStringLiteral("/Lycee.kal");
  if (!EcrireBase(c.Chemin, false)) return false;
  if (!Ouvrir()) return false;
  for (PremierEnregistrement(TableEleves, 0); StatutTable > 0; EnregistrementSuivant(TableEleves, 0)) {
    const uint32_t e = NumeroEnregistrement(TableEleves);
    std::vector<uint32_t> services;
    ParcourirServicesDeLEleve(AjouterServicePrincipalCourant, &services);
    AllerAEnregistrement(TableEleves, e);
    c.ElevesEtServices.emplace_back(e, std::move(services));
  }
  for (PremierEnregistrement(TableClasses, 0); StatutTable > 0; EnregistrementSuivant(TableClasses, 0)) {
    const uint32_t k = NumeroEnregistrement(TableClasses);
    std::vector<uint32_t> services;
    ParcourirServicesDeLaClasse(AjouterServicePrincipalCourant, &services, true);
    AllerAEnregistrement(TableClasses, k);
    if (!services.empty()) c.ClassesEtServices.emplace_back(k, std::move(services));
  }
  return true;
}

void BM_OuvrirBase(benchmark::State& Etat) {
  if (!Preparer()) return Etat.SkipWithError("école non préparée");
  for (auto _ : Etat)
    if (!Ouvrir()) Etat.SkipWithError("base non ouverte");
}

void BM_MoyennesEleveService(benchmark::State& Etat) {
  if (!Preparer()) return Etat.SkipWithError("école non préparée");
  const Contexte& c = LeContexte();
  int64_t n = 0;
  for (auto _ : Etat) {
    n = 0;
    for (uint32_t t = 0; t < 3; ++t) {
      SelectionnerTrimestre(c.Ecole, t);
      for (const auto& [eleve, services] : c.ElevesEtServices) {
        AllerAEnregistrement(TableEleves, eleve);
        for (uint32_t s : services) {
          ValeurNote b, m, e;
          MoyennesEleveService(s, 0, true, true, b, m, e);
          benchmark::DoNotOptimize(m);
          ++n;
        }
      }
    }
  }
  Etat.counters["moyennes"] = static_cast<double>(n);
}

void BM_MoyennesGeneralesEleve(benchmark::State& Etat) {
  if (!Preparer()) return Etat.SkipWithError("école non préparée");
  const Contexte& c = LeContexte();
  for (auto _ : Etat) {
    for (uint32_t t = 0; t < 3; ++t) {
      SelectionnerTrimestre(c.Ecole, t);
      for (const auto& [eleve, services] : c.ElevesEtServices) {
        AllerAEnregistrement(TableEleves, eleve);
        ValeurNote b, m, e;
        MoyennesGeneralesEleve(0, b, m, e);
        benchmark::DoNotOptimize(m);
      }
    }
  }
}

void BM_MoyennesClasseService(benchmark::State& Etat) {
  if (!Preparer()) return Etat.SkipWithError("école non préparée");
  const Contexte& c = LeContexte();
  int64_t n = 0;
  for (auto _ : Etat) {
    n = 0;
    for (uint32_t t = 0; t < 3; ++t) {
      SelectionnerTrimestre(c.Ecole, t);
      for (const auto& [classe, services] : c.ClassesEtServices) {
        for (uint32_t s : services) {
          AllerAEnregistrement(TableClasses, classe);
          ValeurNote b, m, e;
          MoyennesClasseService(s, true, true, b, m, e);
          benchmark::DoNotOptimize(m);
          ++n;
        }
      }
    }
  }
  Etat.counters["moyennes"] = static_cast<double>(n);
}

void BM_EcrireBase(benchmark::State& Etat) {
  if (!Preparer()) return Etat.SkipWithError("école non préparée");
  const QString chemin = LeContexte().Dossier->path() + QStringLiteral("/Copie.kal");
  for (auto _ : Etat)
    if (!EcrireBase(chemin, false)) Etat.SkipWithError("base non écrite");
}

}  // namespace

BENCHMARK(BM_OuvrirBase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoyennesEleveService)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoyennesGeneralesEleve)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoyennesClasseService)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EcrireBase)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication application(argc, argv);
  QCoreApplication::setOrganizationName("Orvane");
  QCoreApplication::setApplicationName("Eskolan Etablissement Bench");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  LibererBase();
  FixerHorloge(nullptr);
  return 0;
}
