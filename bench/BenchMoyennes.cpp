// The averages of a large generated school (2,000 students in 80 classes, 12 services each,
// 432,000 grades): opening its saved base, every student's averages for every service and
// trimester (one by one, and a class's students in a service at a time), every student's general
// averages, every class's averages per service, the assignments' statistics, and a save; the
// memory the open base holds.
// The floor, measured in the same run: the same records in plain arrays, read from the same
// file bytes and averaged with the same arithmetic; each program figure is also given as a
// ratio to it (rapport_plancher, on thread CPU time, sums of both; the floor run in turn with
// each round of the program's). The save is compared with the same bytes taken through a save's file
// steps, each save followed by one of them, on the process's CPU time with any child's
// (rapport_plancher_fichier) and on wall time (rapport_plancher_fichier_mur: what the user
// waits for, the file reaching the disk included).
#include "GenerateurEcole.h"

#include "KalCalcul.h"
#include "KalClasse.h"
#include "KalDevoir.h"
#include "KalPeriode.h"
#include "KalRelationDevoirService.h"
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
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <memory>
#include <random>
#include <unistd.h>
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
  std::vector<std::vector<uint32_t>> ElevesDesClasses;  // the students of each entry of ClassesEtServices
};

Contexte& LeContexte() {
  static Contexte c;
  return c;
}

// ---- The floor: plain arrays ----

double TempsMur() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double TempsCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Each section's records as the file holds them.
struct SectionsBrutes {
  std::vector<std::vector<uint8_t>> Sections;
};

