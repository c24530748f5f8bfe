/*
 * Checks the preferences dialog against the state it drives: the autosave timer and the delay
 * combo of the menu window, the averaging mode, the authorisations and the hiding of the Ecartis
 * tab. A test sets the globals first, since the dialog takes its initial state from them, then
 * operates the controls and looks at the globals, the count of base markings and the messages. The
 * last tests put a journalling area on screen and check what closing the dialog asks of it.
 */
#include "EcnPreference.h"

#include "EcnMenus.h"
#include "EcnOnglets.h"
#include "InteractionScriptee.h"
#include "KalFichier.h"
#include "KalProfesseur.h"
#include "KalShell.h"
#include "ParamRegistre.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Incremented by the marking callback that SetUp installs, so a test can tell an option that marks
// the base from one that does not.
int Marquages = 0;

class Preferences : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dossier.isValid());
    FixerRepertoireProgramme(Dossier.path());
    InitialiserRegistre(InitialiserVersion, Dossier.path() + QStringLiteral("/reglages.ini"));
    FixerInteraction(&Interaction);
    Marquages = 0;
    FixerMarquageBase([] { ++Marquages; });
    Menus = new TFicheMenus;
    FicheMenus = Menus;
    InitialiserSauvegardeAuto();
    MasquerEcartis = false;
    MoyenneParSousMatiere = 0;
    NomFichierDOS = MasquerAutresProfs = AutoriserImprBulletin = AutoriserEditionOrientation = 0;
    ProfesseurCourant = 0;
  }
  void TearDown() override {
    LibererBase();
    FichierKAL.FixerNomFichier(QString());
    FichierKAL.FixerRepertoire(QString());
    FichierSauvegarde.FixerModifie(false);
    // The base is released while the menus still exist; the global is cleared right after the
    // delete so that the rest of the teardown cannot find a dangling window.
    delete Menus;
    FicheMenus = nullptr;
    InitialiserSauvegardeAuto();
    MasquerEcartis = false;
    MoyenneParSousMatiere = 0;
    NomFichierDOS = MasquerAutresProfs = AutoriserImprBulletin = AutoriserEditionOrientation = 0;
    ProfesseurCourant = 0;
    OngletCourant = 0;
    FixerMarquageBase(nullptr);
    FixerInteraction(nullptr);
    LibererRegistre();
    FixerRepertoireProgramme(QString());
  }

  QTemporaryDir Dossier;
  InteractionScriptee Interaction;
  TFicheMenus* Menus = nullptr;
};

// The delay is (i + 1) * 5 minutes for the entries tried in these tests: 0 gives 300000 ms, 5
// gives 1800000 and 11, shown as "1h", gives 3600000. The choice also moves the combo of the menu
// window.
TEST_F(Preferences, DelaiParLeComboDeLaBarreEtUneHeureFait3600000) {
  TFichePreference f(0, false);
  ASSERT_EQ(f.ComboDelaiSauvegarde->count(), 12);
  EXPECT_EQ(f.ComboDelaiSauvegarde->itemText(0), QStringLiteral("05 min"));
  EXPECT_EQ(f.ComboDelaiSauvegarde->itemText(11), QStringLiteral("1h"));
  EXPECT_EQ(f.ComboDelaiSauvegarde->currentIndex(), 2);
  f.ComboDelaiSauvegarde->setCurrentIndex(11);
  f.ComboDelaiSauvegardeChange(11);
  EXPECT_EQ(IntervalleSauvegardeAuto, 11);
  EXPECT_EQ(Menus->ComboIntervalle->currentIndex(), 11);
  EXPECT_EQ(Menus->TimerSauvegarde->interval(), 3600000);
  f.ComboDelaiSauvegardeChange(0);
  EXPECT_EQ(Menus->TimerSauvegarde->interval(), 300000);
}

