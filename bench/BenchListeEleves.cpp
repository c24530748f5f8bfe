// The student list in the program itself, on schools of 2,000 to 32,000 students (25 a class):
// each benchmark starts from the user's gesture (a menu command, a resize of the main window)
// and ends with the screen painted and the idle pass done, through the program's own calls.
// - BM_AfficherListeEleves: RESSOURCES › Elèves chosen while the subjects are shown;
//   BM_RafraichirListeEleves: the list filled again as after a change, with the area's resize
//   pass, up to the screen painted. Each has
//   its floor timed in the same loop: the rows' sort keys taken in their students' order, copied
//   and sorted (rapport_tri: the command's time over the floor's, both summed over the iterations).
// - BM_RetaillerListeEleves: the window made narrower or wider by 40 pixels with the list shown,
//   and in the same loop the same resize with the subjects shown (ecart_ms: the difference).
// - BM_AfficherServicesParEleve, BM_RetaillerServicesParEleve: the same in SERVICES › Par
//   élèves (the student list docked beside the services), against SERVICES › Par professeurs.
// - BM_DeplacerCurseurTri: a sort cursor moved; BM_PeindreEcranEleves: one screen of rows painted.
#include "ProgrammeEcole.h"

#include "EcnLstEleve.h"
#include "EcnOnglets.h"
#include "TableInd.h"

#include <QImage>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

ProgrammeEcole& Programme(benchmark::State& Etat) {
  ProgrammeEcole& p = BancUnique<ProgrammeEcole>();
  if (!p.Ouvrir(static_cast<uint32_t>(Etat.range(0)))) Etat.SkipWithError("programme non démarré");
  return p;
}

// The sort records in the order of their students' numbers, whatever order the fill left them in.
std::vector<const TypeLigneTri*> ClesEnOrdreDesEleves() {
  std::vector<const TypeLigneTri*> cles;
  const uint32_t nombre = TableTriEleves != nullptr ? NumeroMaximalTable(TableTriEleves) : 0;
  for (uint32_t i = 1; i <= nombre; ++i)
    if (const auto* r = static_cast<const TypeLigneTri*>(EnregistrementStocke(TableTriEleves, i))) cles.push_back(r);
  std::sort(cles.begin(), cles.end(), [](const TypeLigneTri* a, const TypeLigneTri* b) { return a->NumeroLigne < b->NumeroLigne; });
  return cles;
}

// The floor: those keys copied and sorted, key after key, then by record.
std::size_t TrierLesCles(const std::vector<const TypeLigneTri*>& Cles) {
  std::vector<TypeLigneTri> lignes;
  lignes.reserve(Cles.size());
  for (const TypeLigneTri* r : Cles) lignes.push_back(*r);
  const auto cle = [](const ChaineCourte<40>& c) { return c.Vue(); };
  std::sort(lignes.begin(), lignes.end(), [&](const TypeLigneTri& a, const TypeLigneTri& b) {
    if (const int c = cle(a.CleTri1).compare(cle(b.CleTri1)); c != 0) return c < 0;
    if (const int c = cle(a.CleTri2).compare(cle(b.CleTri2)); c != 0) return c < 0;
    if (const int c = cle(a.CleTri3).compare(cle(b.CleTri3)); c != 0) return c < 0;
    return a.NumeroLigne < b.NumeroLigne;
  });
  return lignes.size();
}

// A gesture timed, from the screen Avant (untimed when given), with the sort floor after it.
void AfficherContrePlancher(benchmark::State& Etat, const char* Avant, const std::function<void()>& Geste) {
  Programme(Etat);
  double commande = 0, plancher = 0;
  Geste();
  for (auto _ : Etat) {
    if (Avant != nullptr) ProgrammeEcole::Menu(Avant);
    const double debut = TempsMonotone();
    Geste();
    const double milieu = TempsMonotone();
    const std::vector<const TypeLigneTri*> cles = ClesEnOrdreDesEleves();
    const double avantTri = TempsMonotone();
    benchmark::DoNotOptimize(TrierLesCles(cles));
    const double fin = TempsMonotone();
    Etat.SetIterationTime(milieu - debut);
    commande += milieu - debut;
    plancher += fin - avantTri;
  }
  Etat.counters["eleves"] = static_cast<double>(FicheListeEleves->Lignes.size());
  if (Etat.iterations() == 0 || plancher <= 0) return;
  const auto n = static_cast<double>(Etat.iterations());
  Etat.counters["plancher_ms"] = plancher / n * 1e3;
  Etat.counters["rapport_tri"] = commande / plancher;
}

void BM_AfficherListeEleves(benchmark::State& Etat) {
  AfficherContrePlancher(Etat, "MenuAfficherDonneesMatieres", [] { ProgrammeEcole::Menu("MenuAfficherDonneesElevesListe"); });
}

