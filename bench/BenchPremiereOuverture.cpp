// The first open of a base as a user meets it: a fresh process (OuvertureBase) that starts,
// opens the 2,000-student school's base once and ends. The floor, run in turn with it in the
// same loop: the same program, started the same way, reading the same bytes into plain arrays.
// Each process times its own work on the system clock: the open's wall time is the benchmark's
// time, rapport_plancher its ratio to the floor's read (rapport_plancher_cpu in CPU time); the
// whole processes, start and end included, give rapport_processus.
// BM_CroissanceOuverture: schools of 2,000, 8,000 and 16,000 students of one shape (classes
// "6-00" on, grades in the order a year of typing leaves them), opened in turn, each in a fresh
// process, beside a reopen in one process and a run that opens nothing: the medians of each
// size's open, reopen and peak memory above the empty run, and their ratios between sizes.
// What a user does right after an open, each in a fresh process (TravailApresOuverture) that has
// just opened the school of the benchmark's size (2,000 to 32,000 students, the shape above),
// then saves it: the save is the floor, rapport_sauvegarde the medians' ratio.
// BM_PremiereGrille: the first display of a grade grid of 35 students (a class where ten
// students arrived during the year), as the grade-entry screen shows it.
// BM_PremiereNote: the first grade of a student who arrived during the year, typed into his
// empty cell without the grid shown, then his second one (seconde_ms).
// BM_ImportUneLigne: a one-line text import.
// BM_FusionCopieProfesseur: one teacher's copy of the school, made with it, merged into it.
// Past 2,000 students, rapport_2000 gives the median's ratio to the same benchmark's at 2,000
// students in the same run.
#include "DemarrageModele.h"
#include "GenerateurEcole.h"
#include "Lancement.h"

#include "KalFichier.h"
#include "KalProfesseur.h"
#include "KalService.h"
#include "KalShell.h"

#include "Dates.h"
#include "ParamRegistre.h"
#include "TableInd.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Contexte {
  std::unique_ptr<QTemporaryDir> Dossier;
  QString Chemin;
  std::map<uint32_t, QString> Ecoles;  // by number of students
  std::map<uint32_t, QString> Copies;  // a teacher's copy of each, by number of students
};

Contexte& LeContexte() {
  static Contexte c;
  return c;
}

constexpr uint32_t TaillesEcoles[] = {2000, 8000, 16000};

// The program's folder, made once for the whole run.
bool PreparerDossier() {
  Contexte& c = LeContexte();
  if (c.Dossier != nullptr) return c.Dossier->isValid();
  c.Dossier = std::make_unique<QTemporaryDir>();
  if (!c.Dossier->isValid()) return false;
  DemarrerModele(c.Dossier->path());
  return true;
}

// A school generated and saved as Nom in the folder, with the establishment password of the
// account the program will read; empty when it could not be saved.
// Copie, when given, receives the path of a teacher's copy, written with it (empty when none
// could be).
QString EcoleSauvee(const ParametresEcole& Parametres, const QString& Nom, QString* Copie = nullptr) {
  GenererEcole(Parametres);
  AllerAEnregistrement(TableProfesseurs, 1);
  LireMotDePasseEtablissement(TableProfesseurs->MotDePasse);
  ModifierEnregistrement(TableProfesseurs);
  const QString dossier = LeContexte().Dossier->path();
  const QString chemin = dossier + u'/' + Nom;
  bool ecrite = EcrireBase(chemin, false);
  if (Copie != nullptr && ecrite) {
    Copie->clear();
    // The first teacher of a service whose copy is written.
    std::set<uint32_t> essayes;
    for (uint32_t s = 1; s <= NumeroMaximalTable(TableServices) && Copie->isEmpty() && essayes.size() < 10; ++s) {
      const auto* service = static_cast<const TypeService*>(EnregistrementStocke(TableServices, s));
      if (service == nullptr || service->Professeur <= 1 || !essayes.insert(service->Professeur).second) continue;
      AllerAEnregistrement(TableProfesseurs, service->Professeur);
      QString nom;
      if (GenererCopieProfesseur(dossier, nom)) *Copie = dossier + u'/' + nom + QStringLiteral(".tut");
    }
    // The teacher's copy counter as the copy left it.
    ecrite = EcrireBase(chemin, false) && !Copie->isEmpty();
  }
  LibererBase();
  return ecrite ? chemin : QString();
}