TEST_F(Preferences, SauvegardeCoupeeArreteLeMinuteurToutDeSuite) {
  Menus->TimerSauvegarde->start();
  TFichePreference f(0, false);
  f.SauvegardeAutomatic->click();
  EXPECT_FALSE(SauvegardeAutoActive);
  EXPECT_FALSE(Menus->TimerSauvegarde->isActive());
  EXPECT_FALSE(f.ComboDelaiSauvegarde->isEnabled());
  EXPECT_EQ(f.ComboDelaiSauvegarde->palette().color(QPalette::Text), QColor(128, 128, 128));
  // Changed behind the dialog's back while the autosave is off: switching it on again has to read
  // the global, hence 30 minutes instead of the former delay.
  IntervalleSauvegardeAuto = 5;
  f.SauvegardeAutomatic->click();
  EXPECT_TRUE(SauvegardeAutoActive);
  EXPECT_TRUE(Menus->TimerSauvegarde->isActive());
  EXPECT_EQ(Menus->TimerSauvegarde->interval(), 1800000);
  EXPECT_TRUE(f.ComboDelaiSauvegarde->isEnabled());
  EXPECT_EQ(Marquages, 0);
}

TEST_F(Preferences, LeModeDeMoyenneNeMarquePasLesAutresOptionsOui) {
  TFichePreference f(0, false);
  f.RBMoyenneParSousMatiere->click();
  EXPECT_EQ(MoyenneParSousMatiere, 1);
  EXPECT_EQ(Marquages, 0);
  f.RBMoyenneDevoirs->click();
  EXPECT_EQ(MoyenneParSousMatiere, 0);
  EXPECT_EQ(Marquages, 0);
  struct Cas {
    QCheckBox* Case;
    const uint16_t* Option;
  };
  // These options start at 0, so one click must give 1 and add exactly one mark; the counter runs
  // from 1 to 4 here and reaches 5 with the Ecartis box below.
  const Cas cas[] = {{f.CheckBoxNomFichierDOS, &NomFichierDOS},
                     {f.CheckBoxMasquerAutresProfs, &MasquerAutresProfs},
                     {f.CheckBoxAutoriserImprBulletin, &AutoriserImprBulletin},
                     {f.CBAutoriserEditionOrientation, &AutoriserEditionOrientation}};
  int attendus = 0;
  for (const Cas& c : cas) {
    c.Case->click();
    EXPECT_EQ(*c.Option, 1) << c.Case->text().toStdString();
    EXPECT_EQ(Marquages, ++attendus) << c.Case->text().toStdString();
  }
  f.CheckBoxMasquerEcartis->click();
  EXPECT_TRUE(MasquerEcartis);
  EXPECT_EQ(Marquages, ++attendus);
}

TEST_F(Preferences, RappelSeulementDepuisLePanneauEcartis) {
  for (bool rappel : {false, true}) {
    MasquerEcartis = false;
    Interaction.Messages.clear();
    TFichePreference f(0, rappel);
    f.CheckBoxMasquerEcartis->click();
    f.BtnFermerClick();
    if (rappel) {
      ASSERT_EQ(Interaction.Messages.size(), 1u);
      EXPECT_EQ(Interaction.Messages[0], QStringLiteral("Pour rétablir l'onglet Ecartis, il vous faudra revenir dans "
                                                        "'Préférences' du menu 'Paramètres'"));
    } else {
      EXPECT_TRUE(Interaction.Messages.empty());
    }
  }
  // Already hidden when it opened: no reminder.
  Interaction.Messages.clear();
  // MasquerEcartis is still true from the second turn of the loop, so nothing changes in this
  // dialog and the reminder stays away even though it was asked for.
  TFichePreference f(0, true);
  f.reject();
  EXPECT_TRUE(Interaction.Messages.empty());
}

