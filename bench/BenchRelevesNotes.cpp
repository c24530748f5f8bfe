// The grade statements' print engine on a 2,000-student school to the PDF printer: "de toutes
// les classes", the first trimester, the guardians' addresses and the comment block (two
// copies for one student in three).
#include "DemandeEcrans.h"
#include "Bancs.h"
#include "GenerateurEcole.h"

#include "EcnOnglets.h"
#include "KalParametresImpression.h"
#include "KalPrChoix.h"
#include "KalPrRel.h"
#include "Kalprutl.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

// Built once: the school with its guardians, the PDF printer.
struct Banc {
  QTemporaryDir Dossier;
  EcoleGeneree Ecole;
  QString Fichier;
  Banc() {
    ParametresEcole p;
    p.NombreEleves = 2000;
    p.AvecBulletins = true;
    Ecole = GenererEcole(p);
    SelectionnerTrimestre(Ecole, 0);
    InitialiserParametresImpression();
    OngletCourant = OngletNotes;
    ListeRessourceCourante = 3;
    ChoixDocuments = ChoixTout;
    VarianteReleves = 3;
    ParametresImpressionReleves.ImprimerAdresseResponsable = 1;
    Fichier = Dossier.filePath(QStringLiteral("releves.pdf"));
    ImprimerEnPdf(Fichier);
    ReglerSelonBoutonImpression(1);
  }
};

Banc& LeBanc() { return BancUnique<Banc>(); }

void BM_RelevesDeToutesLesClasses(benchmark::State& State) {
  Banc& banc = LeBanc();
  TDemandeImpression demande;
  demande.Onglet = OngletNotes;
  demande.Liste = 3;
  demande.Choix = ChoixTout;
  for (auto _ : State) MoteurRelevesNotes(demande);
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {banc.Fichier});
  info.waitForFinished(60000);
  const QString sortie = QString::fromUtf8(info.readAllStandardOutput());
  const qsizetype i = sortie.indexOf(QStringLiteral("Pages:"));
  State.counters["pages"] = i < 0 ? 0.0 : sortie.mid(i + 6).section(QLatin1Char('\n'), 0, 0).trimmed().toDouble();
}
BENCHMARK(BM_RelevesDeToutesLesClasses)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancs(argc, argv); }
