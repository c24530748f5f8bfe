/*
 * Checks the two waiting windows shown while a long action runs. The parameterised test runs each
 * window's static Executer and looks at the other windows from inside the action, then after it,
 * whether it throws or returns. The remaining tests go through the installed interaction, then
 * build the windows directly to check their layout, and finally compare the picture prepared ahead
 * with one drawn on the spot.
 */
#include "Patience.h"

#include "Interaction.h"
#include "VekMessage.h"

#include <QApplication>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Searches by object name and skips hidden windows, so null means that nothing is on screen, even
// if a window of that name still exists.
QWidget* FenetreVisible(const char* Nom) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String(Nom) && w->isVisible()) return w;
  return nullptr;
}

// Nom serves twice: it is the object name looked up on screen and the label printed when a case
// fails.
struct Variante {
  const char* Nom;
  void (*Executer)(const QString&, const std::function<void()>&);
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Variante; without it a failure prints the raw bytes.
void PrintTo(const Variante& v, std::ostream* os) { *os << v.Nom; }

class FenetresDAttente : public ::testing::TestWithParam<Variante> {};

TEST_P(FenetresDAttente, DesactiveLesAutresFenetresEtLesRendMemeSurException) {
  const Variante v = GetParam();
  auto active = std::make_unique<QWidget>();
  auto dejaInactive = std::make_unique<QWidget>();
  // Never shown, so it must stay enabled: only visible windows are disabled.
  auto cachee = std::make_unique<QWidget>();
  active->show();
  dejaInactive->show();
  // Disabled before the wait, so it must still be disabled afterwards: giving the windows back
  // means restoring their earlier state, not enabling them all.
  dejaInactive->setEnabled(false);
  bool vu = false;
  EXPECT_THROW(v.Executer(QStringLiteral("Lecture de la base essai.kal"),
                          [&] {
                            vu = true;
                            EXPECT_FALSE(active->isEnabled());
                            EXPECT_FALSE(dejaInactive->isEnabled());
                            EXPECT_TRUE(cachee->isEnabled());
                            QWidget* attente = FenetreVisible(v.Nom);
                            // A failed ASSERT only leaves the lambda; the throw below is then
                            // skipped and EXPECT_THROW fails as well.
                            ASSERT_NE(attente, nullptr);
                            EXPECT_TRUE(attente->isEnabled());
                            throw std::runtime_error("lecture impossible");
                          }),
               std::runtime_error);
  EXPECT_TRUE(vu);
  EXPECT_TRUE(active->isEnabled());
  EXPECT_FALSE(dejaInactive->isEnabled());
  EXPECT_EQ(FenetreVisible(v.Nom), nullptr);

  // A normal run gives the windows back the same way.
  v.Executer(QStringLiteral("Traitement en cours"), [&] { EXPECT_FALSE(active->isEnabled()); });
  EXPECT_TRUE(active->isEnabled());
  EXPECT_FALSE(dejaInactive->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Patience, FenetresDAttente,
                         ::testing::Values(Variante{"Patienter", &TPatienter::Executer},
                                           Variante{"Patience2", &TPatience2::Executer}));

TEST(Patience, LInteractionInstalleePasseParLesFenetres) {
  InstallerInteractionGraphique();
  bool vu = false;
  Patienter(QStringLiteral("Ecriture de la base "), [&] { vu = FenetreVisible("Patienter") != nullptr; });
  bool vu2 = false;
  Patienter2(QStringLiteral("Lecture des fichiers GEP"), [&] { vu2 = FenetreVisible("Patience2") != nullptr; });
  // The interaction is global, so it is removed before the checks to keep the following tests from
  // opening windows.
  FixerInteraction(nullptr);
  EXPECT_TRUE(vu);
  EXPECT_TRUE(vu2);
}

TEST(Patience, LaFenetreSElargitPourUnLongMessage) {
  // Must be the font the window draws its message with, since the expected widths below are
  // computed from it.
  const QFontMetrics fm(PolicePoints(QStringLiteral("Arial"), 10, true, DpiEcran()));
  TPatienter court(nullptr, QStringLiteral("Sélection en cours."));
  EXPECT_EQ(court.size(), QSize(172, 203));
  // The text is a strip along the bottom, 2 pixels from the edges: 172 - 4 = 168 wide, its top at
  // 203 - 2 - 31 = 170.
  EXPECT_EQ(court.Texte->geometry(), QRect(2, 203 - 2 - 31, 168, 31));
  EXPECT_EQ(court.Texte->Caption(), QStringLiteral("Sélection en cours."));
  EXPECT_EQ(court.Texte->Color(), clNavy);

  const QString longMessage = QStringLiteral("Lecture de la base Collège Jean Moulin 2023-2024.kal");
  const int w = fm.horizontalAdvance(longMessage);
  // Guards the case itself: a message that fitted the 168 pixels would not make the window grow.
  ASSERT_GT(w + 4, 168);
  TPatienter large(nullptr, longMessage);
  // Only the width follows the message: 16 pixels more than the text for the window, 12 more for
  // the label, and the height stays 203.
  EXPECT_EQ(large.width(), w + 16);
  EXPECT_EQ(large.Texte->width(), w + 16 - 4);
  EXPECT_EQ(large.height(), 203);
}

TEST(Patience, LeTexteDuBandeauEstCentreOuCoupeEnHaut) {
  TPatience2 court(nullptr, QStringLiteral("Importation des élèves GEP"));
  EXPECT_EQ(court.size(), QSize(218, 49));
  EXPECT_EQ(court.Texte->width(), 160);
  // The centring below only has a meaning if the text is shorter than the band.
  ASSERT_LT(court.Texte->height(), 49);
  EXPECT_EQ(court.Texte->y(), (49 - court.Texte->height()) / 2);
  EXPECT_EQ(court.Image1->geometry(), QRect(3, 8, 38, 32));
  EXPECT_EQ(court.Image1->pixmap().size(), QSize(32, 29));

  TPatience2 longue(nullptr, QStringLiteral("Un message bien trop long pour tenir sur les quelques lignes "
                                            "que laisse le bandeau bleu de cette petite fenêtre d'attente"));
  // Taller than the band, the text starts at 0 instead of a negative centred position, so its
  // first lines show and the end is cut; the window does not grow.
  EXPECT_GT(longue.Texte->height(), 49);
  EXPECT_EQ(longue.Texte->y(), 0);
  EXPECT_EQ(longue.height(), 49);
}

TEST(Patience, ImagesALaTailleVoulue) {
  EXPECT_EQ(ImagePatienter().size(), QSize(170, 165));
  EXPECT_EQ(ImagePatience2().size(), QSize(32, 29));
}

// Drawn ahead on a thread of its own while the start goes on, the picture has the pixels of one
// drawn here.
TEST(Patience, LImagePrepareeSurUnAutreFilEstCelleDessineeIci) {
  PreparerImagePatienter();
  const QImage ici = DessinerImagePatienter();
  EXPECT_EQ(ImagePatienter(), ici);
  EXPECT_EQ(ici.pixelColor(85, 120), QColor(210, 160, 60));  // the sand in the lower bulb
  // Preparing again once the picture has been used must still give the same pixels.
  PreparerImagePatienter();
  EXPECT_EQ(ImagePatienter(), ici);
}

}  // namespace
