#include "LargeurTextes.h"

#include "ChaineCourte.h"

#include <QFont>
#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Every text laid out: what the estimate must find without measuring them all.
int MesureDeTous(const QFont& Police, const QPaintDevice* Support, const std::vector<std::string>& Textes) {
  int largeur = 0;
  for (const std::string& t : Textes) largeur = std::max(largeur, LargeurTexteLigne(Police, Support, AnsiVersQString(t)));
  return largeur;
}

// Many names alike (one estimate for most of them), then the texts of a case.
std::vector<std::string> Textes(const std::vector<std::string>& Cas) {
  std::vector<std::string> t;
  for (int i = 0; i < 300; ++i) t.push_back("Eleve" + std::to_string(10000 + i * 7));
  t.emplace_back();
  t.insert(t.end(), Cas.begin(), Cas.end());
  return t;
}

// The widest of many texts held as the records hold them is the widest laid out, in any font
// and whatever else was measured before; the texts as QString give the same.
TEST(LargeurTextes, LaPlusGrandeDeTextesAnsiEstCelleDeTousMesures) {
  const std::vector<std::vector<std::string>> cas = {
      // The widest last, among names alike.
      {"Eleve100000"},
      // Few wide letters against many narrow ones; pairs that kern.
      {"WWWWWWWW", "iiiiiiiiiiiiiiiiiiii", "AVAVAVAVAV", "Ty Ty Ty Ty"},
      // The widest made of a letter of the 0x80-0x9F bytes (Œ); others of them (…, ‰, Ÿ, €) and
      // accented letters.
      {std::string(14, '\x8C'), "\x85\x89\x89\x9F\x80", "\xC9\xC9\xC9\xC9\xC9\xC9", "Le Goff de Kergu\xE9len"},
      // A control character: no estimate, measured all the same.
      {std::string("AB\tCDEFGHIJKLMNOPQRS")},
  };
  QImage support(10, 10, QImage::Format_ARGB32_Premultiplied);
  QFont petite(QStringLiteral("DejaVu Sans"), 7), grande(QStringLiteral("DejaVu Sans"), 14),
      fixe(QStringLiteral("DejaVu Sans Mono"), 7);
  grande.setBold(true);
  // In a fixed-width font the longest text is the widest, not in the others.
  for (const QFont& police : {petite, grande, fixe, petite})
    for (const auto& c : cas) {
      const std::vector<std::string> textes = Textes(c);
      const std::vector<std::string_view> vues(textes.begin(), textes.end());
      QStringList enQString;
      for (const std::string& t : textes) enQString << AnsiVersQString(t);
      const int attendue = MesureDeTous(police, &support, textes);
      EXPECT_EQ(PlusGrandeLargeurAnsi(police, &support, vues), attendue) << c.front() << " " << police.family().toStdString() << " " << police.pointSize();
      EXPECT_EQ(PlusGrandeLargeur(police, &support, enQString), attendue) << c.front() << " " << police.family().toStdString() << " " << police.pointSize();
    }
}

TEST(LargeurTextes, TextesVidesOuAbsents) {
  const QFont police(QStringLiteral("DejaVu Sans"), 8);
  EXPECT_EQ(PlusGrandeLargeurAnsi(police, nullptr, {}), 0);
  EXPECT_EQ(PlusGrandeLargeurAnsi(police, nullptr, std::vector<std::string_view>(40)), 0);
}

}  // namespace
