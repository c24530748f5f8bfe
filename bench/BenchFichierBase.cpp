// Writing and reading a base of a large school: 2,000 students, 80 classes, 960 services,
// 17,280 assignments and 432,000 grades, filled directly through the table layer. The floor
// beside them: the same file bytes copied into one plain array per section, and written back.
// Then the refusal of a forged header whose count in one section announces a 2 GB file of
// zeros (sparse: nothing written), for the sections whose records are dropped rather than
// refused; and the same count given to a section of the school's own file, read after the
// school's sections before it.
#include "KalClasse.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalMatiere.h"
#include "KalNoteDEleve.h"
#include "KalProfesseur.h"
#include "KalService.h"
#include "KalTables.h"

#include "TableInd.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Every benchmark here starts from the same generated base. GenererBase fills the global tables
// through Inserer and Ecrire turns them into bytes; these bytes are then timed through the real
// reader, copied as a floor, or patched in their header to make a forged file. The tables are
// shared global state, so each benchmark builds them itself and destroys them when done. In the
// header the counts are placed by section slot, whereas the sections' bytes follow one another in
// section number order, so finding a section means adding up the sizes of those before it.
template <class T>
uint32_t Inserer(T* Table, const T& r) {
  // The table pointer addresses the current record, so this fills the buffer that
  // AjouterEnregistrement stores next; whatever the buffer held is overwritten.
  std::memcpy(static_cast<void*>(Table), &r, sizeof(T));
  AjouterEnregistrement(Table);
  return NumeroEnregistrement(Table);
}

// Records refer to one another by the record number Inserer returns, which is known only after
// insertion. Hence the order: teachers and subjects, then each class, its students, its services,
// their assignments and the grades.
void GenererBase() {
  CreerToutesTables();
  constexpr int Classes = 80, ElevesParClasse = 25, ServicesParClasse = 12, DevoirsParService = 18;
  TypeProfesseur p{};
  std::vector<uint32_t> professeurs;
  for (int i = 1; i <= 40; ++i) {
    p.Identifiant = static_cast<uint32_t>(i);
    p.Nom = "Prof" + std::to_string(i);
    professeurs.push_back(Inserer(TableProfesseurs, p));
  }
  TypeMatiere m{};
  std::vector<uint32_t> matieres;
  for (int i = 1; i <= ServicesParClasse; ++i) {
    m.Identifiant = static_cast<uint32_t>(i);
    m.Libelle = "Matiere" + std::to_string(i);
    matieres.push_back(Inserer(TableMatieres, m));
  }
  // These run on across classes and are not reset for each one, so identifiers stay unique over
  // the whole school.
  uint32_t eleveId = 0, serviceId = 0, devoirId = 0;
  for (int c = 1; c <= Classes; ++c) {
    TypeClasse cl{};
    ViderClasse(cl);
    cl.Identifiant = static_cast<uint32_t>(c);
    cl.Nom = "Classe" + std::to_string(c);
    uint32_t classe = Inserer(TableClasses, cl);
    std::vector<uint32_t> eleves;
    for (int e = 0; e < ElevesParClasse; ++e) {
      TypeEleve el{};
      el.Identifiant = ++eleveId;
      el.Nom = "Eleve" + std::to_string(eleveId);
      el.Annees[1].Classe = classe;
      eleves.push_back(Inserer(TableEleves, el));
    }
    for (int s = 0; s < ServicesParClasse; ++s) {
      TypeService sv{};
      ViderService(sv);
      sv.Identifiant = ++serviceId;
      sv.Matiere = matieres[static_cast<std::size_t>(s)];
      // Shifting by the class gives each class twelve different teachers and shares the work
      // evenly: class 1 takes indexes 1 to 12, class 39 takes 39, then 0 to 10. Each teacher ends
      // with 24 services.
      sv.Professeur = professeurs[static_cast<std::size_t>((c + s) % 40)];
      sv.Classe = classe;
      uint32_t service = Inserer(TableServices, sv);
      // A service is its own parent here. Its number exists only once it is inserted, so the
      // record is written a second time.
      TableServices->Parent = service;
      ModifierEnregistrement(TableServices);
      for (int d = 0; d < DevoirsParService; ++d) {
        TypeDevoir dv{};
        ViderDevoir(dv);
        dv.Identifiant = ++devoirId;
        dv.Service = service;
        dv.Date = 45500 + d * 7;
        dv.Coefficient = 256;
        uint32_t devoir = Inserer(TableDevoirs, dv);
        for (uint32_t eleve : eleves) {
          TypeNoteDEleve n{};
          // A grade from 0.00 to 20.00: whole points, then hundredths.
          const uint32_t centiemes = (eleve * 37 + devoir) % 2001;
          // The high part holds whole points and the low part hundredths: student 50 and
          // assignment 3 give 1853, stored as 18 * 256 + 53 = 4661. The modulo 2001 caps the grade
          // at 20.00, stored as 5120, well within 16 bits.
          n.Note = static_cast<int16_t>((centiemes / 100) * 256 + centiemes % 100);
          n.Eleve = eleve;
          n.Devoir = devoir;
          Inserer(TableNotesDEleve, n);
        }
      }
    }
  }
  // The identifiers were assigned by hand above, so the last one used in each of these sections is
  // recorded by hand too: 2000, 960 and 17280.
  DerniersIdentifiants[SlotDeSection(SectionEleves)] = static_cast<int32_t>(eleveId);
  DerniersIdentifiants[SlotDeSection(SectionServices)] = static_cast<int32_t>(serviceId);
  DerniersIdentifiants[SlotDeSection(SectionDevoirs)] = static_cast<int32_t>(devoirId);
}