// The 2,000-student school, saved once for the whole run.
bool Preparer() {
  Contexte& c = LeContexte();
  if (!c.Chemin.isEmpty()) return true;
  if (!PreparerDossier()) return false;
  c.Chemin = EcoleSauvee(ParametresEcole{2000, 1}, QStringLiteral("Lycee.kal"));
  return !c.Chemin.isEmpty();
}

// The school of Eleves students of the growth shape, saved once for the whole run; empty when it
// could not be.
QString Ecole(uint32_t Eleves) {
  Contexte& c = LeContexte();
  if (const auto e = c.Ecoles.find(Eleves); e != c.Ecoles.end()) return e->second;
  if (!PreparerDossier()) return {};
  ParametresEcole p{Eleves, 1};
  p.ClassesParNiveau = true;
  p.NotesDansLOrdreDeSaisie = true;
  QString copie;
  const QString chemin = EcoleSauvee(p, QStringLiteral("College%1.kal").arg(Eleves), &copie);
  if (!chemin.isEmpty()) {
    c.Ecoles[Eleves] = chemin;
    c.Copies[Eleves] = copie;
  }
  return chemin;
}

// The schools of TaillesEcoles, in order.
bool PreparerEcoles(std::vector<QString>& Ecoles) {
  Ecoles.clear();
  for (const uint32_t eleves : TaillesEcoles) {
    Ecoles.push_back(Ecole(eleves));
    if (Ecoles.back().isEmpty()) return false;
  }
  return true;
}

struct Execution {
  bool Reussie = false;
  double Mur = 0;           // the whole process
  double Cpu = 0;           // the whole process, user and system
  double Pic = 0;           // the process's peak resident memory, in bytes, as it told it
  double Travail = 0;       // the open or the floor's read, as the process timed it
  double TravailCpu = 0;
};

// One run of the program on a base to its end, its timing line read from a pipe. Mode: nil
// (a first open), "plancher", "reouverture" or "vide".
Execution Executer(const QString& Base, const char* Mode) {
  const Contexte& c = LeContexte();
  // ESKOLAN_OUVERTURE_BASE names another build of the program, to compare two versions.
  const char* autre = std::getenv("ESKOLAN_OUVERTURE_BASE");
  const QByteArray programme = autre != nullptr ? QByteArray(autre) : QByteArray(OUVERTURE_BASE);
  const QByteArray base = QFile::encodeName(Base);
  const QByteArray dossier = QFile::encodeName(c.Dossier->path());
  std::string mode = Mode != nullptr ? Mode : "";
  char* arguments[] = {const_cast<char*>(programme.constData()), const_cast<char*>(base.constData()),
                       const_cast<char*>(dossier.constData()), Mode != nullptr ? mode.data() : nullptr, nullptr};
  Execution e;
  const Lancement l = Lancer(programme, arguments);
  if (!l.Reussi || std::sscanf(l.Sortie.constData(), "%lf %lf %lf", &e.Travail, &e.TravailCpu, &e.Pic) < 2) return e;
  e.Mur = l.Mur;
  e.Cpu = l.Cpu;
  e.Reussie = true;
  return e;
}

Execution Executer(bool Plancher) { return Executer(LeContexte().Chemin, Plancher ? "plancher" : nullptr); }

