#include "EcoleDevoirs.h"

namespace {

TEST_F(Devoirs, AppreciationsUneParCleEtTexteCoupe) {
  const QString longue(300, u'é');
  ASSERT_TRUE(AjouterAppreciation(Yann, S, 0, 1, longue));
  EXPECT_EQ(TableAppreciations->Texte.EnQString(), longue.left(255));
  const int32_t compteur = CompteurAppreciations;
  EXPECT_FALSE(AjouterAppreciation(Yann, S, 0, 1, QStringLiteral("bis")));
  EXPECT_EQ(CompteurAppreciations, compteur);
  ASSERT_TRUE(AjouterAppreciation(Yann, 0, 0, 1, QStringLiteral("Relevé")));
  AllerAEnregistrement(TableEleves, Yann);
  AllerAEnregistrement(TableServices, S);
  EXPECT_TRUE(ChercherAppreciationDuService(0, 1));
  EXPECT_TRUE(ChercherAppreciationDuReleve(1));
  EXPECT_EQ(TableAppreciations->Texte.EnQString(), QStringLiteral("Relevé"));
  EXPECT_FALSE(ChercherAppreciationGenerale(0, 2));
  // Deleted in a copy: kept with its mark when the school knew it, gone when the copy made it.
  ProfesseurCourant = Martin;
  DerniersIdentifiantsOrigine[SlotDeSection(SectionAppreciations)] = compteur;
  AllerAEnregistrement(TableServices, S);
  ParcourirAppreciationsDuService(SupprimerAppreciation, nullptr);
  EXPECT_EQ(NombreAppreciations(), 2u);
  EXPECT_FALSE(ChercherAppreciationDuService(0, 1));
  ASSERT_TRUE(AjouterAppreciation(Yann, S, 0, 1, QStringLiteral("nouvelle")));
  SupprimerAppreciation(nullptr);
  EXPECT_EQ(NombreAppreciations(), 2u);
}

}  // namespace
