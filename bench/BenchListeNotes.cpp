// The grade-list print engine on a 2,000-student school to the PDF printer: "Tout" on the
// classes list, every service of every class in the first trimester.
#include "DemandeEcrans.h"
#include "Bancs.h"
#include "GenerateurEcole.h"

#include "EcnOnglets.h"
#include "KalParametresImpression.h"
#include "KalPrChoix.h"
#include "KalPrNot.h"
#include "KalService.h"
#include "Kalprutl.h"
#include "TableInd.h"

#include <QTemporaryDir>

namespace {

// Built once: the school, the classes list in the NOTES area, the PDF printer.
struct Banc {
  QTemporaryDir Dossier;
  EcoleGeneree Ecole;
  Banc() {
    ParametresEcole p;
    p.NombreEleves = 2000;
    Ecole = GenererEcole(p);
    SelectionnerTrimestre(Ecole, 0);
    InitialiserParametresImpression();
    OngletCourant = OngletNotes;
    ListeRessourceCourante = 3;
    ChoixDocuments = ChoixTout;
    VarianteNotes = 3;
    ImprimerEnPdf(Dossier.filePath(QStringLiteral("notes.pdf")));
    ReglerSelonBoutonImpression(1);
  }
};

Banc& LeBanc() { return BancUnique<Banc>(); }

void BM_ListesDeNotesDeToutesLesClasses(benchmark::State& State) {
  LeBanc();
  TDemandeImpression demande;
  demande.Onglet = OngletNotes;
  demande.Liste = 3;
  demande.Choix = ChoixTout;
  for (auto _ : State) MoteurListeNotes(demande, false);
  State.counters["services"] = static_cast<double>(NombreEnregistrements(TableServices));
}
BENCHMARK(BM_ListesDeNotesDeToutesLesClasses)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancs(argc, argv); }
