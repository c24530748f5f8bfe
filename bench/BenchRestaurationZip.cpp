// The restore of a zip archive of many bases (250, 1,000 and 4,000 members, each a new school's
// base), through the command with its dialogs scripted: every member's first bytes checked,
// every member written. The floor, timed in the same loop right after each restore: the same
// archive opened once and each member written to its own file by the zip library, nothing
// checked. par_membre_ms: the restore's wall time per member, which stays flat as the members
// grow when the restore is linear; rapport_plancher: the restore's time over the floor's, both
// summed over the iterations.
#include "Compactage.h"
#include "EcnZip.h"
#include "KalFichier.h"

#include "Bancs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

namespace {

double Maintenant() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The archive and the folder, answered in turn.
class DialoguesFixes : public TDialoguesArchive {
 public:
  QString Archive, Dossier;
  bool Ouvrir(const QString&, const QString&, const QString&, QString& Chemin) override {
    Chemin = Archive;
    return true;
  }
  bool Repertoire(const QString&, const QString&, QString& Chemin) override {
    Chemin = Dossier;
    return true;
  }
};

// An archive of Membres copies of a new school's base, built once for each size.
struct ArchiveDeBases {
  QTemporaryDir Dossier;
  QString Chemin;
  std::vector<uint8_t> Base;
  explicit ArchiveDeBases(int Membres) {
    NouvelleBase();
    TFluxEcriture flux(Base);
    EcrireTablesBase(flux);
    LibererBase();
    Chemin = Dossier.filePath(QStringLiteral("bases.zip"));
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(Chemin).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    for (int i = 0; i < Membres; ++i)
      zip_file_add(z, QStringLiteral("b%1.kal").arg(i, 4, 10, QLatin1Char('0')).toUtf8().constData(),
                   zip_source_buffer(z, Base.data(), Base.size(), 0), 0);
    zip_close(z);
  }
};

ArchiveDeBases& Archive(int Membres) {
  static std::map<int, std::unique_ptr<ArchiveDeBases>> archives;
  auto& a = archives[Membres];
  if (!a) {
    a = std::make_unique<ArchiveDeBases>(Membres);
    LiberationsBancs().push_back([] { archives.clear(); });
  }
  return *a;
}

// The floor: the archive opened once, each member written as it is.
int Plancher(const QString& Archive, const QString& Dossier) {
  int code = 0;
  zip_t* z = zip_open(QFile::encodeName(Archive).constData(), ZIP_RDONLY, &code);
  const zip_int64_t n = zip_get_num_entries(z, 0);
  std::vector<char> tampon(1 << 16);
  int ecrits = 0;
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
    QFile sortie(QDir(Dossier).filePath(QString::fromUtf8(zip_get_name(z, static_cast<zip_uint64_t>(i), 0))));
    if (f == nullptr || !sortie.open(QIODevice::WriteOnly)) break;
    for (zip_int64_t lus; (lus = zip_fread(f, tampon.data(), tampon.size())) > 0;) sortie.write(tampon.data(), lus);
    zip_fclose(f);
    ++ecrits;
  }
  zip_discard(z);
  return ecrits;
}

void BM_RestaurerArchiveDeBases(benchmark::State& Etat) {
  const int membres = static_cast<int>(Etat.range(0));
  ArchiveDeBases& archive = Archive(membres);
  double restauration = 0, plancher = 0;
  for (auto _ : Etat) {
    QTemporaryDir cible, dossierPlancher;
    DialoguesFixes dialogues;
    dialogues.Archive = archive.Chemin;
    dialogues.Dossier = cible.path();
    const double t0 = Maintenant();
    ArchiverRestaurerBase(false, &dialogues);
    const double t1 = Maintenant();
    const int ecrits = Plancher(archive.Chemin, dossierPlancher.path());
    const double t2 = Maintenant();
    if (QDir(cible.path()).entryList(QDir::Files).size() != membres || ecrits != membres) {
      Etat.SkipWithError("bases non récupérées");
      return;
    }
    Etat.SetIterationTime(t1 - t0);
    restauration += t1 - t0;
    plancher += t2 - t1;
  }
  Etat.counters["par_membre_ms"] =
      benchmark::Counter(restauration * 1000.0 / membres, benchmark::Counter::kAvgIterations);
  Etat.counters["rapport_plancher"] = plancher > 0 ? restauration / plancher : 0;
  Etat.counters["octets_base"] = static_cast<double>(archive.Base.size());
}

}  // namespace

BENCHMARK(BM_RestaurerArchiveDeBases)->Arg(250)->Arg(1000)->Arg(4000)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return ExecuterBancs(argc, argv); }