std::vector<uint8_t> Ecrire() {
  std::vector<uint8_t> octets;
  // Reserving 8 MB limits regrowth during the timed write; BM_PlancherEcrire reserves as much, so
  // both sides pay for the same first allocation.
  octets.reserve(8 << 20);
  TFluxEcriture flux(octets);
  EcrireTablesBase(flux);
  return octets;
}

void BM_EcrireBase(benchmark::State& Etat) {
  GenererBase();
  for (auto _ : Etat) {
    std::vector<uint8_t> octets = Ecrire();
    benchmark::DoNotOptimize(octets.data());
    Etat.counters["octets"] = static_cast<double>(octets.size());
  }
  DetruireToutesTables();
}

void BM_LireBase(benchmark::State& Etat) {
  GenererBase();
  const std::vector<uint8_t> octets = Ecrire();
  for (auto _ : Etat) {
    // The tables are created anew inside the timed loop, so their creation is part of the measured
    // read.
    CreerToutesTables();
    TFluxLecture flux(octets);
    uint32_t erreurs = 0;
    ContexteLecture contexte;
    // The header must be read first: it receives the context that the section reader then takes,
    // and a refused header stops before any section.
    bool lue = LireEnteteBase(flux, contexte, false, erreurs) && LireTablesBase(flux, contexte);
    if (!lue || NombreNotesDEleve() != 432000) Etat.SkipWithError("base non relue");
  }
  DetruireToutesTables();
}

// Copies the four bytes instead of casting the pointer, because the counts start at offset 1166,
// which is not a multiple of 4.
uint32_t Cardinal(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Each section's records of a written base as plain arrays.
std::vector<std::vector<uint8_t>> LireSectionsBrutes(const std::vector<uint8_t>& Octets) {
  // One extra entry lets section numbers from 1 index the vector directly; entry 0 stays empty.
  std::vector<std::vector<uint8_t>> sections(NombreSections + 1);
  std::size_t debut = TailleEnteteBase;
  for (int32_t s = 1; s <= NombreSections; ++s) {
    // Slots count from 1, hence the minus one: slot 3 has its count at 1166 + 8 = 1174.
    const auto n = static_cast<int32_t>(Cardinal(Octets.data() + 1166 + 4 * (SlotDeSection(s) - 1)));
    const auto taille = static_cast<std::size_t>(DescriptionSection(s).Taille(n));
    sections[static_cast<std::size_t>(s)].assign(Octets.begin() + static_cast<std::ptrdiff_t>(debut),
                                                 Octets.begin() + static_cast<std::ptrdiff_t>(debut + taille));
    debut += taille;
  }
  return sections;
}

void BM_PlancherEcrire(benchmark::State& Etat) {
  GenererBase();
  const auto sections = LireSectionsBrutes(Ecrire());
  for (auto _ : Etat) {
    std::vector<uint8_t> octets;
    octets.reserve(8 << 20);
    // The header is only zeros: the floor measures moving the volume of bytes, not producing a
    // readable base.
    octets.resize(TailleEnteteBase, 0);
    for (const auto& section : sections) octets.insert(octets.end(), section.begin(), section.end());
    benchmark::DoNotOptimize(octets.data());
  }
  DetruireToutesTables();
}

// The timed part is one allocation and one copy per section, with no record examined.
void BM_PlancherLire(benchmark::State& Etat) {
  GenererBase();
  const std::vector<uint8_t> octets = Ecrire();
  for (auto _ : Etat) {
    auto sections = LireSectionsBrutes(octets);
    benchmark::DoNotOptimize(sections.data());
  }
  DetruireToutesTables();
}

}  // namespace

