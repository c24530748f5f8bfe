// The report-card print engine on a 2,000-student school to the PDF printer: "Tout", every
// card of the first trimester with the three teacher rubrics, the council comments and the
// guardians' addresses (two copies for one student in three); on the page a new base prints
// (portrait, one page a card), then in landscape.
#include "DemandeEcrans.h"
#include "Bancs.h"
#include "GenerateurEcole.h"

#include "EcnOnglets.h"
#include "KalBulletin.h"
#include "KalFichier.h"
#include "KalParametresImpression.h"
#include "KalPrBul.h"
#include "KalPrChoix.h"
#include "KalShell.h"
#include "Kalprutl.h"
#include "TableInd.h"

#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace {

// Built once: the school with its guardians and comments, a template showing everything, the
// print settings of a new base, the PDF printer.
struct Banc {
  QTemporaryDir Dossier;
  EcoleGeneree Ecole;
  QString Fichier;
  uint8_t Portrait = 1;  // the orientation of a new base's settings
  Banc() {
    ParametresEcole p;
    p.NombreEleves = 2000;
    p.AvecBulletins = true;
    Ecole = GenererEcole(p);
    SelectionnerTrimestre(Ecole, 0);
    InitialiserParametresImpression();
    for (PremierEnregistrement(TableBulletins, 1); StatutTable > 0; EnregistrementSuivant(TableBulletins, 1)) {
      TypeBulletin& b = *TableBulletins;
      b.NombreRubriquesProfesseurs = 3;
      for (auto& r : b.RubriquesProfesseurs) r.Affichee = 1;
      b.NombreRubriquesGenerales = 3;
      b.NombreRubriquesOrientation = 3;
      for (auto& r : b.RubriquesConseil) {
        r.Affichee = 1;
        r.Periodes = 0xFFFF;
      }
      b.AfficherAbsences = 1;
      b.ImprimerAdresseResponsable = 1;
      b.AfficherEnseignants = 1;
      b.AfficherMoyenneGenerale = 1;
      b.AfficherSignataire = 1;
      ModifierEnregistrement(TableBulletins);
    }
    OngletCourant = OngletBulletins;
    ListeRessourceCourante = 3;
    ChoixDocuments = ChoixTout;
    VarianteBulletins = 3;
    Portrait = ParametresImpressionBulletins.Portrait[3];
    Fichier = Dossier.filePath(QStringLiteral("bulletins.pdf"));
    ImprimerEnPdf(Fichier);
    ReglerSelonBoutonImpression(1);
  }
};

// Freed at the end of the run, its folder with it, while the application still lives.
std::unique_ptr<Banc> LeBancConstruit;

Banc& LeBanc() {
  if (!LeBancConstruit) LeBancConstruit = std::make_unique<Banc>();
  return *LeBancConstruit;
}

// Argument 1: the orientation of a new base; 0: landscape.
void BM_BulletinsDeToutesLesClasses(benchmark::State& State) {
  Banc& banc = LeBanc();
  ParametresImpressionBulletins.Portrait[3] = State.range(0) != 0 ? banc.Portrait : 0;
  TDemandeImpression demande;
  demande.Onglet = OngletBulletins;
  demande.Liste = 3;
  demande.Choix = ChoixTout;
  for (auto _ : State) MoteurImpressionBulletins(demande);
  State.counters["bulletins"] = static_cast<double>(DernierBilanBulletins.Imprimes);
  State.counters["ignores"] = static_cast<double>(DernierBilanBulletins.Ignores);
  // Pages per second of wall time (the benchmark runs on real time).
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {banc.Fichier});
  info.waitForFinished(60000);
  const QString sortie = QString::fromUtf8(info.readAllStandardOutput());
  const qsizetype i = sortie.indexOf(QStringLiteral("Pages:"));
  const double pages = i < 0 ? 0.0 : sortie.mid(i + 6).section(QLatin1Char('\n'), 0, 0).trimmed().toDouble();
  State.counters["pages"] = pages;
  State.counters["pages_par_s"] = benchmark::Counter(pages * static_cast<double>(State.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BulletinsDeToutesLesClasses)->ArgName("base_neuve")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return ExecuterBancs(argc, argv, [] { LeBancConstruit.reset(); });
}
