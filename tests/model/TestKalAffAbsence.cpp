#include "EcoleAbsences.h"
#include "KalAffAbsence.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

class AffichageAbsences : public ::testing::Test, public EcoleAbsences {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    Creer();
  }
  void TearDown() override {
    DetruireTablesAffichageAbsences();
    DetruireToutesTables();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }
  InteractionScriptee Interaction;
};

TEST_F(AffichageAbsences, UneLigneParAbsenceDeLEleveCourantDansLOrdreDesDebuts) {
  Absence(Yann, Maladie, A(1, 14), A(2, 10), 3.0f);
  const uint32_t premiere = Absence(Yann, Aucun, A(0, 8), A(0, 13), 1.0f);
  Absence(Maiwenn, Maladie, A(0, 8), A(0, 13), 1.0f);
  Courant(Yann);
  RemplirAffichageAbsences();
  ASSERT_NE(TableAffichageAbsences, nullptr);
  ASSERT_EQ(NombreEnregistrements(TableAffichageAbsences), 2u);

  PremierEnregistrement(TableAffichageAbsences, 1);
  const TypeAffichageAbsence l1 = *TableAffichageAbsences;
  EXPECT_EQ(static_cast<uint32_t>(l1.Absence), premiere);
  EXPECT_EQ(TexteDateDebutAbsence(l1), QStringLiteral("02/09/2024"));
  EXPECT_EQ(TexteHeureDebutAbsence(l1), QStringLiteral("08:00"));
  EXPECT_EQ(TexteHeureFinAbsence(l1), QStringLiteral("13:00"));
  EXPECT_EQ(TexteMotifAbsence(l1), QString()) << "« Aucun » ne s'affiche pas";
  EXPECT_EQ(TexteDureeCalculeeAbsence(l1), QStringLiteral("1,00"));

  EnregistrementSuivant(TableAffichageAbsences, 1);
  const TypeAffichageAbsence l2 = *TableAffichageAbsences;
  EXPECT_EQ(TexteDateFinAbsence(l2), QStringLiteral("04/09/2024"));
  EXPECT_EQ(TexteMotifAbsence(l2), QStringLiteral("Maladie"));
  // Tuesday 14:00 to Wednesday 10:00: 0.8 + 0.4.
  EXPECT_EQ(TexteDureeCalculeeAbsence(l2), QStringLiteral("1,20"));
  EXPECT_EQ(TexteDureeStockeeAbsence(l2), QStringLiteral("3,00"));

  EmpilerPositionsAffichageAbsences();
  PremierEnregistrement(TableAffichageAbsences, 1);
  DepilerPositionsAffichageAbsences();
  EXPECT_EQ(TypeDate{TableAffichageAbsences->Debut}, A(1, 14));
}

}  // namespace
