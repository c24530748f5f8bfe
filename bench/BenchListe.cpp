// Painting one page of a list grid (40 rows by 30 columns) backed by a table of 100,000
// records: the cursor events must walk only the visible rows.
#include "Bancs.h"
#include "TableInd.h"
#include "VCLListe.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstring>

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

}  // namespace

int main(int argc, char** argv) { return ExecuterBancs(argc, argv); }
