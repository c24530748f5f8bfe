// The class list as the grade-entry area shows it, on schools of 2,000 to 32,000 students (25 a
// class): its display from another list (the rows filled), a refresh (the rows filled again),
// and one paint of its visible rows. Past 2,000 students each gives rapport_2000, its time over
// the same benchmark's at 2,000 students in the same run, beside rapport_lignes for the rows:
// a fill grows as its rows do, a paint of the visible rows stays flat.
#include "Bancs.h"
#include "GenerateurEcole.h"

#include "EcnDonnees.h"
#include "EcnLstClasse.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "KalClasse.h"
#include "KalColon.h"
#include "KalProfesseur.h"
#include "TableInd.h"

#include <QImage>

#include <map>
#include <string>

namespace {

// The class list docked in the grade-entry area, on the school generated last.
struct Banc {
  TVekPanel Hote;
  uint32_t Eleves = 0;
  Banc() {
    ConstruireCatalogueColonnes();
    ProfesseurCourant = 0;
    ClasseLargeurEcran = 4;
    FicheListeClasses = new TFicheListeClasses;
    InstallerListeClasses();
    InitialiserEnsemble(DescripteursListesRessources[3].Selection);
    InitialiserEnsemble(DescripteursListesRessources[5].Selection);
    DescripteursListesRessources[3].Liste = ZoneListeRessource(3)->Liste();
    Hote.resize(600, 800);
  }
  // The school of Nombre students, its classes shown in the list.
  void Ecole(uint32_t Nombre) {
    if (Eleves == Nombre) return;
    FermerListeRessource();
    ParametresEcole p{Nombre, 1};
    p.ClassesParNiveau = true;
    GenererEcole(p);
    for (uint32_t c = 1; c <= NumeroMaximalTable(TableClasses); ++c) {
      AllerAEnregistrement(TableClasses, c);
      if (StatutTable != StatutTrouve) continue;
      TableClasses->Visible = 1;
      TableClasses->Extraite = 1;
      ModifierEnregistrement(TableClasses);
    }
    Eleves = Nombre;
    OngletCourant = OngletNotes;
    Afficher();
  }
  void Afficher() {
    PermuterListeRessource(3, &Hote, 0);
    FicheListeClasses->PanelFenetre->setGeometry(0, 30, 600, 770);
    FicheListeClasses->Liste->setGeometry(0, 0, 600, 770);
  }
};

Banc& LeBanc(uint32_t Eleves) {
  Banc& b = BancUnique<Banc>();
  b.Ecole(Eleves);
  return b;
}

// Each benchmark's mean time per iteration and its rows at 2,000 students.
std::map<std::string, std::pair<double, double>>& Debuts() {
  static std::map<std::string, std::pair<double, double>> d;
  return d;
}

// The counters of a run: its rows, and at 16,000 students its ratios to the run at 2,000.
void Compter(benchmark::State& Etat, const std::string& Nom, double Secondes, double Lignes) {
  Etat.counters["lignes"] = Lignes;
  if (Etat.iterations() == 0) return;
  const double moyenne = Secondes / static_cast<double>(Etat.iterations());
  if (Etat.range(0) == 2000) {
    Debuts()[Nom] = {moyenne, Lignes};
  } else if (const auto d = Debuts().find(Nom); d != Debuts().end() && d->second.first > 0) {
    Etat.counters["rapport_2000"] = moyenne / d->second.first;
    Etat.counters["rapport_lignes"] = Lignes / d->second.second;
  }
}

void BM_AfficherListeClasses(benchmark::State& Etat) {
  Banc& b = LeBanc(static_cast<uint32_t>(Etat.range(0)));
  double total = 0;
  for (auto _ : Etat) {
    Etat.PauseTiming();
    FermerListeRessource();
    Etat.ResumeTiming();
    const double debut = TempsMonotone();
    b.Afficher();
    total += TempsMonotone() - debut;
  }
  Compter(Etat, "afficher", total, static_cast<double>(FicheListeClasses->Lignes.size()));
}

void BM_RemplirListeClasses(benchmark::State& Etat) {
  LeBanc(static_cast<uint32_t>(Etat.range(0)));
  double total = 0;
  for (auto _ : Etat) {
    const double debut = TempsMonotone();
    FicheListeClasses->Rafraichir();
    total += TempsMonotone() - debut;
  }
  Compter(Etat, "remplir", total, static_cast<double>(FicheListeClasses->Lignes.size()));
}

void BM_PeindreListeClasses(benchmark::State& Etat) {
  LeBanc(static_cast<uint32_t>(Etat.range(0)));
  TVekStringList* l = FicheListeClasses->Liste->Liste();
  QImage image(l->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  double total = 0;
  for (auto _ : Etat) {
    const double debut = TempsMonotone();
    l->viewport()->render(&image);
    total += TempsMonotone() - debut;
    benchmark::DoNotOptimize(image.bits());
  }
  Compter(Etat, "peindre", total, static_cast<double>(l->VisibleRowCount()));
}

// Each size's benchmarks together: its school is generated once.
const bool Enregistres = [] {
  for (int64_t eleves : {2000, 8000, 16000, 32000}) {
    benchmark::RegisterBenchmark("BM_AfficherListeClasses", BM_AfficherListeClasses)->Unit(benchmark::kMillisecond)->Arg(eleves);
    benchmark::RegisterBenchmark("BM_RemplirListeClasses", BM_RemplirListeClasses)->Unit(benchmark::kMillisecond)->Arg(eleves);
    benchmark::RegisterBenchmark("BM_PeindreListeClasses", BM_PeindreListeClasses)->Unit(benchmark::kMillisecond)->Arg(eleves);
  }
  return true;
}();

}  // namespace

int main(int argc, char** argv) { return ExecuterBancs(argc, argv); }
