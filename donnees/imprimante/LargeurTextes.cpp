#include "LargeurTextes.h"

#include <QChar>
#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace {

QFontMetricsF MetriquesF(const QFont& Police, const QPaintDevice* Support) {
  return Support != nullptr ? QFontMetricsF(Police, Support) : QFontMetricsF(Police);
}

// A text's width told from its letters' advances and, for each two letters that follow each
// other, what the pair laid out adds or takes (kerning, a ligature): measured once per letter
// and per pair, summed for each text. A text with a letter not measured alone (a surrogate
// pair, a control character) has no estimate.
class EstimationTextes {
 public:
  EstimationTextes(const QFont& Police, const QPaintDevice* Support) : FMesure(MetriquesF(Police, Support)) {
    FLatin.fill(Inconnue);
  }
  double Estimer(const QString& Texte) {
    double somme = 0;
    char16_t avant = 0;
    for (const QChar c : Texte) {
      const char16_t u = c.unicode();
      if (u < 0x20 || c.isSurrogate()) return std::numeric_limits<double>::infinity();
      somme += Avance(u);
      if (avant != 0) somme += Paire(avant, u);
      avant = u;
    }
    return somme;
  }

 private:
  static constexpr float Inconnue = -1e9f;
  double Avance(char16_t u) {
    if (u < FLatin.size()) {
      float& a = FLatin[u];
      if (a == Inconnue) a = static_cast<float>(FMesure.horizontalAdvance(QChar(u)));
      return a;
    }
    auto a = FAutres.constFind(u);
    if (a == FAutres.constEnd()) a = FAutres.insert(u, FMesure.horizontalAdvance(QChar(u)));
    return a.value();
  }
  double Ecart(char16_t a, char16_t b) {
    const QChar deux[2] = {QChar(a), QChar(b)};
    return FMesure.horizontalAdvance(QString(deux, 2)) - Avance(a) - Avance(b);
  }
  double Paire(char16_t a, char16_t b) {
    if (a < 256 && b < 256) {
      if (FPaires.empty()) FPaires.assign(256 * 256, Inconnue);
      float& e = FPaires[a * 256u + b];
      if (e == Inconnue) e = static_cast<float>(Ecart(a, b));
      return e;
    }
    const uint32_t cle = uint32_t{a} << 16 | b;
    auto e = FPairesAutres.constFind(cle);
    if (e == FPairesAutres.constEnd()) e = FPairesAutres.insert(cle, Ecart(a, b));
    return e.value();
  }
  QFontMetricsF FMesure;
  std::array<float, 256> FLatin;
  std::vector<float> FPaires;
  QHash<char16_t, double> FAutres;
  QHash<uint32_t, double> FPairesAutres;
};

}  // namespace

int PlusGrandeLargeur(const QFont& Police, const QPaintDevice* Support, const QStringList& Textes, MesureTexte Mesure) {
  int largeur = 0;
  // A few texts are measured as they are.
  if (Textes.size() <= 16) {
    for (const QString& t : Textes)
      if (!t.isEmpty()) largeur = std::max(largeur, Mesure(Police, Support, t));
    return largeur;
  }
  EstimationTextes estimation(Police, Support);
  std::vector<std::pair<double, qsizetype>> ordre;
  ordre.reserve(static_cast<std::size_t>(Textes.size()));
  for (qsizetype i = 0; i < Textes.size(); ++i)
    if (!Textes[i].isEmpty()) ordre.emplace_back(estimation.Estimer(Textes[i]), i);
  // The texts by estimate, the largest first. The measure stays within a pixel or two of the
  // estimate: once an estimate and that margin fall below the widest measured, no text after it
  // can be wider. Texts of the same estimate are made of letters and pairs that lay out alike:
  // a few of them stand for the others.
  const auto parEstimation = [](const auto& a, const auto& b) { return a.first > b.first; };
  constexpr int Temoins = 4;
  std::size_t vus = 0;
  double courante = -1;
  int egales = 0;
  while (vus < ordre.size()) {
    // Sorted a slice at a time: the walk ends within the first texts.
    const std::size_t fin = std::min(ordre.size(), std::max<std::size_t>(64, 2 * vus));
    std::partial_sort(ordre.begin() + static_cast<std::ptrdiff_t>(vus), ordre.begin() + static_cast<std::ptrdiff_t>(fin),
                      ordre.end(), parEstimation);
    for (; vus < fin; ++vus) {
      const double e = ordre[vus].first;
      if (e + 3 + e / 32 < largeur) return largeur;
      if (e != courante) {
        courante = e;
        egales = 0;
      }
      if (std::isfinite(e) && ++egales > Temoins) continue;
      largeur = std::max(largeur, Mesure(Police, Support, Textes[ordre[vus].second]));
    }
  }
  return largeur;
}
