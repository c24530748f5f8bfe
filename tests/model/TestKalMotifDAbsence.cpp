/*
 * Checks the table of absence reasons: the default record, refusal of a label already present,
 * deletion together with dependent absences, and rereading a serialized table. The tests work on
 * the small school built by Creer and go through each table's current record, so a test positions
 * the table before calling a function that takes no record number.
 */
#include "EcoleAbsences.h"

#include <gtest/gtest.h>

namespace {

class MotifsDAbsence : public ::testing::Test, public EcoleAbsences {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    Creer();
  }
  // The tables go while the interaction is still attached; the pointer is then cleared because
  // Interaction dies with the fixture.
  void TearDown() override {
    DetruireToutesTables();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }
  InteractionScriptee Interaction;
};

TEST_F(MotifsDAbsence, LeMotifParDefautEstLePremierEtToujoursUtilise) {
  AllerAEnregistrement(TableMotifsDAbsence, 1);
  EXPECT_EQ(TableMotifsDAbsence->Libelle.Vue(), "Aucun");
  EXPECT_EQ(int32_t{TableMotifsDAbsence->Identifiant}, 1);
  EXPECT_TRUE(MotifDAbsenceUtilise());
  AjouterMotifDAbsenceParDefaut();
  EXPECT_EQ(NombreMotifsDAbsence(), 3u) << "le libellé présent refuse le second";
  AllerAEnregistrement(TableMotifsDAbsence, Retard);
  EXPECT_FALSE(MotifDAbsenceUtilise());
  Absence(Yann, Retard, A(0, 8), A(0, 9), 0.2f);
  AllerAEnregistrement(TableMotifsDAbsence, Retard);
  EXPECT_TRUE(MotifDAbsenceUtilise());
}

TEST_F(MotifsDAbsence, UnLibellePresentEstRefuseSansConsommerDIdentifiant) {
  const int32_t compteur = CompteurMotifsDAbsence;
  ViderMotifDAbsence(*TableMotifsDAbsence);
  TableMotifsDAbsence->Libelle = "MALADIE";
  EXPECT_FALSE(AjouterMotifDAbsence());
  EXPECT_EQ(CompteurMotifsDAbsence, compteur);
  EXPECT_EQ(NombreMotifsDAbsence(), 3u);
}

TEST_F(MotifsDAbsence, SupprimerUnMotifSupprimeDAbordSesAbsences) {
  Absence(Yann, Maladie, A(0, 8), A(0, 9), 0.2f);
  Absence(Maiwenn, Maladie, A(1, 8), A(1, 9), 0.2f);
  Absence(Maiwenn, Retard, A(2, 8), A(2, 9), 0.2f);
  AllerAEnregistrement(TableMotifsDAbsence, Maladie);
  // The call returns false although the reason is gone: the count falls from 3 to 2, and of the
  // three absences only the Retard one remains.
  EXPECT_FALSE(SupprimerMotifDAbsence());
  EXPECT_EQ(NombreMotifsDAbsence(), 2u);
  ASSERT_EQ(NombreAbsences(), 1u);
  PremierEnregistrement(TableAbsences, 1);
  EXPECT_EQ(static_cast<uint32_t>(TableAbsences->Motif), Retard);
}

TEST_F(MotifsDAbsence, LesMotifsDUneCopieNeSontPasFusionnes) {
  std::vector<uint8_t> octets;
  {
    TFluxEcriture flux(octets);
    EcrireTableMotifsDAbsence(flux, nullptr);
  }
  ASSERT_EQ(octets.size(), 60u);
  CreerTableMotifsDAbsence();
  // The same bytes are read twice, so the 0 records come from the copy mode and its context, not
  // from unreadable data.
  ModeCopieProfesseur = true;
  TFluxLecture flux(octets);
  LireTableMotifsDAbsence(flux, 3, ContexteLecture{VersionCourante, true});
  ModeCopieProfesseur = false;
  EXPECT_EQ(NombreMotifsDAbsence(), 0u);
  TFluxLecture relecture(octets);
  LireTableMotifsDAbsence(relecture, 3, ContexteLecture{});
  EXPECT_EQ(NombreMotifsDAbsence(), 3u);
}

}  // namespace
