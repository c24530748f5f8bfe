// The student list on schools of 2,000 and 16,000 students with all twenty columns shown: a
// refresh (sort table, groups cache, keys), a move of a sort cursor, and one screen of rows
// painted. The refresh's floor, timed in the same loop right after each refresh: the rows' sort
// keys as the refresh left them, copied and sorted (rapport_tri: the refresh's time over the
// floor's, both summed over the iterations).
#include "Bancs.h"
#include "GenerateurEcole.h"

#include "EcnDonnees.h"
#include "EcnLstEleve.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "KalColon.h"
#include "KalProfesseur.h"
#include "KalShell.h"
#include "TableInd.h"

#include <QImage>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Built once: the list docked in area 1 with every column shown, on the school generated last.
struct Banc {
  TVekPanel Hote;
  uint32_t Eleves = 0;
  Banc() {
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
  }
  void Ecole(uint32_t Nombre) {
    if (Eleves == Nombre) return;
    FermerListeRessource();
    GenererEcole(ParametresEcole{Nombre, 1});
    Eleves = Nombre;
    PermuterListeRessource(5, &Hote, 0);
    RafraichirListeEleves();
    FicheListeEleves->PanelFenetre->setGeometry(0, 30, 1600, 770);
    FicheListeEleves->Liste->setGeometry(0, 0, 1600, 770);
  }
};

Banc& LeBanc(benchmark::State& Etat) {
  Banc& b = BancUnique<Banc>();
  b.Ecole(static_cast<uint32_t>(Etat.range(0)));
  return b;
}

// The floor: the sort records' keys copied and sorted, key after key, then by record.
std::size_t TrierLesCles() {
  std::vector<TypeLigneTri> lignes;
  const uint32_t nombre = NumeroMaximalTable(TableTriEleves);
  lignes.reserve(nombre);
  for (uint32_t i = 1; i <= nombre; ++i)
    if (const auto* r = static_cast<const TypeLigneTri*>(EnregistrementStocke(TableTriEleves, i))) lignes.push_back(*r);
  const auto cle = [](const ChaineCourte<40>& c) { return c.Vue(); };
  std::sort(lignes.begin(), lignes.end(), [&](const TypeLigneTri& a, const TypeLigneTri& b) {
    if (const int c = cle(a.CleTri1).compare(cle(b.CleTri1)); c != 0) return c < 0;
    if (const int c = cle(a.CleTri2).compare(cle(b.CleTri2)); c != 0) return c < 0;
    if (const int c = cle(a.CleTri3).compare(cle(b.CleTri3)); c != 0) return c < 0;
    return a.NumeroLigne < b.NumeroLigne;
  });
  return lignes.size();
}

void BM_RafraichirListeEleves(benchmark::State& Etat) {
  LeBanc(Etat);
  double liste = 0, plancher = 0;
  for (auto _ : Etat) {
    const double debut = TempsMonotone();
    RafraichirListeEleves();
    const double milieu = TempsMonotone();
    benchmark::DoNotOptimize(TrierLesCles());
    plancher += TempsMonotone() - milieu;
    liste += milieu - debut;
  }
  Etat.counters["eleves"] = static_cast<double>(FicheListeEleves->Lignes.size());
  Etat.counters["colonnes"] = static_cast<double>(FicheListeEleves->Liste->NombreColonnes());
  if (Etat.iterations() == 0 || plancher <= 0) return;
  Etat.counters["liste_ms"] = liste / static_cast<double>(Etat.iterations()) * 1e3;
  Etat.counters["plancher_ms"] = plancher / static_cast<double>(Etat.iterations()) * 1e3;
  Etat.counters["rapport_tri"] = liste / plancher;
}

void BM_DeplacerCurseurTri(benchmark::State& Etat) {
  LeBanc(Etat);
  TVekSortedStringList* l = FicheListeEleves->Liste;
  bool classe = false;
  for (auto _ : Etat) {
    classe = !classe;
    // The cursor's move sorts the list (its SurTrierColonnes event).
    l->PlacerTri(1, classe ? QStringLiteral("ColEleveClasse") : QStringLiteral("ColEleveNom"));
  }
}

void BM_PeindreEcranEleves(benchmark::State& Etat) {
  LeBanc(Etat);
  TVekStringList* l = FicheListeEleves->Liste->Liste();
  QImage Image(l->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : Etat) {
    l->viewport()->render(&Image);
    benchmark::DoNotOptimize(Image.bits());
  }
  Etat.counters["lignes"] = static_cast<double>(l->VisibleRowCount());
}

// Each size's benchmarks together: its school is generated once.
BENCHMARK(BM_RafraichirListeEleves)->Unit(benchmark::kMillisecond)->Arg(2000);
BENCHMARK(BM_DeplacerCurseurTri)->Unit(benchmark::kMillisecond)->Arg(2000);
BENCHMARK(BM_PeindreEcranEleves)->Unit(benchmark::kMillisecond)->Arg(2000);
BENCHMARK(BM_RafraichirListeEleves)->Unit(benchmark::kMillisecond)->Arg(16000);
BENCHMARK(BM_DeplacerCurseurTri)->Unit(benchmark::kMillisecond)->Arg(16000);
BENCHMARK(BM_PeindreEcranEleves)->Unit(benchmark::kMillisecond)->Arg(16000);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancs(argc, argv); }