// Section Etat.range(0) of a valid header announcing 2 GB of zeros, read until refused.
void BM_RefuserEnTeteForge(benchmark::State& Etat) {
  const auto section = static_cast<int32_t>(Etat.range(0));
  GenererBase();
  std::vector<uint8_t> entete = Ecrire();
  DetruireToutesTables();
  entete.resize(TailleEnteteBase);
  // With every count cleared, the section under test starts right after the header and is the only
  // one with records.
  for (int32_t s = 1; s <= NombreSections; ++s) std::memset(entete.data() + 1166 + 4 * (SlotDeSection(s) - 1), 0, 4);
  const int64_t taille = int64_t{1} << 31;
  // Taking the header off 2^31 keeps the count within a signed 32-bit integer even for one-byte
  // records. The shift is done in 64 bits because 2^31 does not fit in an int.
  const auto n = static_cast<int32_t>((taille - TailleEnteteBase) / DescriptionSection(section).Taille(1));
  std::memcpy(entete.data() + 1166 + 4 * (SlotDeSection(section) - 1), &n, 4);
  QTemporaryDir dossier;
  QFile f(dossier.filePath(QStringLiteral("forgee.kal")));
  // The file is extended to the exact length the count announces, so the reader does not run out
  // of bytes before it can refuse the records.
  if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char*>(entete.data()), TailleEnteteBase) != TailleEnteteBase ||
      !f.resize(TailleEnteteBase + DescriptionSection(section).Taille(n))) {
    Etat.SkipWithError("fichier non écrit");
    return;
  }
  f.close();
  std::vector<uint8_t> fenetre(1 << 20);
  for (auto _ : Etat) {
    CreerToutesTables();
    const int fd = ::open(QFile::encodeName(f.fileName()).constData(), O_RDONLY | O_CLOEXEC);
    TFluxLecture flux(fd, static_cast<std::size_t>(f.size()), fenetre);
    uint32_t erreurs = 0;
    ContexteLecture contexte;
    const bool lue = LireEnteteBase(flux, contexte, false, erreurs) && LireTablesBase(flux, contexte);
    ::close(fd);
    // Here a successful read is the error: the benchmark only has meaning if the forged count is
    // refused.
    if (lue) Etat.SkipWithError("en-tête forgé accepté");
  }
  DetruireToutesTables();
}

namespace {

// Reads the base file at Chemin as the open does; true when it loads.
bool LireFichier(const QString& Chemin, std::vector<uint8_t>& Fenetre) {
  // As the open: a refusal before leaves the load failed.
  EchecChargement = false;
  CreerToutesTables();
  const int fd = ::open(QFile::encodeName(Chemin).constData(), O_RDONLY | O_CLOEXEC);
  TFluxLecture flux(fd, static_cast<std::size_t>(QFileInfo(Chemin).size()), Fenetre);
  uint32_t erreurs = 0;
  ContexteLecture contexte;
  const bool lue = LireEnteteBase(flux, contexte, false, erreurs) && LireTablesBase(flux, contexte);
  ::close(fd);
  return lue;
}

}  // namespace

