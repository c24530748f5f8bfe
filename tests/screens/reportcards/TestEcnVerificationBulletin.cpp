/*
 * Checks the screen that verifies report cards: the levels it offers, the run started by a change
 * of level, and the sort by column. The form, the chosen level, the sort column and
 * TableVerification are globals, so TearDown puts them back after each test. Rows planted by hand
 * with Ligne show whether a run took place, because a run on this data leaves the table empty.
 */
#include "../../model/EcoleDevoirs.h"

#include "EcnAffPeriode.h"
#include "EcnVerificationBulletin.h"
#include "EcnVide.h"
#include "KalNiveau.h"
#include "KalVerificationBulletin.h"
#include "VekPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Levels "1ere", "2nde" and "Tle" after the reserved one; Yann in 2nde A.
class EcranVerification : public Devoirs {
 protected:
  void SetUp() override {
    Devoirs::SetUp();
    auto niv = Zero<TypeNiveau>();
    niv.Identifiant = 52;
    niv.Nom = "Tle";
    Inserer(TableNiveaux, niv);
    Hote = std::make_unique<TVekPanel>();
    Hote->resize(1000, 500);
  }
  // The form is deleted before its host panel and before the table it displays, and its pointer is
  // cleared so the next test does not find a dead form.
  void TearDown() override {
    delete FicheVerificationBulletin;
    FicheVerificationBulletin = nullptr;
    VerificationAffichee = false;
    NiveauVerification = 0;
    ColonneTriVerification = 0;
    MasquerSelecteurPeriode();
    Hote.reset();
    DetruireTableVerification();
    Devoirs::TearDown();
  }

  static std::vector<QString> Niveaux() {
    std::vector<QString> n;
    for (int i = 0; i < FicheVerificationBulletin->ComboNiveau->count(); ++i)
      n.push_back(FicheVerificationBulletin->ComboNiveau->itemText(i));
    return n;
  }
  // Fills the table's buffer with a whole record before adding it, so the fields not named here
  // are zero. Professeur serves as a tag to recognise the row later.
  static void Ligne(uint32_t Professeur, uint8_t OrientationB) {
    TypeLigneVerification l{};
    l.Professeur = Professeur;
    l.Classe = 1;
    l.Eleve = 1;
    l.Rubriques[1][0] = 1;
    l.Rubriques[1][1] = OrientationB;
    *TableVerification = l;
    AjouterEnregistrement(TableVerification);
  }

  std::unique_ptr<TVekPanel> Hote;
};

// The first level in name order is never offered; the same level again runs nothing.
TEST_F(EcranVerification, NiveauxProposesEtRelanceSurChangement) {
  AfficherVerificationBulletins(Hote.get());
  ASSERT_NE(FicheVerificationBulletin, nullptr);
  // The base's reserved first level comes first in name order.
  PremierEnregistrement(TableNiveaux, 2);
  ASSERT_GT(StatutTable, 0);
  EXPECT_EQ(TableNiveaux->Nom.EnQString(), QString());
  EXPECT_EQ(Niveaux(), (std::vector<QString>{QStringLiteral("1ere"), QStringLiteral("2nde"), QStringLiteral("Tle")}));
  EXPECT_EQ(FicheVerificationBulletin->ComboNiveau->currentIndex(), 0);
  ASSERT_NE(TableVerification, nullptr);
  EXPECT_EQ(NombreEnregistrements(TableVerification), 0u);
  // The planted row is the witness: choosing the same level again keeps it, while moving to index
  // 1 starts a run and the count falls from 1 to 0.
  Ligne(1, 0);
  FicheVerificationBulletin->ComboNiveauChange();
  EXPECT_EQ(NombreEnregistrements(TableVerification), 1u);
  FicheVerificationBulletin->ComboNiveau->setCurrentIndex(1);
  EXPECT_EQ(NiveauVerification, 1);
  EXPECT_EQ(NombreEnregistrements(TableVerification), 0u);
}

// A remembered level that no longer exists falls back to the first item.
TEST_F(EcranVerification, NiveauMemoriseAbsent) {
  // The three levels have indexes 0 to 2, so 5 points at none of them.
  NiveauVerification = 5;
  AfficherVerificationBulletins(Hote.get());
  EXPECT_EQ(FicheVerificationBulletin->ComboNiveau->currentIndex(), 0);
}

// Moving sort cursor 1 onto an orientation column orders the rows by that column's pair.
TEST_F(EcranVerification, TriSurUneColonneDOrientation) {
  const int32_t largeur = ClasseLargeurEcran;
  // Set before the form is shown, because the column widths checked below depend on it.
  ClasseLargeurEcran = 4;
  AfficherVerificationBulletins(Hote.get());
  EXPECT_EQ(FicheVerificationBulletin->ListeVerification->LargeurColonneNommee(QStringLiteral("ColVerifEleve")), 96);
  EXPECT_EQ(FicheVerificationBulletin->ListeVerification->LargeurColonneNommee(QStringLiteral("ColVerifOrientationB")), 68);
  Ligne(1, 1);
  Ligne(2, 0);
  Ligne(3, 1);
  TVekSortedStringList* l = FicheVerificationBulletin->ListeVerification;
  l->PlacerTri(1, QStringLiteral("ColVerifOrientationB"));
  FicheVerificationBulletin->TrierColonnes();
  EXPECT_EQ(ColonneTriVerification, 10);
  EXPECT_EQ(l->Liste()->RowCount(), 3 + l->Liste()->FixedRows());
  std::vector<uint32_t> ordre;
  // Walks the rows by key 2, the sorted order. Row 2 has 0 in this column and comes first; rows 1
  // and 3 both have 1 and follow in that order.
  PremierEnregistrement(TableVerification, 2);
  while (StatutTable > 0) {
    ordre.push_back(TableVerification->Professeur);
    EnregistrementSuivant(TableVerification, 2);
  }
  EXPECT_EQ(ordre, (std::vector<uint32_t>{2, 1, 3}));
  // The variable's value is the path of the picture; without it nothing is written.
  if (qEnvironmentVariableIsSet("ESKOLAN_CAPTURE"))
    Hote->grab().save(qEnvironmentVariable("ESKOLAN_CAPTURE"));
  ClasseLargeurEcran = largeur;
}

}  // namespace
