// Painting one page of a list grid (40 rows by 30 columns) backed by a table of 100,000
// records: the cursor events must walk only the visible rows.
//
// BM_PeindreGrilleNotes: one paint of a grade grid's page (35 students, a name and twelve
// grades each) as the grid writes its cells, fitted to them. Its floor, painted in turn with it
// in the same loop: the same list drawing each text once with QPainter::drawText. rapport_plancher
// is the grid's time over the floor's: a text measured and laid out several times per paint
// shows there.
#include "Bancs.h"
#include "AjustementTexte.h"
#include "TableInd.h"
#include "VCLListe.h"
#include "Writetxt.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

#pragma pack(push, 1)
struct EnregistrementBanc {
  int32_t Numero;
  char Nom[28];
};
#pragma pack(pop)
static_assert(sizeof(EnregistrementBanc) == 32);

void BM_PeindrePage(benchmark::State& State) {
  EnregistrementBanc* Table = nullptr;
  CreerTable(Table, 0, 1);
  DefinirIndex(Table, 1, 1, true);
  DefinirCle(Table, 1, 1, &Table->Numero, sizeof(int32_t), ComparaisonEntiersLongs);
  const int32_t Nombre = 100000;
  for (int32_t i = 1; i <= Nombre; ++i) {
    Table->Numero = i;
    std::snprintf(Table->Nom, sizeof(Table->Nom), "Nom %d", i);
    AjouterEnregistrement(Table);
  }

  TVekDrawList Liste;
  Liste.SetBorderStyle(bsNone);
  Liste.SetColCount(31);
  Liste.SetDefaultColWidth(40);
  Liste.SetDefaultRowHeight(20);
  Liste.FixerNombreLignes(Nombre, 0);
  Liste.resize(31 * 41, 41 * 21);  // a title row and 40 data rows, 30 scrolling columns
  Liste.SetTopRow(50000);
  int64_t Evenements = 0;
  Liste.SurSauverPointeurs = [&](TVekCustomList*) { PileTable(Table).Empiler(static_cast<int32_t>(NumeroEnregistrement(Table))); };
  Liste.SurRestaurerPointeurs = [&](TVekCustomList*) {
    const int32_t n = PileTable(Table).Depiler();
    if (n > 0) AllerAEnregistrement(Table, static_cast<uint32_t>(n));
  };
  Liste.SurAccederAuPremier = [&](TVekCustomList* l, TListCoord c) {
    ++Evenements;
    AllerAPosition(Table, 1, static_cast<uint32_t>(c.Y - l->FixedRows() + 1));
    return true;
  };
  Liste.SurAvancer = [&](TVekCustomList*, TListCoord) {
    ++Evenements;
    EnregistrementSuivant(Table, 1);
    return true;
  };
  Liste.OnDrawCell = [&](TVekCustomList* l, int c, int r, QRect& R, TListVekDrawState) {
    if (r == 0 || c == 0) return;
    QRect r2 = R;
    DessinerTexte(*l->Canvas(), r2, QString::fromLatin1(Table->Nom), DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  };
  QImage Image(Liste.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : State) {
    Liste.viewport()->render(&Image);
    benchmark::DoNotOptimize(Image.bits());
  }
  State.counters["evenements_par_peinture"] = static_cast<double>(Evenements) / static_cast<double>(State.iterations());
  DetruireTable(Table);
}
BENCHMARK(BM_PeindrePage)->Unit(benchmark::kMillisecond);

void BM_PeindreGrilleNotes(benchmark::State& State) {
  constexpr int Eleves = 35, Devoirs = 12;
  const char* const noms[] = {"Delacroix-Montmorency", "Le Goff", "N'Guyen Van", "Kerbrat-Le Bihan", "Martin"};
  const char* const prenoms[] = {"Anne-Sophie", "Yann", "Maïwenn", "Jean-Baptiste", "Bleuenn"};
  const char* const notes[] = {"12,50", "8,00", "(9,25)", "Abs", "", "17,75", "20,00", "Disp"};
  std::vector<QString> Noms;
  for (int e = 0; e < Eleves; ++e)
    Noms.push_back(QString::fromUtf8(noms[e % 5]) + QLatin1Char(' ') + QString::fromUtf8(prenoms[(e / 5) % 5]));

  TVekDrawList Liste;
  Liste.SetBorderStyle(bsNone);
  Liste.SetColCount(Devoirs + 1);
  Liste.SetDefaultColWidth(48);
  Liste.SetColWidths(0, 230);
  Liste.SetDefaultRowHeight(18);
  Liste.FixerNombreLignes(Eleves, 0);
  Liste.resize(230 + Devoirs * 49 + 1, (Eleves + 1) * 19 + 1);
  const QFont gras = PolicePoints(QStringLiteral("Arial"), 9, true);
  const QFont normale = PolicePoints(QStringLiteral("Arial"), 9);
  constexpr uint16_t Droite_ = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  constexpr uint16_t Gauche_ = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  bool Plancher = false;
  Liste.OnDrawCell = [&](TVekCustomList* l, int c, int r, QRect& R, TListVekDrawState) {
    if (r == 0) return;
    QPainter& p = *l->Canvas();
    const QString texte = c == 0 ? Noms[static_cast<size_t>(r - 1)]
                                 : QString::fromUtf8(notes[static_cast<size_t>(r * 7 + c) % std::size(notes)]);
    p.setFont(c == 0 ? gras : normale);
    p.setBrush(Qt::white);
    p.setPen(Qt::black);
    const int marge = c == 0 ? 2 : 3;
    if (!Plancher) {
      EcrireTexteCellule(p, R, marge, 2, texte, c == 0 ? Gauche_ : Droite_, c == 0 ? CoupeNom : Qt::ElideRight);
    } else {
      p.fillRect(R, p.brush());
      p.drawText(R.adjusted(marge, 2, -marge, 0), Qt::AlignVCenter | (c == 0 ? Qt::AlignLeft : Qt::AlignRight), texte);
    }
  };
  QImage Image(Liste.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  double grille = 0, plancher = 0;
  for (auto _ : State) {
    for (bool f : {false, true}) {
      Plancher = f;
      const double debut = TempsMonotone();
      Liste.viewport()->render(&Image);
      benchmark::DoNotOptimize(Image.bits());
      (f ? plancher : grille) += TempsMonotone() - debut;
    }
  }
  const double n = static_cast<double>(State.iterations());
  State.counters["grille_ms"] = grille * 1e3 / n;
  State.counters["plancher_ms"] = plancher * 1e3 / n;
  if (plancher > 0) State.counters["rapport_plancher"] = grille / plancher;
}
BENCHMARK(BM_PeindreGrilleNotes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancs(argc, argv); }
