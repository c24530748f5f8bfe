// The text import of 10,000 students (name, first name, birth date, sex, class, place of birth,
// an option) from a Windows-1252 file into a new base, one base made afresh before each import.
// The floor, timed in the same loop right after each import: the same bytes converted from
// Windows-1252, split into lines and fields, and each line's key (name, first name, date)
// found in a hash map (inserted when missing). rapport_plancher: the import's thread CPU
// time over the floor's, both summed over the iterations.
#include "KalColon.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalImportASCII.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <unordered_map>

namespace {

double TempsCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr int NombreLignes = 10000;

// 10,000 different students in 40 classes, as a school's export gives them.
QByteArray FichierEleves() {
  const char* noms[] = {"MARTIN", "BERNARD", "THOMAS", "PETIT", "ROBERT", "RICHARD", "DURAND", "DUBOIS", "MOREAU",
                        "LAURENT", "SIMON", "MICHEL", "LEFÈVRE", "LEROY", "ROUX", "DAVID", "BERTRAND", "MOREL",
                        "FOURNIER", "GIRARD", "BONNET", "DUPONT", "LAMBERT", "FONTAINE", "ROUSSEAU", "VINCENT",
                        "MÜLLER", "FAURE", "ANDRÉ", "MERCIER", "BLANC", "GUÉRIN", "BOYER", "GARNIER", "CHEVALIER",
                        "FRANÇOIS", "LEGRAND", "GAUTHIER", "GARCIA", "PERRIN"};
  const char* prenoms[] = {"Léa", "Hugo", "Chloé", "Lucas", "Emma", "Louis", "Inès", "Gabriel", "Jade", "Raphaël",
                           "Louise", "Arthur", "Zoé", "Jules", "Manon", "Adam", "Camille", "Noé", "Sarah", "Paul",
                           "Anaïs", "Théo", "Lina", "Maël", "Éloïse"};
  const char* lieux[] = {"Paris", "Lyon", "Saint-Étienne", "Orléans", "Besançon", "Nîmes"};
  const char* options[] = {"Latin", "Grec", "Espagnol renforcé", "Allemand"};
  QString texte;
  for (int i = 0; i < NombreLignes; ++i) {
    const int n = i % 40, p = (i / 40) % 25, r = i / 1000;
    const QString nom = QString::fromUtf8(noms[n]) + (r == 0 ? QString() : QStringLiteral("-%1").arg(r));
    const QString date = QStringLiteral("%1/%2/%3").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(2008 + i % 5);
    texte += nom + u';' + QString::fromUtf8(prenoms[p]) + u';' + date + u';' + (i % 2 == 0 ? u'F' : u'M') + u';' +
             QStringLiteral("%1e%2").arg(6 + i % 4).arg(1 + i % 10) + u';' + QString::fromUtf8(lieux[i % 6]) + u';' +
             QString::fromUtf8(options[i % 4]) + QStringLiteral("\r\n");
  }
  QStringEncoder ansi("windows-1252");
  return ansi(texte);
}

// The floor: the bytes converted, split, each line's key found or inserted.
std::size_t Plancher(const QByteArray& Octets) {
  QStringDecoder ansi("windows-1252");
  const QString texte = ansi(Octets);
  std::unordered_map<std::u16string, uint32_t> cles;
  std::u16string cle;
  std::size_t lignes = 0;
  for (qsizetype debut = 0; debut < texte.size();) {
    qsizetype fin = texte.indexOf(u'\n', debut);
    if (fin < 0) fin = texte.size();
    cle.clear();
    int champ = 0;
    for (qsizetype k = debut; k < fin && champ < 3; ++k) {
      const QChar c = texte[k];
      if (c == u';') {
        ++champ;
        cle += u'\t';
      } else if (c != u'\r') {
        cle += c.unicode();
      }
    }
    cles.try_emplace(cle, static_cast<uint32_t>(lignes));
    ++lignes;
    debut = fin + 1;
  }
  return cles.size();
}

void BM_ImporterTexteEleves(benchmark::State& Etat) {
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  EntreeEnseignant = false;
  if (TableColonnes == nullptr) ConstruireCatalogueColonnes();
  const QStringList champs = {"ColEleveNom",     "ColElevePrenom", "ColEleveNaissance", "ColEleveSexe",
                              "ColEleveClasse", "ColEleveLieu",   "ColEleveOption1"};
  for (const QString& n : NomsColonnesGenre(GenreElevesImport))
    ModifierDrapeauxColonne(GenreElevesImport, n, champs.contains(n), ColonneAffichee);
  NumeroterColonnesAffichees(GenreElevesImport, champs);
  const QByteArray octets = FichierEleves();
  double programme = 0, plancher = 0;
  int32_t importes = 0;
  for (auto _ : Etat) {
    Etat.PauseTiming();
    LibererBase();
    NouvelleBase();
    Etat.ResumeTiming();
    const double debut = TempsCpu();
    importes = ImporterTexte(DecoderTexteImport(octets), ImportEleves, u';', false);
    const double milieu = TempsCpu();
    Etat.PauseTiming();
    benchmark::DoNotOptimize(Plancher(octets));
    plancher += TempsCpu() - milieu;
    Etat.ResumeTiming();
    programme += milieu - debut;
  }
  if (Etat.iterations() == 0) return;
  if (importes != NombreLignes || NombreEleves() < static_cast<uint32_t>(NombreLignes))
    Etat.SkipWithError("lignes non importées");
  Etat.counters["lignes"] = importes;
  Etat.counters["plancher_ms"] = plancher / static_cast<double>(Etat.iterations()) * 1e3;
  Etat.counters["rapport_plancher"] = programme / plancher;
  LibererBase();
}
BENCHMARK(BM_ImporterTexteEleves)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