TEST_F(Preferences, UnProfesseurNeVoitQueGeneralitesSansEcartisNiNovell) {
  MoyenneParSousMatiere = 1;
  TFichePreference chef(255, false);
  EXPECT_EQ(chef.PageControl->currentIndex(), 1);  // the designed page
  EXPECT_EQ(chef.PageControl->tabText(0), QStringLiteral("Généralités"));
  ProfesseurCourant = 2;
  TFichePreference prof(255, false);
  EXPECT_FALSE(prof.PageControl->isTabVisible(1));
  EXPECT_EQ(prof.PageControl->currentIndex(), 0);
  EXPECT_TRUE(prof.GroupeEcartis->isHidden());
  EXPECT_TRUE(prof.GroupeNovell->isHidden());
  // A teacher sees the averaging mode in force but cannot change it: with mode 1 its button stays
  // enabled and the other one is disabled.
  EXPECT_TRUE(prof.RBMoyenneParSousMatiere->isEnabled());
  EXPECT_FALSE(prof.RBMoyenneDevoirs->isEnabled());
  EXPECT_LT(prof.height(), chef.height());
  if (qEnvironmentVariableIsSet("ESKOLAN_GRAB")) {
    chef.PageControl->setCurrentIndex(0);
    chef.grab().save(QStringLiteral("/tmp/preferences-0.png"));
    chef.PageControl->setCurrentIndex(1);
    chef.grab().save(QStringLiteral("/tmp/preferences-1.png"));
    prof.grab().save(QStringLiteral("/tmp/preferences-prof.png"));
  }
  // Stacked without a gap where the Ecartis group was.
  EXPECT_LT(prof.GroupeSauvegarde->y(), chef.GroupeSauvegarde->y());
}

TEST_F(Preferences, LesElementsDuMenuOuvrentLeursPages) {
  std::vector<int> pages;
  for (const char* nom : {"CmdGeneral", "CmdAutorisations", "CmdPreferences"}) {
    // Queued before trigger(), which blocks in the modal dialog: the call then runs in the
    // dialog's event loop, notes the page and closes it. A -1 would mean that no preferences
    // dialog was open.
    QTimer::singleShot(0, [&pages] {
      auto* d = dynamic_cast<TFichePreference*>(QApplication::activeModalWidget());
      pages.push_back(d != nullptr ? d->PageControl->currentIndex() : -1);
      if (d != nullptr) d->BtnFermerClick();
    });
    Menus->Element(QString::fromLatin1(nom))->trigger();
  }
  EXPECT_EQ(pages, (std::vector<int>{0, 1, 1}));
}

// The options set in the dialog come back when the base is opened again.
TEST_F(Preferences, LesOptionsSeRetrouventALaReouverture) {
  // The counting callback is taken off so that a change marks the base itself, which gives
  // FermerBase something to save.
  FixerMarquageBase(nullptr);
  const QString chemin = QDir(Dossier.path()).filePath(QStringLiteral("lycee.kal"));
  ASSERT_TRUE(NouvelleBase());
  ASSERT_TRUE(EcrireBase(chemin, false));
  LibererBase();
  ASSERT_TRUE(OuvrirBase(chemin));
  {
    TFichePreference f(0, false);
    f.CheckBoxMasquerEcartis->click();
    f.SauvegardeAutomatic->click();
    f.ComboDelaiSauvegardeChange(11);
    f.RBMoyenneParSousMatiere->click();
    for (QCheckBox* c : {f.CheckBoxNomFichierDOS, f.CheckBoxMasquerAutresProfs, f.CheckBoxAutoriserImprBulletin,
                         f.CBAutoriserEditionOrientation})
      c->click();
    f.BtnFermerClick();
  }
  Interaction.Reponses = {mrYes};  // save the changes
  ASSERT_TRUE(FermerBase());
  // The options are put back to their defaults while the base is closed, so that the values found
  // below come from the file and not from memory.
  InitialiserSauvegardeAuto();
  MasquerEcartis = false;
  MoyenneParSousMatiere = NomFichierDOS = MasquerAutresProfs = AutoriserImprBulletin = AutoriserEditionOrientation = 0;
  ASSERT_TRUE(OuvrirBase(chemin));
  EXPECT_TRUE(MasquerEcartis);
  EXPECT_FALSE(SauvegardeAutoActive);
  EXPECT_EQ(IntervalleSauvegardeAuto, 11);
  EXPECT_EQ(MoyenneParSousMatiere, 1);
  EXPECT_EQ(NomFichierDOS, 1);
  EXPECT_EQ(MasquerAutresProfs, 1);
  EXPECT_EQ(AutoriserImprBulletin, 1);
  EXPECT_EQ(AutoriserEditionOrientation, 1);
  LibererBase();
}