// The three times TravailApresOuverture gives after opening the school of Eleves students in Mode;
// false when it failed.
bool TravailApresOuverture(uint32_t Eleves, const char* Mode, double (&Temps)[3]) {
  const QString base = Ecole(Eleves);
  if (base.isEmpty()) return false;
  const QByteArray programme(TRAVAIL_APRES_OUVERTURE);
  const QByteArray chemin = QFile::encodeName(base);
  const QByteArray dossier = QFile::encodeName(LeContexte().Dossier->path());
  std::string mode = Mode;
  const QByteArray copie = QFile::encodeName(LeContexte().Copies[Eleves]);
  char* arguments[] = {const_cast<char*>(programme.constData()), const_cast<char*>(chemin.constData()),
                       const_cast<char*>(dossier.constData()), mode.data(), const_cast<char*>(copie.constData()),
                       nullptr};
  const Lancement l = Lancer(programme, arguments);
  return l.Reussi && std::sscanf(l.Sortie.constData(), "%lf %lf %lf", &Temps[0], &Temps[1], &Temps[2]) == 3;
}

double Mediane(std::vector<double> Valeurs) {
  if (Valeurs.empty()) return 0;
  std::sort(Valeurs.begin(), Valeurs.end());
  const std::size_t m = Valeurs.size() / 2;
  return Valeurs.size() % 2 == 1 ? Valeurs[m] : (Valeurs[m - 1] + Valeurs[m]) / 2;
}

void BM_PremiereOuverture(benchmark::State& Etat) {
  if (!Preparer()) return Etat.SkipWithError("école non préparée");
  Execution programme, plancher;
  for (auto _ : Etat) {
    const Execution o = Executer(false);
    const Execution p = Executer(true);
    if (!o.Reussie || !p.Reussie) return Etat.SkipWithError("base non ouverte");
    Etat.SetIterationTime(o.Travail);
    for (auto [somme, e] : {std::pair{&programme, &o}, std::pair{&plancher, &p}}) {
      somme->Mur += e->Mur;
      somme->Cpu += e->Cpu;
      somme->Travail += e->Travail;
      somme->TravailCpu += e->TravailCpu;
    }
  }
  if (Etat.iterations() == 0 || plancher.Travail <= 0 || plancher.TravailCpu <= 0 || plancher.Mur <= 0) return;
  const auto n = static_cast<double>(Etat.iterations());
  Etat.counters["cpu_ms"] = programme.TravailCpu / n * 1e3;
  Etat.counters["plancher_ms"] = plancher.Travail / n * 1e3;
  Etat.counters["plancher_cpu_ms"] = plancher.TravailCpu / n * 1e3;
  Etat.counters["rapport_plancher"] = programme.Travail / plancher.Travail;
  Etat.counters["rapport_plancher_cpu"] = programme.TravailCpu / std::max(plancher.TravailCpu, 1e-4);
  Etat.counters["processus_ms"] = programme.Mur / n * 1e3;
  Etat.counters["processus_plancher_ms"] = plancher.Mur / n * 1e3;
  Etat.counters["rapport_processus"] = programme.Mur / plancher.Mur;
}

// Each round: the empty run, then each size's first open and reopen in turn. The round's time
// is the sum of the first opens.
void BM_CroissanceOuverture(benchmark::State& Etat) {
  std::vector<QString> ecoles;
  if (!PreparerEcoles(ecoles)) return Etat.SkipWithError("écoles non préparées");
  constexpr std::size_t tailles = std::size(TaillesEcoles);
  std::vector<double> ouverture[tailles], reouverture[tailles], memoire[tailles];
  for (auto _ : Etat) {
    const Execution vide = Executer(ecoles[0], "vide");
    if (!vide.Reussie) return Etat.SkipWithError("programme non lancé");
    double total = 0;
    for (std::size_t k = 0; k < tailles; ++k) {
      const Execution o = Executer(ecoles[k], nullptr);
      const Execution r = Executer(ecoles[k], "reouverture");
      if (!o.Reussie || !r.Reussie) return Etat.SkipWithError("base non ouverte");
      ouverture[k].push_back(o.Travail);
      reouverture[k].push_back(r.Travail);
      memoire[k].push_back(std::max(0.0, o.Pic - vide.Pic));
      total += o.Travail;
    }
    Etat.SetIterationTime(total);
  }
  double o[tailles], r[tailles], m[tailles];
  for (std::size_t k = 0; k < tailles; ++k) {
    o[k] = Mediane(ouverture[k]);
    r[k] = Mediane(reouverture[k]);
    m[k] = Mediane(memoire[k]);
    const std::string taille = std::to_string(TaillesEcoles[k]);
    Etat.counters["ouverture_ms_" + taille] = o[k] * 1e3;
    Etat.counters["reouverture_ms_" + taille] = r[k] * 1e3;
    Etat.counters["memoire_mio_" + taille] = m[k] / (1024.0 * 1024.0);
  }
  for (std::size_t k = 1; k < tailles; ++k) {
    const std::string entre = std::to_string(TaillesEcoles[k]) + "_" + std::to_string(TaillesEcoles[k - 1]);
    if (o[k - 1] > 0) Etat.counters["rapport_ouverture_" + entre] = o[k] / o[k - 1];
    if (r[k - 1] > 0) Etat.counters["rapport_reouverture_" + entre] = r[k] / r[k - 1];
    if (m[k - 1] > 0) Etat.counters["rapport_memoire_" + entre] = m[k] / m[k - 1];
  }
}

