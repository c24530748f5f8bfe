/*
 * Checks that deleting a place clears it from the student born there, and that a place's label
 * adds the department code only when there is one.
 */
#include "EcoleReferentiels.h"

namespace {

class Lieux : public EcoleReferentiels {};

}  // namespace

TEST_F(Lieux, SupprimerUnLieuLeRetireDesEleves) {
  AllerAEnregistrement(TableLieux, Brest);
  EXPECT_TRUE(LieuEstUtilise());
  SupprimerLieu();
  EXPECT_EQ(LeEleve().LieuNaissance, 0u);
  EXPECT_EQ(NombreLieux(), 0u);
}

TEST_F(Lieux, LeLibelleDUnLieuPorteLeCodeDeSonDepartement) {
  QString libelle;
  AllerAEnregistrement(TableLieux, Brest);
  LibelleLieu(libelle);
  EXPECT_EQ(libelle, QStringLiteral("Brest (29)"));
  // Clears what the record of Brest left in the buffer, its department included.
  ViderLieu(*TableLieux);
  TableLieux->Nom = "Madrid";
  ASSERT_TRUE(AjouterLieu());
  LibelleLieu(libelle);
  EXPECT_EQ(libelle, QStringLiteral("Madrid"));
}
