#include "Traduc.h"

#include <gtest/gtest.h>

TEST(Traduc, RendLeTexteParDefaut) {
  QString r;
  Traduire("KalCalculAbsent", "Abs", r);
  EXPECT_EQ(r, "Abs");
}

// The sources are UTF-8: an accented default text or keyless text keeps its accents, whatever the literal.
TEST(Traduc, TexteDesSourcesGardeSesAccents) {
  const QString attendu = QStringLiteral("Élève à noter : « 12,5 » œ €");
  EXPECT_EQ(Traduire("Cle", "Élève à noter : « 12,5 » œ €"), attendu);
  EXPECT_EQ(Traduire("Cle", u"Élève à noter : « 12,5 » œ €"), attendu);
  EXPECT_EQ(Traduire("Cle", attendu), attendu);
  EXPECT_EQ(Utf8("Élève à noter : « 12,5 » œ €"), attendu);
}

TEST(Traduc, ChaineRessourceAbsenteEstVide) {
  QString r = "x";
  ChaineRessource(424242, r);
  EXPECT_TRUE(r.isEmpty());
  DefinirChaineRessource(424242, "Fichier dBase invalide");
  ChaineRessource(424242, r);
  EXPECT_EQ(r, "Fichier dBase invalide");
}
