/*
 * Checks the label built for a school establishment, then that deleting it while in use resets the
 * student's references to 0, including the one held per year.
 */
#include "EcoleReferentiels.h"

namespace {

class Etablissements : public EcoleReferentiels {};

}  // namespace

TEST_F(Etablissements, SupprimerUnEtablissementLeRetireDesTroisChampsDeLEleve) {
  QString libelle;
  AllerAEnregistrement(TableEtablissements, Etablissement);
  LibelleEtablissement(libelle);
  EXPECT_EQ(libelle, QStringLiteral("CLG Jules Ferry - 29200 Brest"));
  EXPECT_TRUE(EtablissementEstUtilise());
  SupprimerEtablissement();
  EXPECT_EQ(LeEleve().DernierEtablissement, 0u);
  EXPECT_EQ(LeEleve().Annees[0].Etablissement, 0u);
}
