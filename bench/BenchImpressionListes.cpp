// The list print engine on a 2,000-student school to the PDF printer: the student list with
// every printable column, and the 80 classes with their students, one per page.
#include "DemandeEcrans.h"
#include "Bancs.h"
#include "GenerateurEcole.h"

#include "EcnOnglets.h"
#include "EcnPrLst.h"
#include "KalColon.h"
#include "KalFichier.h"
#include "KalParametresImpression.h"
#include "KalPrChoix.h"
#include "KalPrLst.h"
#include "KalShell.h"
#include "Kalprutl.h"

#include <QTemporaryDir>

namespace {

// Built once: the school, every printable student column shown, the PDF printer.
struct Banc {
  QTemporaryDir Dossier;
  Banc() {
    GenererEcole(ParametresEcole{2000, 1});
    ConstruireCatalogueColonnes();
    NommerCatalogueColonnes();
    DroitsConsultation.DonneesEleves = 1;
    CreerCatalogueColonnes();
    InitialiserParametresImpression();
    for (uint8_t genre : {GenreElevesImpression, GenreElevesDesClasses})
      for (const QString& nom : NomsColonnesGenre(genre)) AfficherColonneCatalogue(genre, nom, true);
    OngletCourant = OngletRessources;
    ChoixDocuments = ChoixTout;
    LargeurReference = 461;
    // Narrow columns, so that all twenty fit on a landscape page.
    ParametresImpressionListes.Portrait[4] = 0;
    for (const QString& nom : NomsColonnesGenre(GenreElevesImpression))
      FixerLargeurImpressionColonne(GenreElevesImpression, nom, 22);
    ImprimerEnPdf(Dossier.filePath(QStringLiteral("liste.pdf")));
    ReglerSelonBoutonImpression(1);
  }
};

Banc& LeBanc() { return BancUnique<Banc>(); }

void BM_ListeElevesToutesColonnes(benchmark::State& State) {
  LeBanc();
  ListeRessourceCourante = 5;
  VarianteListes = 4;
  for (auto _ : State) MoteurListeEleves(DemandeImpressionEcrans());
  State.counters["eleves"] = static_cast<double>(ElevesAImprimer(DemandeImpressionEcrans()).size());
}
BENCHMARK(BM_ListeElevesToutesColonnes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ClassesAvecLeursEleves(benchmark::State& State) {
  LeBanc();
  ListeRessourceCourante = 3;
  VarianteListes = 6;
  for (auto _ : State) MoteurListeElevesParClasseOuGroupe(DemandeImpressionEcrans());
  State.counters["classes"] = static_cast<double>(ClassesAImprimer(DemandeImpressionEcrans()).size());
}
BENCHMARK(BM_ClassesAvecLeursEleves)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancs(argc, argv); }
