// The class list in the program itself, in NOTES › Saisie par classes, on schools of 2,000 to
// 32,000 students (25 a class, classes named by level):
// - BM_AfficherListeClasses: the menu command given while the subjects are shown, up to the
//   screen painted (the list filled and fitted, the area's resize pass, the idle pass), no class
//   selected; BM_AfficherGrilleNotes: the same once the first class, trimester 1 and its first
//   service were chosen, up to the grade grid painted, ready for a grade;
// - BM_RemplirListeClasses: a refresh (the rows filled again); BM_PeindreListeClasses: one
//   paint of its visible rows.
// Past 2,000 students each gives rapport_2000, its time over the same benchmark's at 2,000
// students in the same run, beside rapport_lignes for the rows: a fill grows as its rows do, a
// paint of the visible rows stays flat.
#include "ProgrammeEcole.h"

#include "EcnAffNote.h"
#include "EcnAffPeriode.h"
#include "EcnLstClasse.h"
#include "EcnLstService.h"

#include <QImage>

#include <map>
#include <string>

namespace {

constexpr const char* Notes = "MenuAfficherNotesSaisieClasse";
constexpr const char* Matieres = "MenuAfficherDonneesMatieres";

void Programme(benchmark::State& Etat) {
  if (!BancUnique<ProgrammeEcole>().Ouvrir(static_cast<uint32_t>(Etat.range(0)), true))
    Etat.SkipWithError("programme non démarré");
}

// Each benchmark's mean time per iteration and its rows at 2,000 students.
std::map<std::string, std::pair<double, double>>& Debuts() {
  static std::map<std::string, std::pair<double, double>> d;
  return d;
}

// The counters of a run: its rows, and past 2,000 students its ratios to the run at 2,000.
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

// The class selection: none, or as a user readies the grid, by clicks: the list's first class,
// trimester 1 and the first service offered.
void Selectionner(bool Premiere) {
  ProgrammeEcole::Menu(Notes);
  if (!Premiere) {
    FicheListeClasses->Liste->ViderSelection();
    FicheListeClasses->SurSelection();
    ProgrammeEcole::Peindre();
    return;
  }
  TVekStringList* classes = FicheListeClasses->Liste->Liste();
  ProgrammeEcole::Cliquer(classes, classes->FixedRows());
  if (FicheAffichagePeriode != nullptr) ProgrammeEcole::Choisir(FicheAffichagePeriode->CBPeriode, QStringLiteral("Trimestre 1"));
  TVekStringList* services = FicheListeServicesSelection->ListeServicesSelection->Liste();
  if (services->RowCount() > services->FixedRows()) ProgrammeEcole::Cliquer(services, services->FixedRows());
}

void Afficher(benchmark::State& Etat, bool AvecClasse, const std::string& Nom) {
  Programme(Etat);
  Selectionner(AvecClasse);
  double total = 0;
  for (auto _ : Etat) {
    ProgrammeEcole::Menu(Matieres);
    const double debut = TempsMonotone();
    ProgrammeEcole::Menu(Notes);
    const double duree = TempsMonotone() - debut;
    Etat.SetIterationTime(duree);
    total += duree;
  }
  Compter(Etat, Nom, total, static_cast<double>(FicheListeClasses->Lignes.size()));
  if (AvecClasse && FicheAffichageNote != nullptr)
    Etat.counters["lignes_grille"] = static_cast<double>(FicheAffichageNote->ListeEleves->Liste()->RowCount());
}

void BM_AfficherListeClasses(benchmark::State& Etat) { Afficher(Etat, false, "afficher"); }
void BM_AfficherGrilleNotes(benchmark::State& Etat) { Afficher(Etat, true, "grille"); }

void BM_RemplirListeClasses(benchmark::State& Etat) {
  Programme(Etat);
  ProgrammeEcole::Menu(Notes);
  double total = 0;
  for (auto _ : Etat) {
    const double debut = TempsMonotone();
    FicheListeClasses->Rafraichir();
    total += TempsMonotone() - debut;
  }
  Compter(Etat, "remplir", total, static_cast<double>(FicheListeClasses->Lignes.size()));
}

void BM_PeindreListeClasses(benchmark::State& Etat) {
  Programme(Etat);
  ProgrammeEcole::Menu(Notes);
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

// Each size's benchmarks together: its school is generated and the program started once.
const bool Enregistres = [] {
  for (int64_t eleves : {2000, 16000, 32000}) {
    benchmark::RegisterBenchmark("BM_AfficherListeClasses", BM_AfficherListeClasses)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(eleves);
    benchmark::RegisterBenchmark("BM_AfficherGrilleNotes", BM_AfficherGrilleNotes)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(eleves);
    benchmark::RegisterBenchmark("BM_RemplirListeClasses", BM_RemplirListeClasses)->Unit(benchmark::kMillisecond)->Arg(eleves);
    benchmark::RegisterBenchmark("BM_PeindreListeClasses", BM_PeindreListeClasses)->Unit(benchmark::kMillisecond)->Arg(eleves);
  }
  return true;
}();

}  // namespace

int main(int argc, char** argv) { return ExecuterBancs(argc, argv); }