// An area that notes what the dispatcher asks of it.
class ZoneNotee : public TZoneEcran {
 public:
  // The base constructor registers the area under its number and destruction withdraws it, so an
  // area takes part while it exists. The journal is held by reference and must outlive it.
  ZoneNotee(uint8_t Numero, std::vector<std::string>& Journal) : TZoneEcran(GenreOnglet, Numero), J(Journal) {}
  void Afficher(QWidget*, int32_t SousOnglet) override { J.push_back("afficher " + std::to_string(SousOnglet)); }
  void Masquer() override {}
  void Rafraichir(uint8_t) override { J.push_back("rafraichir"); }
  void Retailler() override {}
  std::vector<std::string>& J;
};

// The preferences closed by their button over an area, "Masquer l'onglet Ecartis" ticked or
// not: what the area was asked.
struct CasFermeture {
  const char* Nom;
  uint8_t Onglet;
  int32_t SousOnglet;
  bool Masquer;
  std::vector<std::string> Attendu;
};
// Takes the area type as a parameter so that a test can pass one that also notes AjusterOnglets.
// The current tab and its last page are set before the dialog closes because they decide what is
// asked of the area.
template <class Zone>
void VerifierFermeture(const std::vector<CasFermeture>& Cas) {
  for (const CasFermeture& c : Cas) {
    std::vector<std::string> journal;
    Zone zone(c.Onglet, journal);
    OngletCourant = c.Onglet;
    DescripteursOnglets[c.Onglet].DernierSousOnglet = c.SousOnglet;
    MasquerEcartis = false;
    TFichePreference f(0, false);
    if (c.Masquer) f.CheckBoxMasquerEcartis->click();
    f.BtnFermer->click();
    EXPECT_EQ(journal, c.Attendu) << c.Nom;
    // The descriptors are global and TearDown does not reset them, unlike OngletCourant.
    DescripteursOnglets[c.Onglet].DernierSousOnglet = 0;
  }
}

// Hiding the Ecartis tab matters when the results stand on page 3, which is that tab: they go back
// to page 1. On page 2, or with the tab kept, nothing is noted. The services are refreshed on page
// 3 but not on page 1.
TEST_F(Preferences, LaFermetureRameneLesResultatsSurClassesEtRafraichitLesServices) {
  VerifierFermeture<ZoneNotee>({
      {"résultats sur Ecartis, onglet masqué", OngletResultats, 3, true, {"afficher 1"}},
      {"résultats sur Ecartis, onglet gardé", OngletResultats, 3, false, {}},
      {"résultats sur Simulations", OngletResultats, 2, true, {}},
      {"services, sous-onglet 3", OngletServices, 3, false, {"rafraichir"}},
      {"services, sous-onglet 1", OngletServices, 1, false, {}},
  });
}

// The results area shows its tabs again on closing, after the option changed or not; no other
// area is asked.
TEST_F(Preferences, LaFermetureReajusteLesOngletsDesResultats) {
  struct ZoneOnglets : ZoneNotee {
    using ZoneNotee::ZoneNotee;
    // ZoneNotee leaves this call unrecorded, which is why the test above can expect an empty
    // journal for the results area.
    void AjusterOnglets() override { J.push_back("onglets"); }
  };
  // Where both calls are due, the page is changed first and the tabs are adjusted after it.
  VerifierFermeture<ZoneOnglets>({
      {"résultats sur Ecartis, onglet masqué", OngletResultats, 3, true, {"afficher 1", "onglets"}},
      {"résultats sur Classes, onglet masqué", OngletResultats, 1, true, {"onglets"}},
      {"résultats, rien changé", OngletResultats, 1, false, {"onglets"}},
      {"services", OngletServices, 1, true, {}},
  });
}

}  // namespace
