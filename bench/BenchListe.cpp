// Painting one page of a list grid (40 rows by 30 columns) backed by a table of 100,000
// records: the cursor events must walk only the visible rows.
//
// BM_PeindreGrilleNotes: one paint of a grade grid's page (35 students, a name and twelve
// grades each) as the grid writes its cells, fitted to them; each paint shows other students, as
// a school's pages do, so no name was measured before. Its floor, painted in turn with it in the
// same loop: the same list drawing each text once with QPainter::drawText. rapport_plancher is
// the grid's time over the floor's: a text measured and laid out several times per paint shows
// there. The benchmark's time is the grid's paint.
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

// The name and first name of student k of a school, a different one for each k.
QString NomEleve(uint64_t k) {
  static const char* const debuts[] = {"Ker", "Le Gu", "Mont", "Del", "N'Gu", "Bel", "Tré", "Van",
                                       "Mor", "Abg", "Quém", "Lag"};
  static const char* const milieux[] = {"ave", "enn", "ou", "aro", "ill", "éch", "ad", "ol", "ab", "ust", "in", "ér"};
  static const char* const fins[] = {"an", "ec", "ier", "ot", "eau", "ard", "ès", "uen", "as", "ic", "on", "ière"};
  static const char* const prenoms[] = {"Anne-Sophie", "Yann", "Maïwenn", "Jean-Baptiste", "Bleuenn", "Erwan",
                                        "Nolwenn", "Gwénaël", "Aziz", "Léa", "Marie-Hélène", "Tristan", "Inès"};
  QString nom = QString::fromUtf8(debuts[k % 12]) + QString::fromUtf8(milieux[(k / 12) % 12]) +
                QString::fromUtf8(fins[(k / 144) % 12]);
  k /= 1728;
  nom += QLatin1Char(' ') + QString::fromUtf8(prenoms[k % 13]);
  // Past 22,464 students, the family names get a second part.
  for (k /= 13; k > 0; k /= 12) nom += QLatin1Char('-') + QString::fromUtf8(debuts[k % 12]) + QStringLiteral("ec");
  return nom;
}

void BM_PeindreGrilleNotes(benchmark::State& State) {
  constexpr int Eleves = 35, Devoirs = 12;
  const char* const notes[] = {"12,50", "8,00", "(9,25)", "Abs", "", "17,75", "20,00", "Disp"};
  std::vector<QString> Noms(Eleves);
  uint64_t Page = 0;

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
    for (int e = 0; e < Eleves; ++e) Noms[static_cast<size_t>(e)] = NomEleve(Page * Eleves + static_cast<uint64_t>(e));
    ++Page;
    for (bool f : {false, true}) {
      Plancher = f;
      const double debut = TempsMonotone();
      Liste.viewport()->render(&Image);
      benchmark::DoNotOptimize(Image.bits());
      const double temps = TempsMonotone() - debut;
      (f ? plancher : grille) += temps;
      if (!f) State.SetIterationTime(temps);
    }
  }
  const double n = static_cast<double>(State.iterations());
  State.counters["grille_ms"] = grille * 1e3 / n;
  State.counters["plancher_ms"] = plancher * 1e3 / n;
  if (plancher > 0) State.counters["rapport_plancher"] = grille / plancher;
}
BENCHMARK(BM_PeindreGrilleNotes)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancs(argc, argv); }