// The list filled again as after a change, with the area's resize pass, up to the screen painted.
void RafraichirListe() {
  RafraichirListeEleves();
  RetaillerAffichage();
  ProgrammeEcole::Peindre();
}

void BM_RafraichirListeEleves(benchmark::State& Etat) {
  Programme(Etat);
  ProgrammeEcole::Menu("MenuAfficherDonneesElevesListe");
  AfficherContrePlancher(Etat, nullptr, RafraichirListe);
}

void BM_AfficherServicesParEleve(benchmark::State& Etat) {
  AfficherContrePlancher(Etat, "MenuAfficherServicesParProfesseurs", [] { ProgrammeEcole::Menu("MenuAfficherServicesParEleves"); });
}

// One resize with the list of Commande shown, against the same resize with the short list of
// Court shown, in the same loop.
void RetaillerContreListeCourte(benchmark::State& Etat, const char* Commande, const char* Court) {
  Programme(Etat);
  double longue = 0, courte = 0;
  int largeur = 1280;
  const auto retailler = [&largeur] {
    largeur = largeur == 1280 ? 1240 : 1280;
    const double debut = TempsMonotone();
    ProgrammeEcole::Largeur(largeur);
    return TempsMonotone() - debut;
  };
  for (auto _ : Etat) {
    ProgrammeEcole::Menu(Commande);
    const double l = retailler();
    ProgrammeEcole::Menu(Court);
    courte += retailler();
    longue += l;
    Etat.SetIterationTime(l);
  }
  ProgrammeEcole::Largeur(1280);
  if (Etat.iterations() == 0) return;
  const auto n = static_cast<double>(Etat.iterations());
  Etat.counters["courte_ms"] = courte / n * 1e3;
  Etat.counters["ecart_ms"] = (longue - courte) / n * 1e3;
}

void BM_RetaillerListeEleves(benchmark::State& Etat) {
  RetaillerContreListeCourte(Etat, "MenuAfficherDonneesElevesListe", "MenuAfficherDonneesMatieres");
}

void BM_RetaillerServicesParEleve(benchmark::State& Etat) {
  RetaillerContreListeCourte(Etat, "MenuAfficherServicesParEleves", "MenuAfficherServicesParProfesseurs");
}

void BM_DeplacerCurseurTri(benchmark::State& Etat) {
  Programme(Etat);
  ProgrammeEcole::Menu("MenuAfficherDonneesElevesListe");
  TVekSortedStringList* l = FicheListeEleves->Liste;
  bool classe = false;
  for (auto _ : Etat) {
    classe = !classe;
    // The cursor's move sorts the list (its SurTrierColonnes event).
    l->PlacerTri(1, classe ? QStringLiteral("ColEleveClasse") : QStringLiteral("ColEleveNom"));
  }
  l->PlacerTri(1, QStringLiteral("ColEleveNom"));
}

void BM_PeindreEcranEleves(benchmark::State& Etat) {
  Programme(Etat);
  ProgrammeEcole::Menu("MenuAfficherDonneesElevesListe");
  TVekStringList* l = FicheListeEleves->Liste->Liste();
  QImage Image(l->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : Etat) {
    l->viewport()->render(&Image);
    benchmark::DoNotOptimize(Image.bits());
  }
  Etat.counters["lignes"] = static_cast<double>(l->VisibleRowCount());
}

// Each size's benchmarks together: its school is generated and the program started once.
const bool Enregistres = [] {
  for (int64_t eleves : {2000, 16000, 32000}) {
    using Banc = void (*)(benchmark::State&);
    const std::pair<const char*, Banc> actions[] = {{"BM_AfficherListeEleves", BM_AfficherListeEleves},
                                                    {"BM_RafraichirListeEleves", BM_RafraichirListeEleves},
                                                    {"BM_RetaillerListeEleves", BM_RetaillerListeEleves},
                                                    {"BM_AfficherServicesParEleve", BM_AfficherServicesParEleve},
                                                    {"BM_RetaillerServicesParEleve", BM_RetaillerServicesParEleve}};
    for (const auto& [nom, banc] : actions)
      benchmark::RegisterBenchmark(nom, banc)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(eleves);
    benchmark::RegisterBenchmark("BM_DeplacerCurseurTri", BM_DeplacerCurseurTri)->Unit(benchmark::kMillisecond)->Arg(eleves);
    benchmark::RegisterBenchmark("BM_PeindreEcranEleves", BM_PeindreEcranEleves)->Unit(benchmark::kMillisecond)->Arg(eleves);
  }
  return true;
}();

}  // namespace

int main(int argc, char** argv) { return ExecuterBancs(argc, argv); }