// Mode's time after an open of the school of the benchmark's size, beside the save that follows it.
// Troisieme names the third figure TravailApresOuverture gives (nil: none).
void TravailPuisSauvegarde(benchmark::State& Etat, const char* Mode, const char* Troisieme, double Echelle) {
  const auto eleves = static_cast<uint32_t>(Etat.range(0));
  if (Ecole(eleves).isEmpty()) return Etat.SkipWithError("école non préparée");
  std::vector<double> travail, sauvegarde, troisieme;
  for (auto _ : Etat) {
    double t[3];
    if (!TravailApresOuverture(eleves, Mode, t)) return Etat.SkipWithError("travail non fait");
    Etat.SetIterationTime(t[0]);
    travail.push_back(t[0]);
    sauvegarde.push_back(t[1]);
    troisieme.push_back(t[2]);
  }
  const double w = Mediane(travail), s = Mediane(sauvegarde);
  Etat.counters["travail_ms_max"] = *std::max_element(travail.begin(), travail.end()) * 1e3;
  Etat.counters["sauvegarde_ms"] = s * 1e3;
  if (s > 0) Etat.counters["rapport_sauvegarde"] = w / s;
  // Each mode's median at 2,000 students, for the larger schools' ratio to it.
  static std::map<std::string, double> debuts;
  if (eleves == 2000)
    debuts[Mode] = w;
  else if (const auto d = debuts.find(Mode); d != debuts.end() && d->second > 0)
    Etat.counters["rapport_2000"] = w / d->second;
  if (Troisieme != nullptr) Etat.counters[Troisieme] = Mediane(troisieme) * Echelle;
}

void BM_PremiereGrille(benchmark::State& Etat) { TravailPuisSauvegarde(Etat, "grille", "lignes", 1); }

void BM_PremiereNote(benchmark::State& Etat) { TravailPuisSauvegarde(Etat, "note", "seconde_ms", 1e3); }

void BM_ImportUneLigne(benchmark::State& Etat) { TravailPuisSauvegarde(Etat, "import", nullptr, 1); }

void BM_FusionCopieProfesseur(benchmark::State& Etat) { TravailPuisSauvegarde(Etat, "fusion", "copie_octets", 1); }

}  // namespace

BENCHMARK(BM_PremiereGrille)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(2000)->Arg(8000)->Arg(16000)->Arg(32000);
BENCHMARK(BM_PremiereNote)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(2000)->Arg(8000)->Arg(16000)->Arg(32000);
BENCHMARK(BM_ImportUneLigne)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(2000)->Arg(8000)->Arg(16000)->Arg(32000);
BENCHMARK(BM_FusionCopieProfesseur)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(2000)->Arg(16000)->Arg(32000);
BENCHMARK(BM_PremiereOuverture)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_CroissanceOuverture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
  // The time zone as on a user's desktop, for the program started too: from the system's file.
  unsetenv("TZ");
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication application(argc, argv);
  QCoreApplication::setOrganizationName("Orvane");
  QCoreApplication::setApplicationName("Eskolan Etablissement Bench");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