// The large school's file whose section Etat.range(0) is given a count covering the rest of a
// 2 GB file (its own bytes from that section on, then a hole), read until refused. The floor,
// timed in the same loop right before: the school's own file read whole. rapport_plancher: the
// refusal's time over the floor's.
void BM_RefuserEnTeteForgeApresLaBase(benchmark::State& Etat) {
  const auto section = static_cast<int32_t>(Etat.range(0));
  GenererBase();
  std::vector<uint8_t> octets = Ecrire();
  DetruireToutesTables();
  QTemporaryDir dossier;
  const QString base = dossier.filePath(QStringLiteral("base.kal")), forgee = dossier.filePath(QStringLiteral("forgee.kal"));
  QFile b(base);
  if (!b.open(QIODevice::WriteOnly) ||
      b.write(reinterpret_cast<const char*>(octets.data()), static_cast<qint64>(octets.size())) != static_cast<qint64>(octets.size())) {
    Etat.SkipWithError("base non écrite");
    return;
  }
  b.close();
  int64_t debut = TailleEnteteBase;
  // Adds up the real sizes of the earlier sections, whose counts stay intact, to find where the
  // tested section begins.
  for (int32_t s = 1; s < section; ++s)
    debut += DescriptionSection(s).Taille(static_cast<int32_t>(Cardinal(octets.data() + 1166 + 4 * (SlotDeSection(s) - 1))));
  // Later sections are announced as empty, since the enlarged section now takes over their bytes.
  for (int32_t s = section + 1; s <= NombreSections; ++s) std::memset(octets.data() + 1166 + 4 * (SlotDeSection(s) - 1), 0, 4);
  const int64_t taille = int64_t{1} << 31;
  const auto n = static_cast<int32_t>((taille - debut) / DescriptionSection(section).Taille(1));
  std::memcpy(octets.data() + 1166 + 4 * (SlotDeSection(section) - 1), &n, 4);
  QFile f(forgee);
  if (!f.open(QIODevice::WriteOnly) ||
      f.write(reinterpret_cast<const char*>(octets.data()), static_cast<qint64>(octets.size())) != static_cast<qint64>(octets.size()) ||
      !f.resize(debut + DescriptionSection(section).Taille(n))) {
    Etat.SkipWithError("fichier non écrit");
    return;
  }
  f.close();
  // Both reads share this window, so the ratio does not depend on different buffer sizes.
  std::vector<uint8_t> fenetre(256 * 1024);
  double refus = 0, plancher = 0;
  for (auto _ : Etat) {
    const auto t0 = std::chrono::system_clock::now();
    const bool lue = LireFichier(base, fenetre);
    const auto t1 = std::chrono::system_clock::now();
    const bool forgeeLue = LireFichier(forgee, fenetre);
    const auto t2 = std::chrono::system_clock::now();
    if (!lue || forgeeLue) {
      Etat.SkipWithError(forgeeLue ? "en-tête forgé accepté" : "base non relue");
      break;
    }
    // Only the refusal is reported as the benchmark's time; the floor read enters through the
    // counter alone.
    Etat.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    refus += std::chrono::duration<double>(t2 - t1).count();
    plancher += std::chrono::duration<double>(t1 - t0).count();
  }
  DetruireToutesTables();
  // The floor stays at zero if the first iteration fails, hence the guard. A refusal of 30 ms
  // against a floor of 20 ms gives 1.5.
  Etat.counters["rapport_plancher"] = plancher > 0 ? refus / plancher : 0;
}

BENCHMARK(BM_PlancherEcrire)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EcrireBase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlancherLire)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LireBase)->Unit(benchmark::kMillisecond);
// Each Arg is a separate run, received by the benchmark as Etat.range(0).
BENCHMARK(BM_RefuserEnTeteForge)
    ->Arg(SectionRelationsMatiereMEF)
    ->Arg(SectionEleves)
    ->Arg(SectionPeriodes)
    ->Arg(SectionServices)
    ->Arg(SectionRelationsDevoirService)
    ->Arg(SectionAppreciations)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuserEnTeteForgeApresLaBase)
    ->Arg(SectionEleves)
    ->Arg(SectionDevoirs)
    ->Arg(SectionNotesDEleve)
    ->Arg(SectionAppreciations)
    ->Arg(SectionAbsences)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
