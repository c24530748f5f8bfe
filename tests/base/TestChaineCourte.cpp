#include "ChaineCourte.h"

#include <gtest/gtest.h>

namespace {

TEST(ChaineCourte, DispositionEtCapacite) {
  static_assert(sizeof(ChaineCourte<30>) == 31);
  ChaineCourte<5> c{};
  c.Affecter(std::string("abcdefgh"));
  EXPECT_EQ(c.Longueur, 5);
  EXPECT_EQ(c.Texte(), "abcde");
  c.Longueur = 200;  // a corrupt length byte never reads past the field
  EXPECT_EQ(c.Taille(), 5u);
  EXPECT_FALSE(c.EstValide());
}

TEST(ChaineCourte, Windows1252) {
  const QString texte = QString::fromUtf8("Élève œuvre 5 € – “ok”");
  std::string ansi = QStringVersAnsi(texte);
  EXPECT_EQ(ansi, "\xC9l\xE8ve \x9Cuvre 5 \x80 \x96 \x93ok\x94");
  EXPECT_EQ(AnsiVersQString(ansi), texte);
  EXPECT_EQ(QStringVersAnsi(QString::fromUtf8("日")), "?");

  ChaineCourte<30> c{};
  c.Affecter(texte);
  EXPECT_EQ(c.EnQString(), texte);
}

TEST(ChaineCourte, Casse) {
  EXPECT_EQ(MajusculeAnsi(0xE9), 0xC9);  // é
  EXPECT_EQ(MajusculeAnsi(0x9C), 0x8C);  // œ
  EXPECT_EQ(MajusculeAnsi(0xF7), 0xF7);  // ÷
  EXPECT_EQ(MajusculeAnsi(0xDF), 0xDF);  // ß
  EXPECT_EQ(MinusculeAnsi(0xC9), 0xE9);
  EXPECT_EQ(MinusculeAnsi(0xD7), 0xD7);  // ×
}

}  // namespace
