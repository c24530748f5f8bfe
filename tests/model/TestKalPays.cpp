/*
 * Checks the country table of a school database: the single default row, the deletion of a country
 * that other records refer to, and the reading of records in merge mode. Several calls work on the
 * current record of a table, so the tests first move there with PremierEnregistrement or
 * AllerAEnregistrement.
 */
#include "EcoleReferentiels.h"

namespace {

class Pays : public EcoleReferentiels {};

}  // namespace

TEST_F(Pays, UneBaseNeuveALaFranceSeule) {
  DetruireToutesTables();
  ASSERT_TRUE(NouvelleBase());
  ASSERT_EQ(NombrePays(), 1u);
  PremierEnregistrement(TablePays, 1);
  EXPECT_EQ(TablePays->Code.EnQString(), QStringLiteral("100"));
  EXPECT_EQ(TablePays->Nom.EnQString(), QStringLiteral("France"));
  QString nationalite;
  NationalitePays(nationalite);
  EXPECT_EQ(nationalite, QStringLiteral("Française"));
  // Adding the defaults to a base that already has them must leave one row, not a second France.
  AjouterDonneesParDefaut();
  EXPECT_EQ(NombrePays(), 1u);
}

TEST_F(Pays, SupprimerUnPaysLeRetireDesElevesEtDesLieux) {
  AllerAEnregistrement(TablePays, Espagne);
  EXPECT_TRUE(PaysEstUtilise());
  int32_t lieux = 0;
  ParcourirLieuxDuPays(RappelCompteur, &lieux);
  EXPECT_EQ(lieux, 1);
  SupprimerPays();
  // Deletion keeps the pupil and the place but sets their reference to 0, so neither points to a
  // row that is gone.
  EXPECT_EQ(LeEleve().Nationalite, 0u);
  AllerAEnregistrement(TableLieux, Brest);
  EXPECT_EQ(TableLieux->Pays, 0u);
  QString libelle;
  LibelleLieu(libelle);
  EXPECT_EQ(libelle, QStringLiteral("Brest (29)"));
}

TEST_F(Pays, UneFusionNeChangeNiResponsablesNiReferentiels) {
  CreerTableCorrespondances();
  // The counts are compared by position, so this list and the one taken after the merge must keep
  // the same order.
  const uint32_t avant[] = {NombreResponsables(), NombreSituations(), NombreEnumerations(), NombrePays(), NombreLieux(),
                            NombreEtablissements(), NombreDepartements()};
  auto pays = Zero<TypePays>();
  pays.Identifiant = 900;
  pays.Nom = "Italie";
  pays.Nationalite = "Italienne";
  LireEnFusion(SectionPays, std::vector<TypePays>{pays});
  auto resp = Zero<TypeResponsable>();
  resp.Identifiant = 901;
  LireEnFusion(SectionResponsables, std::vector<TypeResponsable>{resp});
  auto val = Zero<TypeEnumeration>();
  val.Identifiant = 902;
  val.Libelle = "Interne";
  val.Genre = 2;
  LireEnFusion(SectionEnumerations, std::vector<TypeEnumeration>{val});
  const uint32_t apres[] = {NombreResponsables(), NombreSituations(), NombreEnumerations(), NombrePays(), NombreLieux(),
                            NombreEtablissements(), NombreDepartements()};
  EXPECT_TRUE(std::equal(std::begin(avant), std::end(avant), std::begin(apres)));
}
