#include "Chaines.h"

#include "ChaineCourte.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

bool EstBlancOuTab(char c) { return c == ' ' || c == '\t'; }

int LargeurTexte(const QFontMetrics& m, const std::string& t) { return m.horizontalAdvance(AnsiVersQString(t)); }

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
  std::size_t p = Separateur.empty() ? std::string_view::npos : Texte.find(Separateur);
  Resultat.assign(Texte.substr(0, p));
  Resultat.append(Suffixe);
}

void TronquerTexte(std::string& Texte, const QFontMetrics* Canevas, int Largeur, std::string_view Suffixe) {
  if (Texte.empty() || Canevas == nullptr) return;
  if (Largeur < 1) {
    Texte.clear();
    return;
  }
  std::string t = Texte;
  std::string montre = Texte;
  while (!t.empty() && LargeurTexte(*Canevas, montre) >= Largeur) {
    t.pop_back();
    montre = t + std::string(Suffixe);
  }
  if (!t.empty()) Texte = montre;
}

void CouperTexte(std::string& Texte, const QFontMetrics* Canevas, int Largeur) {
  if (Canevas == nullptr) return;
  while (!Texte.empty() && LargeurTexte(*Canevas, Texte) >= Largeur) Texte.pop_back();
}
