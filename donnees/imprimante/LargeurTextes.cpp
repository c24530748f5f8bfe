#include "LargeurTextes.h"

#include "ChaineCourte.h"

#include <QChar>
#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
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
    FOctets.fill(Inconnue);
    FPairesOctets.assign(256 * 256, Inconnue);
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
  // The same of a Windows-1252 text, by its bytes: each byte stands for one letter.
  double EstimerAnsi(std::string_view Texte) {
    double somme;
    return SommeConnue(FOctets.data(), FPairesOctets.data(), Texte, somme) ? somme : MesurerAnsi(Texte);
  }

 private:
  static constexpr float Inconnue = -1e9f;
  // The sum of the letters' and pairs' advances when every one is measured (a control
  // character: infinity), without a call.
  static bool SommeConnue(const float* Octets, const float* Paires, std::string_view Texte, double& Somme) {
    double somme = 0;
    const auto* t = reinterpret_cast<const uint8_t*>(Texte.data());
    const std::size_t n = Texte.size();
    for (std::size_t k = 0; k < n; ++k) {
      const uint8_t b = t[k];
      const float a = Octets[b];
      const float e = k > 0 ? Paires[std::size_t{t[k - 1]} * 256u + b] : 0.0f;
      if (b < 0x20) {
        Somme = std::numeric_limits<double>::infinity();
        return true;
      }
      if (a == Inconnue || e == Inconnue) return false;
      somme += a;
      somme += e;
    }
    Somme = somme;
    return true;
  }
  // EstimerAnsi, its letters and pairs measured first where they are not yet.
  [[gnu::noinline]] double MesurerAnsi(std::string_view Texte) {
    double somme = 0;
    std::size_t avant = 0;
    for (std::size_t k = 0; k < Texte.size(); ++k) {
      const auto b = static_cast<uint8_t>(Texte[k]);
      if (b < 0x20) return std::numeric_limits<double>::infinity();
      float& a = FOctets[b];
      if (a == Inconnue) a = static_cast<float>(Avance(Lettre(b)));
      somme += a;
      if (k > 0) {
        float& e = FPairesOctets[avant * 256u + b];
        if (e == Inconnue) e = static_cast<float>(Ecart(Lettre(static_cast<uint8_t>(avant)), Lettre(b)));
        somme += e;
      }
      avant = b;
    }
    return somme;
  }
  // The letter of a Windows-1252 byte.
  static char16_t Lettre(uint8_t b) {
    const char c = static_cast<char>(b);
    return AnsiVersQString(std::string_view(&c, 1)).at(0).unicode();
  }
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
  // By Windows-1252 byte and pair of bytes.
  std::array<float, 256> FOctets;
  std::vector<float> FPairesOctets;
};

// The estimations of the fonts last used, first the latest: a list filled again finds its
// letters and pairs measured (a few fonts, per thread).
EstimationTextes& Estimation(const QFont& Police, const QPaintDevice* Support) {
  struct Cache {
    QFont Police;
    int DpiX = 0, DpiY = 0;
    std::unique_ptr<EstimationTextes> Estimation;
  };
  thread_local std::vector<Cache> caches;
  return *EntreeDePolice(caches, 4, Police, Support, [&] {
            return Cache{{}, 0, 0, std::make_unique<EstimationTextes>(Police, Support)};
          }).Estimation;
}

// The widest of Nombre texts, given each one's estimate (NaN for an empty text) and measure.
template <class Estimer, class Mesurer>
int PlusGrandeParEstimation(std::size_t Nombre, Estimer Estime, Mesurer Mesure) {
  // The texts go by estimate, the largest first, then in their order. The measure stays within
  // a pixel or two of the estimate: once an estimate and that margin fall below the widest
  // measured, no text after it can be wider. Texts of the same estimate are made of letters and
  // pairs that lay out alike: a few of them (the first) stand for the others.
  const auto horsDePortee = [](double e, int Largeur) { return e + 3 + e / 32 < Largeur; };
  constexpr std::size_t Temoins = 4;
  std::vector<double> estimations(Nombre);
  std::size_t premier = Nombre;
  for (std::size_t i = 0; i < Nombre; ++i) {
    const double e = estimations[i] = Estime(i);
    if (!std::isnan(e) && (premier == Nombre || e > estimations[premier])) premier = i;
  }
  if (premier == Nombre) return 0;
  // The first text measured: only the estimates that could reach its width are kept, each with
  // its first texts (all of them for a text without estimate, which is always measured).
  int largeur = Mesure(premier);
  struct Groupe {
    double Estimation;
    std::vector<std::size_t> Textes;
  };
  std::vector<Groupe> groupes;
  std::unordered_map<double, std::size_t> parEstimation;
  for (std::size_t i = 0; i < Nombre; ++i) {
    const double e = estimations[i];
    if (std::isnan(e) || horsDePortee(e, largeur)) continue;
    const auto [g, nouveau] = parEstimation.try_emplace(e, groupes.size());
    if (nouveau) groupes.push_back({e, {}});
    std::vector<std::size_t>& textes = groupes[g->second].Textes;
    if (textes.size() < Temoins || !std::isfinite(e)) textes.push_back(i);
  }
  std::sort(groupes.begin(), groupes.end(), [](const Groupe& a, const Groupe& b) { return a.Estimation > b.Estimation; });
  for (const Groupe& g : groupes)
    for (const std::size_t i : g.Textes) {
      if (horsDePortee(g.Estimation, largeur)) return largeur;
      if (i != premier) largeur = std::max(largeur, Mesure(i));
    }
  return largeur;
}

// The estimate of an empty text, which takes no width.
constexpr double Vide = std::numeric_limits<double>::quiet_NaN();

}  // namespace

int PlusGrandeLargeur(const QFont& Police, const QPaintDevice* Support, const QStringList& Textes, MesureTexte Mesure) {
  // A few texts are measured as they are.
  if (Textes.size() <= 16) {
    int largeur = 0;
    for (const QString& t : Textes)
      if (!t.isEmpty()) largeur = std::max(largeur, Mesure(Police, Support, t));
    return largeur;
  }
  EstimationTextes& estimation = Estimation(Police, Support);
  return PlusGrandeParEstimation(
      static_cast<std::size_t>(Textes.size()),
      [&](std::size_t i) { return Textes[static_cast<qsizetype>(i)].isEmpty() ? Vide : estimation.Estimer(Textes[static_cast<qsizetype>(i)]); },
      [&](std::size_t i) { return Mesure(Police, Support, Textes[static_cast<qsizetype>(i)]); });
}

int PlusGrandeLargeurAnsi(const QFont& Police, const QPaintDevice* Support, const std::vector<std::string_view>& Textes,
                          MesureTexte Mesure) {
  if (Textes.size() <= 16) {
    int largeur = 0;
    for (std::string_view t : Textes)
      if (!t.empty()) largeur = std::max(largeur, Mesure(Police, Support, AnsiVersQString(t)));
    return largeur;
  }
  EstimationTextes& estimation = Estimation(Police, Support);
  return PlusGrandeParEstimation(
      Textes.size(), [&](std::size_t i) { return Textes[i].empty() ? Vide : estimation.EstimerAnsi(Textes[i]); },
      [&](std::size_t i) { return Mesure(Police, Support, AnsiVersQString(Textes[i])); });
}