uint32_t CardinalA(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

bool LireSectionsBrutes(const QString& Chemin, SectionsBrutes& Lues) {
  QFile fichier(Chemin);
  if (!fichier.open(QIODevice::ReadOnly)) return false;
  const QByteArray octets = fichier.readAll();
  const auto* p = reinterpret_cast<const uint8_t*>(octets.constData());
  std::size_t debut = TailleEnteteBase;
  Lues.Sections.resize(NombreSections + 1);
  for (int32_t s = 1; s <= NombreSections; ++s) {
    const auto n = static_cast<int32_t>(CardinalA(p + 1166 + 4 * (SlotDeSection(s) - 1)));
    const auto taille = static_cast<std::size_t>(DescriptionSection(s).Taille(n));
    if (debut + taille > static_cast<std::size_t>(octets.size())) return false;
    Lues.Sections[static_cast<std::size_t>(s)].assign(p + debut, p + debut + taille);
    debut += taille;
  }
  return true;
}

template <class T>
const T* Enregistrements(const SectionsBrutes& Lues, int32_t Section, std::size_t& Nombre) {
  const auto& v = Lues.Sections[static_cast<std::size_t>(Section)];
  Nombre = v.size() / sizeof(T);
  return reinterpret_cast<const T*>(v.data());
}

// The grades of every student in the main services he follows, by identifiers.
struct Plancher {
  struct Lien {
    uint32_t Devoir, Periode;
  };
  struct Devoir {
    uint16_t Coefficient;
    bool Optionnel;
  };
  SectionsBrutes Lues;
  std::vector<std::vector<Lien>> LiensParService;  // by service identifier, in assignment order
  std::vector<Devoir> Devoirs;                     // by identifier
  std::vector<std::pair<uint32_t, std::vector<uint32_t>>> ElevesEtServices;
  std::vector<uint32_t> Trimestres;                // period identifiers
};

Plancher& LePlancher() {
  static Plancher p;
  return p;
}

uint32_t IdentifiantDe(void* Table, uint32_t Numero) {
  AllerAEnregistrement(Table, Numero);
  return CardinalA(static_cast<const uint8_t*>(Table));
}

ValeurNote MoyennePlancher(const Plancher& P, const TypeNoteDEleve* Notes, std::size_t NombreNotes, uint32_t Eleve,
                           uint32_t Service, uint32_t Periode, AccumulateurNotes& Acc) {
  Acc.Longueur = Acc.NombreNormales = Acc.NombreOptionnelles = 0;
  for (const Plancher::Lien& l : P.LiensParService[Service]) {
    if (l.Periode != Periode) continue;
    const TypeNoteDEleve* n = std::lower_bound(Notes, Notes + NombreNotes, std::pair{l.Devoir, Eleve},
                                               [](const TypeNoteDEleve& a, std::pair<uint32_t, uint32_t> c) {
                                                 return a.Devoir < c.first || (a.Devoir == c.first && a.Eleve < c.second);
                                               });
    if (n == Notes + NombreNotes || n->Devoir != l.Devoir || n->Eleve != Eleve) continue;
    const Plancher::Devoir& d = P.Devoirs[l.Devoir];
    AjouterNoteAccumulateur(n->Note, static_cast<int16_t>(d.Coefficient), d.Optionnel, Acc);
  }
  return MoyenneAccumulateur(Acc, true, CoefficientUn, CoefficientUn, ArrondiAucun);
}

int64_t MoyennesPlancher(const Plancher& P) {
  std::size_t nombre = 0;
  const TypeNoteDEleve* notes = Enregistrements<TypeNoteDEleve>(P.Lues, SectionNotesDEleve, nombre);
  AccumulateurNotes acc;
  InitialiserAccumulateur(acc);
  int64_t n = 0;
  for (uint32_t periode : P.Trimestres)
    for (const auto& [eleve, services] : P.ElevesEtServices)
      for (uint32_t s : services) {
        benchmark::DoNotOptimize(MoyennePlancher(P, notes, nombre, eleve, s, periode, acc));
        ++n;
      }
  return n;
}

bool Synchroniser(const QString& Chemin) {
  const int fd = ::open(QFile::encodeName(Chemin).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool fait = ::fsync(fd) == 0;
  ::close(fd);
  return fait;
}

// The sections written as a plain file.
bool EcrireSections(const QString& Chemin, const SectionsBrutes& Lues) {
  QFile fichier(Chemin);
  if (!fichier.open(QIODevice::WriteOnly)) return false;
  std::vector<uint8_t> entete(TailleEnteteBase, 0);
  bool fait = fichier.write(reinterpret_cast<const char*>(entete.data()), static_cast<qint64>(entete.size())) ==
              static_cast<qint64>(entete.size());
  for (const auto& section : Lues.Sections)
    fait = fait && fichier.write(reinterpret_cast<const char*>(section.data()), static_cast<qint64>(section.size())) ==
                       static_cast<qint64>(section.size());
  return fichier.flush() && fait;
}

// The same sections through the file steps every save takes: a temporary file written and
// flushed to disk, the base kept as the backup, the temporary file renamed to the base.
bool SauverSections(const QString& Chemin, const SectionsBrutes& Lues) {
  const QString dossier = QFileInfo(Chemin).absolutePath();
  const QString temporaire = dossier + QStringLiteral("/plancher.$$$");
  const QString sauvegarde = Chemin + QStringLiteral(".bak");
  if (!EcrireSections(temporaire, Lues) || !Synchroniser(temporaire)) return false;
  if (QFileInfo::exists(Chemin)) {
    const QByteArray provisoire = QFile::encodeName(sauvegarde + QStringLiteral(".$$$"));
    ::unlink(provisoire.constData());
    if (::link(QFile::encodeName(Chemin).constData(), provisoire.constData()) != 0 ||
        ::rename(provisoire.constData(), QFile::encodeName(sauvegarde).constData()) != 0 || !Synchroniser(dossier))
      return false;
  }
  return ::rename(QFile::encodeName(temporaire).constData(), QFile::encodeName(Chemin).constData()) == 0 &&
         Synchroniser(dossier);
}

// The floor's arrays from the saved file, its times measured.
bool PreparerPlancher(const QString& Chemin, const std::vector<std::pair<uint32_t, std::vector<uint32_t>>>& Eleves,
                      const std::vector<uint32_t>& Trimestres) {
  Plancher& p = LePlancher();
  if (DescriptionSection(SectionDevoirs).Taille(1) != sizeof(TypeDevoir) ||
      DescriptionSection(SectionRelationsDevoirService).Taille(1) != sizeof(TypeRelationDevoirService) ||
      DescriptionSection(SectionNotesDEleve).Taille(1) != sizeof(TypeNoteDEleve))
    return false;
  if (!LireSectionsBrutes(Chemin, p.Lues)) return false;
  std::size_t n = 0;
  const TypeDevoir* devoirs = Enregistrements<TypeDevoir>(p.Lues, SectionDevoirs, n);
  for (std::size_t i = 0; i < n; ++i) {
    if (devoirs[i].Identifiant >= p.Devoirs.size()) p.Devoirs.resize(devoirs[i].Identifiant + 1);
    p.Devoirs[devoirs[i].Identifiant] = {devoirs[i].Coefficient, devoirs[i].Optionnel != 0};
  }
  const TypeRelationDevoirService* liens = Enregistrements<TypeRelationDevoirService>(p.Lues, SectionRelationsDevoirService, n);
  for (std::size_t i = 0; i < n; ++i) {
    if (liens[i].Service >= p.LiensParService.size()) p.LiensParService.resize(liens[i].Service + 1);
    p.LiensParService[liens[i].Service].push_back({liens[i].Devoir, liens[i].Periode});
  }
  for (auto& v : p.LiensParService)
    std::sort(v.begin(), v.end(), [](const Plancher::Lien& a, const Plancher::Lien& b) { return a.Devoir < b.Devoir; });
  for (const auto& [eleve, services] : Eleves) {
    std::vector<uint32_t> ids;
    for (uint32_t s : services) {
      const uint32_t id = IdentifiantDe(TableServices, s);
      if (id < p.LiensParService.size()) ids.push_back(id);
    }
    p.ElevesEtServices.emplace_back(IdentifiantDe(TableEleves, eleve), std::move(ids));
  }
  for (uint32_t t : Trimestres) p.Trimestres.push_back(IdentifiantDe(TablePeriodes, t));
  return true;
}

// The floor's averages run after each round of the program's, outside the benchmark's own
// time, so that both meet the same state of the machine; the ratio on the sums of both.
class PlancherAlterne {
 public:
  void Commencer() { Debut = TempsCpu(); }
  // The program's round ends: its time noted, then the floor's round run and timed.
  void Alterner(benchmark::State& Etat) {
    const double fin = TempsCpu();
    Programme += fin - Debut;
    Etat.PauseTiming();
    benchmark::DoNotOptimize(MoyennesPlancher(LePlancher()));
    Plancher += TempsCpu() - fin;
    Etat.ResumeTiming();
  }
  void Noter(benchmark::State& Etat) const {
    if (Etat.iterations() == 0 || Plancher <= 0) return;
    Etat.counters["rapport_plancher"] = Programme / Plancher;
    Etat.counters["plancher_ms"] = Plancher / static_cast<double>(Etat.iterations()) * 1e3;
  }

 private:
  double Debut = 0, Programme = 0, Plancher = 0;
};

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
  for (const auto& [classe, services] : c.ClassesEtServices) {
    std::vector<uint32_t> eleves;
    for (const auto& [eleve, suivis] : c.ElevesEtServices) {
      AllerAEnregistrement(TableEleves, eleve);
      if (TableEleves->Annees[1].Classe == classe) eleves.push_back(eleve);
    }
    c.ElevesDesClasses.push_back(std::move(eleves));
  }
  return PreparerPlancher(c.Chemin, c.ElevesEtServices, c.Ecole.Trimestres);
}

// Heap bytes in use (the allocator's own figure).
double TasUtilise() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

void BM_OuvrirBase(benchmark::State& Etat) {
  if (!Preparer()) return Etat.SkipWithError("école non préparée");
  // The floor read in the same loop, in turn with each open, so that both meet the same state
  // of the machine.
  double programme = 0, plancher = 0;
  for (auto _ : Etat) {
    const double debut = TempsCpu();
    if (!Ouvrir()) Etat.SkipWithError("base non ouverte");
    programme += TempsCpu() - debut;
    Etat.PauseTiming();
    const double avant = TempsCpu();
    SectionsBrutes l;
    LireSectionsBrutes(LeContexte().Chemin, l);
    benchmark::DoNotOptimize(l.Sections.data());
    plancher += TempsCpu() - avant;
    Etat.ResumeTiming();
  }
  if (Etat.iterations() > 0 && plancher > 0) {
    Etat.counters["rapport_plancher"] = programme / plancher;
    Etat.counters["plancher_ms"] = plancher / static_cast<double>(Etat.iterations()) * 1e3;
  }
  // The memory the open base holds: the heap in use after an open less that after freeing it;
  // the process's resident size beside it.
  LibererBase();
  const double avant = TasUtilise();
  if (!Ouvrir()) Etat.SkipWithError("base non ouverte");
  Etat.counters["memoire_base_mo"] = (TasUtilise() - avant) / 1048576.0;
  QFile statut(QStringLiteral("/proc/self/status"));
  if (statut.open(QIODevice::ReadOnly))
    for (const QByteArray& ligne : statut.readAll().split('\n'))
      if (ligne.startsWith("VmRSS:"))
        Etat.counters["memoire_processus_mo"] = ligne.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
}

void BM_PlancherLecture(benchmark::State& Etat) {
  if (!Preparer()) return Etat.SkipWithError("école non préparée");
  for (auto _ : Etat) {
    SectionsBrutes l;
    LireSectionsBrutes(LeContexte().Chemin, l);
    benchmark::DoNotOptimize(l.Sections.data());
  }
}

void BM_PlancherMoyennesEleveService(benchmark::State& Etat) {
  if (!Preparer()) return Etat.SkipWithError("école non préparée");
  int64_t n = 0;
  for (auto _ : Etat) n = MoyennesPlancher(LePlancher());
  Etat.counters["moyennes"] = static_cast<double>(n);
}

// Every student's averages in each of his services for each trimester, one at a time, as the
// screens ask them: the number asked and the number of those that concern the student.
std::pair<int64_t, int64_t> MoyennesUneAUne(const Contexte& c) {
  int64_t demandees = 0, concernees = 0;
  for (uint32_t t = 0; t < 3; ++t) {
    SelectionnerTrimestre(c.Ecole, t);
    for (const auto& [eleve, services] : c.ElevesEtServices) {
      AllerAEnregistrement(TableEleves, eleve);
      for (uint32_t s : services) {
        ValeurNote b, m, e;
        MoyennesEleveService(s, 0, true, true, b, m, e);
        benchmark::DoNotOptimize(m);
        ++demandees;
        concernees += m != NoteNonConcernee ? 1 : 0;
      }
    }
  }
  return {demandees, concernees};
}

void BM_MoyennesEleveService(benchmark::State& Etat) {
  if (!Preparer()) return Etat.SkipWithError("école non préparée");
  const Contexte& c = LeContexte();
  int64_t n = 0;
  PlancherAlterne plancher;
  for (auto _ : Etat) {
    plancher.Commencer();
    n = MoyennesUneAUne(c).first;
    plancher.Alterner(Etat);
  }
  plancher.Noter(Etat);
  Etat.counters["moyennes"] = static_cast<double>(n);
}

// The same averages with the system clock, as the program runs (the time zone from the system:
// TZ is unset in main); the floor's averages timed in the same loop after each round (outside
// the benchmark's own time), the ratio on the sums of both.
void BM_MoyennesEleveServiceHorlogeSysteme(benchmark::State& Etat) {
  if (!Preparer()) return Etat.SkipWithError("école non préparée");
  const Contexte& c = LeContexte();
  const int64_t attendues = MoyennesUneAUne(c).second;
  FixerHorloge(nullptr);
  int64_t concernees = 0;
  PlancherAlterne plancher;
  for (auto _ : Etat) {
    plancher.Commencer();
    concernees = MoyennesUneAUne(c).second;
    plancher.Alterner(Etat);
  }
  FixerHorloge([] { return 45700.5; });
  if (concernees != attendues) Etat.SkipWithError("moyennes différentes avec l'horloge du système");
  plancher.Noter(Etat);
  Etat.counters["moyennes_concernees"] = static_cast<double>(concernees);
}

// The same averages, a class's students in one service at a time.
void BM_MoyennesElevesClasseService(benchmark::State& Etat) {
  if (!Preparer()) return Etat.SkipWithError("école non préparée");
  const Contexte& c = LeContexte();
  int64_t n = 0;
  std::vector<MoyennesDEleve> moyennes;
  PlancherAlterne plancher;
  for (auto _ : Etat) {
    plancher.Commencer();
    n = 0;
    for (uint32_t t = 0; t < 3; ++t) {
      SelectionnerTrimestre(c.Ecole, t);
      for (std::size_t k = 0; k < c.ClassesEtServices.size(); ++k)
        for (uint32_t s : c.ClassesEtServices[k].second) {
          MoyennesElevesService(s, 0, true, true, c.ElevesDesClasses[k], moyennes);
          for (const MoyennesDEleve& m : moyennes) n += m.Nette != NoteNonConcernee ? 1 : 0;
          benchmark::DoNotOptimize(moyennes.data());
        }
    }
    plancher.Alterner(Etat);
  }
  plancher.Noter(Etat);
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

// Every assignment's average and mean gaps worked out again, as the end of a load does (its
// grades stored in the order of their assignments, its statistics already up to date); and the
// same arithmetic alone on as many lists of 25 grades.
void BM_StatistiquesDevoirs(benchmark::State& Etat) {
  if (!Preparer()) return Etat.SkipWithError("école non préparée");
  for (auto _ : Etat) CalculerStatistiquesDevoirs();
  Etat.counters["notes"] = static_cast<double>(NombreNotesDEleve());
}

void BM_MoyenneEtEcartsNotes(benchmark::State& Etat) {
  std::mt19937 alea(5);
  std::vector<std::vector<ValeurNote>> listes(17280);
  for (auto& l : listes)
    for (int k = 0; k < 25; ++k)
      l.push_back(alea() % 20 == 0 ? NoteAbsent : static_cast<ValeurNote>(alea() % 21 * 256 + alea() % 100));
  for (auto _ : Etat)
    for (const auto& l : listes) {
      ValeurNote m, h, b;
      MoyenneEtEcartsNotes(l, false, m, h, b);
      benchmark::DoNotOptimize(m + h + b);
    }
}

// The process's CPU time, its ended children's included (a save waits for any child it starts).
double TempsCpuAvecEnfants() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  rusage enfants{};
  getrusage(RUSAGE_CHILDREN, &enfants);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9 +
         static_cast<double>(enfants.ru_utime.tv_sec + enfants.ru_stime.tv_sec) +
         static_cast<double>(enfants.ru_utime.tv_usec + enfants.ru_stime.tv_usec) * 1e-6;
}

void BM_EcrireBase(benchmark::State& Etat) {
  if (!Preparer()) return Etat.SkipWithError("école non préparée");
  const QString chemin = LeContexte().Dossier->path() + QStringLiteral("/Copie.kal");
  // The floor: the same bytes through the file steps of a save (written, flushed to disk, the
  // base kept as the backup, renamed, the folder flushed), taken in turn with the program's
  // save so that both meet the same state of the disk. Wall time (what the user waits for)
  // and CPU time, any child's included.
  const QString plancher = LeContexte().Dossier->path() + QStringLiteral("/Plancher.kal");
  double programme = 0, fichier = 0, programmeMur = 0, fichierMur = 0;
  for (auto _ : Etat) {
    const double debutMur = TempsMur();
    const double debut = TempsCpuAvecEnfants();
    if (!EcrireBase(chemin, false)) Etat.SkipWithError("base non écrite");
    const double milieu = TempsCpuAvecEnfants();
    const double milieuMur = TempsMur();
    Etat.PauseTiming();
    const double avantMur = TempsMur();
    const double avant = TempsCpuAvecEnfants();
    SauverSections(plancher, LePlancher().Lues);
    fichier += TempsCpuAvecEnfants() - avant;
    fichierMur += TempsMur() - avantMur;
    Etat.ResumeTiming();
    programme += milieu - debut;
    programmeMur += milieuMur - debutMur;
  }
  if (Etat.iterations() == 0 || fichier <= 0 || fichierMur <= 0) return;
  const auto n = static_cast<double>(Etat.iterations());
  Etat.counters["cpu_ms"] = programme / n * 1e3;
  Etat.counters["plancher_fichier_ms"] = fichier / n * 1e3;
  Etat.counters["rapport_plancher_fichier"] = programme / fichier;
  Etat.counters["mur_ms"] = programmeMur / n * 1e3;
  Etat.counters["plancher_fichier_mur_ms"] = fichierMur / n * 1e3;
  Etat.counters["rapport_plancher_fichier_mur"] = programmeMur / fichierMur;
}

// The save's check alone, on the saved file's bytes held in memory.
void BM_ControleEnregistrement(benchmark::State& Etat) {
  if (!Preparer()) return Etat.SkipWithError("école non préparée");
  QFile fichier(LeContexte().Chemin);
  if (!fichier.open(QIODevice::ReadOnly)) return Etat.SkipWithError("base illisible");
  const QByteArray octets = fichier.readAll();
  for (auto _ : Etat)
    if (!BaseRelisible(reinterpret_cast<const uint8_t*>(octets.constData()), static_cast<std::size_t>(octets.size())))
      Etat.SkipWithError("base refusée");
}

}  // namespace

BENCHMARK(BM_PlancherLecture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OuvrirBase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlancherMoyennesEleveService)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoyennesEleveService)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoyennesEleveServiceHorlogeSysteme)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoyennesElevesClasseService)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoyennesGeneralesEleve)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoyennesClasseService)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatistiquesDevoirs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoyenneEtEcartsNotes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EcrireBase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ControleEnregistrement)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The time zone as on a user's desktop: from the system's file.
  unsetenv("TZ");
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
