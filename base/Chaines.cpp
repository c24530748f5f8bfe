/*
 * Trims, pads, cleans and cuts texts held as bytes, shortens Qt texts to a measured width and
 * words a byte count for display. The routines keep no state. Those taking a std::string named
 * Texte edit it in place, while those with a Resultat overwrite it with a changed copy of Texte.
 */
#include "Chaines.h"

#include "ChaineCourte.h"

#include <QFontMetrics>
#include <QLocale>

#include <algorithm>

namespace {

bool EstBlancOuTab(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void SupprimerBlancs(std::string& Texte) { std::erase(Texte, ' '); }

void SupprimerBlancsDebut(std::string& Texte) {
  auto it = std::find_if_not(Texte.begin(), Texte.end(), EstBlancOuTab);
  Texte.erase(Texte.begin(), it);
}

void SupprimerBlancsFin(std::string& Texte) {
  while (!Texte.empty() && EstBlancOuTab(Texte.back())) Texte.pop_back();
}

bool CaracteresEgaux(char a, char b) {
  return MajusculeAnsi(static_cast<uint8_t>(a)) == MajusculeAnsi(static_cast<uint8_t>(b));
}

void CompleterAvecBlancs(std::string_view Texte, std::string& Resultat, std::size_t Longueur) {
  Resultat.assign(Texte);
  if (Resultat.size() < Longueur) Resultat.append(Longueur - Resultat.size(), ' ');
}

void RemplacerCaracteresInterdits(std::string_view Texte, std::string& Resultat) {
  Resultat.assign(Texte);
  for (char& c : Resultat)
    if (std::string_view("./:<>?\\|").find(c) != std::string_view::npos) c = ' ';
}

void CouperAuSeparateur(std::string_view Texte, std::string_view Separateur, std::string_view Suffixe,
                        std::string& Resultat) {
  // Without a match, or with an empty separator, p is npos and the whole text is kept; the suffix
  // is appended in either case. Suffixe must not view Resultat, which is overwritten before the
  // append.
  std::size_t p = Separateur.empty() ? std::string_view::npos : Texte.find(Separateur);
  Resultat.assign(Texte.substr(0, p));
  Resultat.append(Suffixe);
}

void TronquerTexte(QString& Texte, const QFontMetrics* Canevas, int Largeur, const QString& Suffixe) {
  if (Texte.isEmpty() || Canevas == nullptr) return;
  if (Largeur < 1) {
    Texte.clear();
    return;
  }
  QString t = Texte;
  QString montre = Texte;
  // The suffix counts in the width from the first cut on. A text exactly Largeur wide is still
  // shortened.
  while (!t.isEmpty() && Canevas->horizontalAdvance(montre) >= Largeur) {
    t.chop(1);
    montre = t + Suffixe;
  }
  if (!t.isEmpty()) Texte = montre;
}

void CouperTexte(QString& Texte, const QFontMetrics* Canevas, int Largeur) {
  if (Canevas == nullptr) return;
  while (!Texte.isEmpty() && Canevas->horizontalAdvance(Texte) >= Largeur) Texte.chop(1);
}

QString TexteTaille(uint64_t Octets, bool ParExces) {
  const auto diviser = [ParExces](uint64_t n, uint64_t d) { return ParExces ? n / d + (n % d != 0) : n / d; };
  constexpr uint64_t Mo = uint64_t{1} << 20;
  if (Octets < Mo) return QString::number(diviser(Octets, 1024)) + QStringLiteral(" Ko");
  // Integer tenths keep the rounding direction exact: 1048577 bytes give 11 tenths rounded up (1.1
  // in an English locale) and 10 rounded down, shown as 1.
  const uint64_t dixiemes = diviser(Octets * 10, Mo);
  const QString nombre = dixiemes % 10 == 0 ? QString::number(dixiemes / 10)
                                            : QLocale().toString(static_cast<double>(dixiemes) / 10.0, 'f', 1);
  return nombre + QStringLiteral(" Mo");
}
