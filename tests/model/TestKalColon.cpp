#include "KalColon.h"

#include "TableInd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(KalColon, NumerosDeColonnes) {
  EXPECT_EQ(NumeroColonneClasse("ColClasseNom"), 1);
  EXPECT_EQ(NumeroColonneClasse("ColClasseEffectif"), 2);
  EXPECT_EQ(NumeroColonneClasse("ColClasseDateConseil"), 7);
  EXPECT_EQ(NumeroColonneClasse("colclassenom"), 0);  // exact case
  EXPECT_EQ(NumeroColonneClasse("ColGroupeNom"), 0);
  EXPECT_EQ(NumeroColonneGroupe("ColGroupeNotation"), 4);
  EXPECT_EQ(NumeroColonneGroupe(""), 0);
  EXPECT_EQ(NumeroColonneMatiere("ColMatiereEquivalence"), 3);
}

TEST(KalColon, TableTriParClesPuisNumero) {
  TypeLigneTri* t = nullptr;
  CreerTableTri(t);
  ASSERT_NE(t, nullptr);
  struct Ligne {
    const char* Cle1;
    const char* Cle2;
    uint32_t Numero;
  };
  const Ligne lignes[] = {{"b", "x", 4}, {"a", "z", 7}, {"B", "a", 2}, {"a", "z", 3}};
  for (const Ligne& l : lignes) {
    std::memset(static_cast<void*>(t), 0, sizeof(TypeLigneTri));
    CleDeTri(QString::fromLatin1(l.Cle1), t->CleTri1);
    CleDeTri(QString::fromLatin1(l.Cle2), t->CleTri2);
    t->NumeroLigne = l.Numero;
    AjouterEnregistrement(t);
    EXPECT_EQ(StatutTable, StatutTrouve);
  }
  // A second row for the same record is refused.
  t->NumeroLigne = 4;
  AjouterEnregistrement(t);
  EXPECT_EQ(StatutTable, StatutDoublon);
  std::vector<uint32_t> ordre;
  PremierEnregistrement(t, 1);
  while (StatutTable > 0) {
    ordre.push_back(uint32_t{t->NumeroLigne});
    EnregistrementSuivant(t, 1);
  }
  EXPECT_EQ(ordre, (std::vector<uint32_t>{7, 3, 2, 4}));  // case-insensitive keys, ties in insertion order
  ChaineCourte<40> cle;
  CleDeTri(QString(50, u'x'), cle);
  EXPECT_EQ(cle.Longueur, 40);
  CreerTableTri(t);  // frees the old one
  EXPECT_EQ(NombreEnregistrements(t), 0u);
  DetruireTableTri(t);
  EXPECT_EQ(t, nullptr);
  DetruireTableTri(t);
}

}  // namespace
