#include "ChaineCourte.h"

#include "CaracteresAnsi.h"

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

// A letter followed by its combining accent is the composed letter; what has no Windows-1252 form
// is named, a character beyond the first plane whole.
TEST(ChaineCourte, TexteComposeEtCaracteresHorsAnsi) {
  const QString e = QStringLiteral("e") + QChar(0x0308);
  struct Cas {
    QString Texte;
    std::string Ansi;
    QString HorsAnsi;
  };
  const Cas cas[] = {
      {QStringLiteral("Zo") + e, "Zo\xEB", {}},
      {QString::fromUtf8("Łukasz"), "?ukasz", QString::fromUtf8("Ł")},
      {QStringLiteral("q") + QChar(0x0308), "q?", QString(QChar(0x0308))},
      {QString::fromUtf8("Zoë 😀"), "Zo\xEB ??", QString::fromUtf8("😀")},
      {QString::fromUtf8("Œuvre – 5 €"), "\x8Cuvre \x96 5 \x80", {}},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(QStringVersAnsi(c.Texte), c.Ansi) << c.Texte.toStdString();
    EXPECT_EQ(CaractereHorsAnsi(c.Texte), c.HorsAnsi) << c.Texte.toStdString();
  }
  EXPECT_EQ(MessageCaractereHorsAnsi(QString::fromUtf8("Ł"), QStringLiteral("Nom")),
            QString::fromUtf8("Le caractère « Ł » (U+0141) du champ « Nom » ne peut pas être enregistré dans la base : elle "
                              "n'a pas ce caractère."));
  // A combining mark alone is shown on a dotted circle.
  EXPECT_TRUE(MessageCaractereHorsAnsi(QString(QChar(0x0308)), QString())
                  .startsWith(QString::fromUtf8("Le caractère « ◌") + QChar(0x0308) + QString::fromUtf8(" » (U+0308) ne peut")));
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
