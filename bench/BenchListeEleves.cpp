// The student list on a 2,000-student school with all twenty columns shown: a refresh (sort
// table, groups cache, keys), a move of a sort cursor, and one screen of rows painted.
#include "Bancs.h"
#include "GenerateurEcole.h"

#include "EcnDonnees.h"
#include "EcnLstEleve.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "KalColon.h"
#include "KalProfesseur.h"
#include "KalShell.h"

#include <QImage>

#include <memory>

namespace {

// Built once: the school, the list docked in area 1 with every column shown.
struct Banc {
  TVekPanel Hote;
  Banc() {
    GenererEcole(ParametresEcole{2000, 1});
    ConstruireCatalogueColonnes();
    ProfesseurCourant = 0;
    OngletCourant = OngletRessources;
    ClasseLargeurEcran = 4;
    for (const QString& nom : NomsColonnesGenre(GenreElevesEcran)) {
      ModifierDrapeauxColonne(GenreElevesEcran, nom, true, ColonneAutorisee | ColonneAffichee);
      AfficherColonneCatalogue(GenreElevesEcran, nom, true);
    }
    FicheListeEleves = new TFicheListeEleves;
    InstallerListeEleves();
    InitialiserEnsemble(DescripteursListesRessources[5].Selection);
    DescripteursListesRessources[5].Liste = ZoneListeRessource(5)->Liste();
    Hote.resize(1600, 800);
    PermuterListeRessource(5, &Hote, 0);
    RafraichirListeEleves();
    FicheListeEleves->PanelFenetre->setGeometry(0, 30, 1600, 770);
    FicheListeEleves->Liste->setGeometry(0, 0, 1600, 770);
  }
};

Banc& LeBanc() { return BancUnique<Banc>(); }

void BM_RafraichirListeEleves(benchmark::State& State) {
  LeBanc();
  for (auto _ : State) RafraichirListeEleves();
  State.counters["eleves"] = static_cast<double>(FicheListeEleves->Lignes.size());
  State.counters["colonnes"] = static_cast<double>(FicheListeEleves->Liste->NombreColonnes());
}
BENCHMARK(BM_RafraichirListeEleves)->Unit(benchmark::kMillisecond);

void BM_DeplacerCurseurTri(benchmark::State& State) {
  LeBanc();
  TVekSortedStringList* l = FicheListeEleves->Liste;
  bool classe = false;
  for (auto _ : State) {
    classe = !classe;
    // The cursor's move sorts the list (its SurTrierColonnes event).
    l->PlacerTri(1, classe ? QStringLiteral("ColEleveClasse") : QStringLiteral("ColEleveNom"));
  }
}
BENCHMARK(BM_DeplacerCurseurTri)->Unit(benchmark::kMillisecond);

void BM_PeindreEcranEleves(benchmark::State& State) {
  LeBanc();
  TVekStringList* l = FicheListeEleves->Liste->Liste();
  QImage Image(l->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : State) {
    l->viewport()->render(&Image);
    benchmark::DoNotOptimize(Image.bits());
  }
  State.counters["lignes"] = static_cast<double>(l->VisibleRowCount());
}
BENCHMARK(BM_PeindreEcranEleves)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancs(argc, argv); }
