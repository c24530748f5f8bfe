/*
 * Checks the report-card print dialog and the rules around it: usable scope buttons, cell heights,
 * column widths, margins, and the document the print command picks for a tab and list. The plain
 * TEST cases call free functions against tables of expected values. The DialogueBulletins cases
 * share global settings and the current tab, which the fixture sets before and resets after each
 * test, with print output going to a PDF in a temporary directory. Where a dialog runs modally,
 * Scenario polls on a timer and performs the next queued action, so it must be built before the
 * blocking call that opens the dialog.
 */
#include "EcnOngletMiseEnPage.h"
#include "DemandeEssai.h"
#include "EcnPrBul.h"
#include "VclPrStp.h"
#include "FichePrevoir.h"
#include "InteractionScriptee.h"
#include "EcnImprimerAffichage.h"
#include "KalPrBul.h"
#include "KalPrChoix.h"
#include "MoteurEssai.h"
#include "OutilsPdf.h"

#include "EcnMenus.h"
#include "EcnOnglets.h"
#include "KalParametresImpression.h"
#include "KalShell.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace {

class DialogueBulletins : public ::testing::Test {
 protected:
  void SetUp() override {
    InitialiserParametresImpression();
    FixerInteraction(&Interaction);
    // The temporary directory goes away with the fixture, so a test starts with no PDF in place
    // and can take the file's absence as proof that nothing was printed.
    Fichier = Dossier.filePath(u"bulletins.pdf"_s);
    ImprimerVersPdf(Fichier);
    OngletCourant = OngletBulletins;
    ListeRessourceCourante = 3;  // classes: the counts need no base
  }
  void TearDown() override {
    // The scripted interaction is a member of the fixture and dies with it, so the global pointer
    // to it is withdrawn first.
    FixerInteraction(nullptr);
    InitialiserParametresImpression();
    OngletCourant = OngletAucun;
    ListeRessourceCourante = 0;
  }
  InteractionScriptee Interaction;
  QTemporaryDir Dossier;
  QString Fichier;
};

// Runs the actions in turn, each on the next report-card dialog shown modally.
class Scenario {
 public:
  // One action is consumed per dialog instance. Nothing here closes a dialog for which no action
  // is left, so a test queues as many as it expects to see, and each action has to end its dialog.
  std::deque<std::function<void(TFicheParamImpListeBulletin&)>> Actions;
  // Picks the button to press in the preview. Left unset, the preview is not handled at all.
  std::function<QPushButton*(TFichePrevoir&)> BoutonApercu;
  int Dialogues = 0;
  Scenario() {
    QObject::connect(&Minuterie, &QTimer::timeout, [this] {
      // The preview is looked for before the report-card dialog, and remembering it in Apercu
      // keeps later ticks from pressing its button a second time.
      if (auto* a = qobject_cast<TFichePrevoir*>(QApplication::activeModalWidget()); a && BoutonApercu && a != Apercu) {
        Apercu = a;
        BoutonApercu(*a)->click();
        return;
      }
      auto* f = qobject_cast<TFicheParamImpListeBulletin*>(QApplication::activeModalWidget());
      // The timer ticks every 5 ms while the same dialog may still be up, so one already served is
      // skipped.
      if (f == nullptr || f == Dernier || Actions.empty()) return;
      Dernier = f;
      ++Dialogues;
      // The action is copied out before pop_front destroys the stored one, and the queue is
      // already up to date when it runs.
      auto action = Actions.front();
      Actions.pop_front();
      action(*f);
    });
    Minuterie.start(5);
  }

 private:
  QTimer Minuterie;
  // A QPointer becomes null when its dialog is deleted, so a later dialog is recognised as new
  // even if it is allocated at the same address.
  QPointer<TFicheParamImpListeBulletin> Dernier;
  QPointer<TFichePrevoir> Apercu;
};

// A choice whose count is zero falls through to the next wider one: choice 0 with 0 selected and
// 25 extracted becomes 1, and with both at zero it becomes 2. The starting choice also affects the
// buttons: 3 selected and 0 extracted disables the selection when starting from 1 but leaves it
// enabled when starting from 2. The whole set stays available throughout.
TEST(ChoixBulletins, LesBoutonsSelonLeChoixEtLesNombres) {
  struct Cas {
    uint8_t Choix;
    uint32_t Selection, Extraction;
    uint8_t Attendu;
    bool S, E;
  } cas[] = {
      {0, 3, 25, 0, true, true},   {0, 0, 25, 1, false, true},  {0, 0, 0, 2, false, false},
      {1, 3, 25, 1, true, true},   {1, 0, 25, 1, false, true},  {1, 3, 0, 2, false, false},
      {2, 3, 25, 2, true, true},   {2, 0, 25, 2, false, true},  {2, 3, 0, 2, true, false},
      {2, 0, 0, 2, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(::testing::Message() << int(c.Choix) << " " << c.Selection << " " << c.Extraction);
    const EtatChoixBulletins e = ChoisirDocumentsBulletins(c.Choix, c.Selection, c.Extraction, 75);
    EXPECT_EQ(e.Choix, c.Attendu);
    EXPECT_EQ(e.Selection, c.S);
    EXPECT_EQ(e.Extraction, c.E);
    EXPECT_TRUE(e.Totalite);
  }
}

// The expected pairs fit five quarters of the value rounded up to an even number, and three
// quarters rounded down to one: 30 gives 37.5, so 38, and 22.5, so 22; 12 gives 15, so 16, and 9,
// so 8.
TEST(ChoixBulletins, LesHauteursDeCelluleSeSuivent) {
  struct Cas {
    int32_t Valeur, Maximum, Minimum;
  } cas[] = {{30, 38, 22}, {12, 16, 8}, {6, 8, 4}, {8, 10, 6}, {20, 26, 14}, {40, 50, 30}};
  for (const Cas& c : cas) {
    EXPECT_EQ(MaximumMinimalCellule(c.Valeur), c.Maximum) << c.Valeur;
    EXPECT_EQ(MinimumMaximalCellule(c.Valeur), c.Minimum) << c.Valeur;
  }
}

// Bits 0, 1 and 2 of the mask switch on the three columns in order. The remainder is divided
// evenly among those present, with leftover units going to the first ones: 100 over three gives
// 34, 33, 33, and 101 with mask 6 gives 0, 51, 50. An empty mask or a negative remainder gives
// zero widths.
TEST(TableauBulletin, LesColonnesDesRubriquesSePartagentLeReste) {
  struct Cas {
    int32_t Reste;
    uint8_t Rubriques;
    std::array<int32_t, 3> Attendu;
  } cas[] = {
      {100, 7, {34, 33, 33}}, {100, 3, {50, 50, 0}}, {101, 6, {0, 51, 50}}, {100, 5, {50, 0, 50}},
      {100, 2, {0, 100, 0}},  {100, 0, {0, 0, 0}},   {-5, 7, {0, 0, 0}},
  };
  for (const Cas& c : cas) EXPECT_EQ(LargeursRubriques(c.Reste, c.Rubriques), c.Attendu) << c.Reste << " " << int(c.Rubriques);
}

// Rows grow with their line count except from two to three. The odd units 11 and 37 are there so
// that rounding cannot break the equality.
TEST(TableauBulletin, DeuxLignesSontAussiHautesQueTrois) {
  for (int32_t u : {10, 11, 37}) {
    EXPECT_EQ(HauteurLigneTableau(u, 2), HauteurLigneTableau(u, 3)) << u;
    EXPECT_LT(HauteurLigneTableau(u, 1), HauteurLigneTableau(u, 2)) << u;
    EXPECT_LT(HauteurLigneTableau(u, 3), HauteurLigneTableau(u, 4)) << u;
  }
  EXPECT_EQ(HauteurLigneTableau(10, 1), 15);
}

// What a new base's dialog shows: the pressed orientation, margins with the French comma, the
// family "Arial" stands for without foundry tags, the pictures.
TEST_F(DialogueBulletins, UneNouvelleBaseMontreSesReglagesLisiblement) {
  // The per-variant settings are arrays indexed by this number, so it is set before the dialog is
  // built from them.
  VarianteBulletins = 3;
  TFicheParamImpListeBulletin f;
  f.show();
  EXPECT_TRUE(f.OngletMiseEnPage->BtnPortrait->isChecked());
  EXPECT_FALSE(f.OngletMiseEnPage->BtnPaysage->isChecked());
  for (QLineEdit* m : {f.OngletMiseEnPage->MaskEditHaut, f.OngletMiseEnPage->MaskEditBas, f.OngletMiseEnPage->MaskEditGauche, f.OngletMiseEnPage->MaskEditDroite}) EXPECT_EQ(m->text(), u"1,0"_s);
  EXPECT_EQ(f.OngletMiseEnPage->TailleStandard->currentText(), u"8"_s);
  const QString police = f.OngletMiseEnPage->NomDuFont->currentText();
  // The expected family is resolved on the machine running the test, so the check also holds where
  // Arial is replaced by another font.
  EXPECT_EQ(police, QFontInfo(QFont(u"Arial"_s)).family());
  EXPECT_EQ(ParametresImpressionBulletins.NomDuFont[3].EnQString(), police);
  for (int i = 0; i < f.OngletMiseEnPage->NomDuFont->count(); ++i) EXPECT_FALSE(f.OngletMiseEnPage->NomDuFont->itemText(i).contains(u'[')) << i;
  EXPECT_FALSE(f.OngletMiseEnPage->BtnPortrait->icon().isNull());
  EXPECT_FALSE(f.OngletMiseEnPage->BtnPaysage->icon().isNull());
  EXPECT_FALSE(f.ImageCellule->pixmap().isNull());
  // The pressed button is drawn otherwise than the other one.
  const QImage portrait = f.OngletMiseEnPage->BtnPortrait->grab().toImage(), paysage = f.OngletMiseEnPage->BtnPaysage->grab().toImage();
  // One pixel near the left edge at mid-height stands for the button's face. Both pictures are
  // taken before the click below swaps the two states.
  EXPECT_NE(portrait.pixelColor(3, portrait.height() / 2), paysage.pixelColor(3, paysage.height() / 2));
  f.OngletMiseEnPage->BtnPaysage->click();
  EXPECT_EQ(ParametresImpressionBulletins.Portrait[3], 0);
  EXPECT_FALSE(f.OngletMiseEnPage->BtnPortrait->isChecked());
}

TEST_F(DialogueBulletins, HauteursEtMargesDansLeDialogue) {
  VarianteBulletins = 3;
  TFicheParamImpListeBulletin f;
  f.show();
  EXPECT_EQ(f.ComboBoxTailleMin->currentText(), u"12"_s);
  EXPECT_EQ(f.ComboBoxTailleMax->currentText(), u"20"_s);
  // 30 exceeds the current maximum of 20, so the maximum is pushed up to 38, the value
  // MaximumMinimalCellule gives for 30.
  f.ComboBoxTailleMin->setCurrentText(u"30"_s);
  EXPECT_EQ(f.ComboBoxTailleMax->currentText(), u"38"_s);
  EXPECT_EQ(ParametresImpressionBulletins.HauteurCelluleMin[3], 30);
  EXPECT_EQ(ParametresImpressionBulletins.HauteurCelluleMax[3], 38);
  // The reverse case: a maximum of 8 lies below the minimum of 30, which is pulled down to 6 as
  // MinimumMaximalCellule gives for 8.
  f.ComboBoxTailleMax->setCurrentText(u"8"_s);
  EXPECT_EQ(f.ComboBoxTailleMin->currentText(), u"6"_s);
  EXPECT_EQ(ParametresImpressionBulletins.HauteurCelluleMin[3], 6);
  EXPECT_EQ(ParametresImpressionBulletins.HauteurCelluleMax[3], 8);

  const std::pair<QLineEdit*, const char16_t*> champs[] = {
      {f.OngletMiseEnPage->MaskEditHaut, u"La marge du haut est limitée à 1 cm."},
      {f.OngletMiseEnPage->MaskEditBas, u"La marge du bas est limitée à 1 cm."},
      {f.OngletMiseEnPage->MaskEditGauche, u"La marge de gauche est limitée à 1 cm."},
      {f.OngletMiseEnPage->MaskEditDroite, u"La marge de droite est limitée à 1 cm."}};
  for (const auto& [champ, message] : champs) {
    // The comma and the point are both read as decimal separators, so either spelling exceeds the
    // limit, gives exactly one message and puts the field back to "1,0".
    for (const QString& texte : {u"1,5"_s, u"1.5"_s}) {
      Interaction.Messages.clear();
      champ->setText(texte);
      // Setting the text from code does not emit editingFinished, so the handler is called
      // directly.
      f.OngletMiseEnPage->MargeChangee(champ);
      ASSERT_EQ(Interaction.Messages.size(), 1u);
      EXPECT_EQ(Interaction.Messages[0], QString::fromUtf16(message));
      EXPECT_EQ(champ->text(), u"1,0"_s);
    }
  }
  const TypeParametresImpressionBulletins& r = ParametresImpressionBulletins;
  // Margins are stored in tenths of the centimetres shown: "1,0" is 10, and "0,4" below is 4.
  EXPECT_EQ(r.MargeHaut[3], 10);
  EXPECT_EQ(r.MargeBas[3], 10);
  EXPECT_EQ(r.MargeGauche[3], 10);
  EXPECT_EQ(r.MargeDroite[3], 10);
  Interaction.Messages.clear();
  f.OngletMiseEnPage->MaskEditHaut->setText(u"0,4"_s);
  f.OngletMiseEnPage->MargeChangee(f.OngletMiseEnPage->MaskEditHaut);
  EXPECT_TRUE(Interaction.Messages.empty());
  EXPECT_EQ(r.MargeHaut[3], 4);
}

TEST_F(DialogueBulletins, OptionsPolicesEtCopies) {
  VarianteBulletins = 2;
  TFicheParamImpListeBulletin f;
  f.show();
  EXPECT_EQ(f.windowTitle(), u"IMPRESSION"_s);
  EXPECT_EQ(f.TabbedNoteBook->count(), 3);
  EXPECT_EQ(f.TabbedNoteBook->tabText(1), u"Services sans note"_s);
  EXPECT_EQ(f.TabbedNoteBook->tabText(2), u"Autres Services"_s);
  EXPECT_TRUE(f.CBServices[2]->isChecked());
  // Check boxes share one options array: service 2 lands in slot 4 and sub-service 5 in slot 11,
  // which fits services in even slots and sub-services in odd ones. Slot 12 holds the bold general
  // average.
  f.CBServices[2]->click();
  EXPECT_EQ(ParametresImpressionBulletins.OptionsServices[4], 0);
  f.CBSousServices[5]->click();
  EXPECT_EQ(ParametresImpressionBulletins.OptionsServices[11], 0);
  f.CBMoyenneGeneraleEnGras->click();
  EXPECT_EQ(ParametresImpressionBulletins.OptionsServices[12], 0);
  f.RBSansAnnotation->click();
  EXPECT_EQ(ParametresImpressionBulletins.ImprimerAnnotations, 0);
  f.TailleCommentaire->setCurrentText(u"9"_s);
  EXPECT_EQ(ParametresImpressionBulletins.TailleCommentaires[2], 9);
  f.OngletMiseEnPage->TailleStandard->setCurrentText(u"7"_s);
  EXPECT_EQ(ParametresImpressionBulletins.TailleStandard[2], 7);
  // The list starts at one copy, so index 2 means three.
  f.ComboBoxNumCopies->setCurrentIndex(2);
  EXPECT_EQ(NombreCopies, 3);
  EXPECT_FALSE(f.OngletMiseEnPage->NomDuFont->currentText().isEmpty());
  EXPECT_EQ(ParametresImpressionBulletins.NomDuFont[2].EnQString(), f.OngletMiseEnPage->NomDuFont->currentText());
  f.OngletMiseEnPage->BtnPortrait->click();
  EXPECT_EQ(ParametresImpressionBulletins.Portrait[2], 1);
  // The other variants are untouched.
  EXPECT_EQ(ParametresImpressionBulletins.TailleStandard[3], 8);
}

TEST(ImpressionAffichage, LaTableDesZonesEtDesListes) {
  EtatEcrans listes;
  listes.VueListeClasses = listes.VueListeGroupes = listes.VueListeEleves = true;
  // A default state has none of the list views shown. Lists 3, 4 and 5 of the resources tab then
  // print student records, while list 1 still prints as a list.
  const EtatEcrans fiches;
  using G = GenreImpression;
  // The table pins the edges of each tab: report cards start at list 3, marks and results run from
  // 1 to 4, and list 5 gives nothing for services, marks or results.
  struct Cas {
    uint8_t Onglet, Liste;
    bool Fiches;
    G Attendu;
  } cas[] = {
      {OngletRessources, 0, false, G::Rien},          {OngletRessources, 1, false, G::Listes},
      {OngletRessources, 2, false, G::Listes},        {OngletRessources, 3, false, G::Listes},
      {OngletRessources, 3, true, G::FichesEleves},   {OngletRessources, 5, true, G::FichesEleves},
      {OngletRessources, 4, true, G::FichesEleves},   {OngletRessources, 1, true, G::Listes},
      {OngletServices, 0, false, G::Services},        {OngletServices, 5, false, G::Rien},
      {OngletServices, 1, false, G::Services},        {OngletServices, 2, false, G::Services},
      {OngletNotes, 0, false, G::Rien},               {OngletNotes, 2, false, G::Notes},
      {OngletNotes, 1, false, G::Notes},              {OngletNotes, 4, false, G::Notes},
      {OngletNotes, 5, false, G::Rien},               {OngletResultats, 4, false, G::Resultats},
      {OngletBulletins, 0, false, G::Rien},           {OngletBulletins, 1, false, G::Rien},
      {OngletBulletins, 2, false, G::Rien},           {OngletBulletins, 3, false, G::Bulletins},
      {OngletBulletins, 4, false, G::Bulletins},      {OngletBulletins, 5, false, G::Bulletins},
      {OngletAucun, 5, false, G::Rien},
      {OngletResultats, 1, false, G::Resultats},       {OngletResultats, 2, false, G::Resultats},
      {OngletResultats, 3, false, G::Resultats},      {OngletResultats, 5, false, G::Rien},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(::testing::Message() << int(c.Onglet) << " " << int(c.Liste) << " " << c.Fiches);
    EXPECT_EQ(ChoisirImpression(c.Onglet, c.Liste, c.Fiches ? fiches : listes), c.Attendu);
  }
  EtatEcrans releve;
  releve.ReleveNotesAffiche = true;
  // With the statement of marks on screen, list 3 prints it and list 1 is refused, rather than
  // falling back to the ordinary marks.
  EXPECT_EQ(ChoisirImpression(OngletNotes, 3, releve), G::Releves);
  EXPECT_EQ(ChoisirImpression(OngletNotes, 1, releve), G::NonDisponible);
  EtatEcrans appreciations;
  appreciations.AppreciationsAffichees = true;
  EXPECT_EQ(ChoisirImpression(OngletBulletins, 3, appreciations), G::Appreciations);
  EXPECT_EQ(ChoisirImpression(OngletBulletins, 4, appreciations), G::Bulletins);
  // The tags do not follow the list numbers: list 4 comes before list 3 in both families.
  EXPECT_EQ(TagImpressionBulletins(4), 12);
  EXPECT_EQ(TagImpressionBulletins(3), 13);
  EXPECT_EQ(TagImpressionBulletins(5), 14);
  EXPECT_EQ(TagImpressionResultats(2), 11);
  EXPECT_EQ(TagImpressionResultats(4), 12);
  EXPECT_EQ(TagImpressionResultats(3), 13);
}

TEST_F(DialogueBulletins, LApercuFermeRameneLeDialogueLancerImprimeUneFois) {
  int lancements = 0;
  MoteurEssai moteur;
  moteur.Pages = 2;
  // Counts engine runs, since a preview and a print each need one; the test engine then produces
  // two pages.
  const auto essai = [&](const TDemandeImpression&) {
    ++lancements;
    moteur();
  };
  {
    // Closing the preview brings back a second dialog object, which is why the engine has to be
    // set again in the second action.
    Scenario s;
    s.BoutonApercu = [](TFichePrevoir& a) { return a.BtnTerminer; };
    s.Actions = {[&](TFicheParamImpListeBulletin& f) {
                   f.Moteur = essai;
                   f.BtnPrevoir->click();
                 },
                 [&](TFicheParamImpListeBulletin& f) {
                   f.Moteur = essai;
                   f.BtnAnnuler->click();
                 }};
    ParametrerImpressionBulletins(13, DemandeDesEcrans());
    EXPECT_EQ(s.Dialogues, 2);
  }
  // Only the preview ran the engine, so no file was written.
  EXPECT_EQ(lancements, 1);
  EXPECT_FALSE(QFile::exists(Fichier));
  lancements = 0;
  {
    // Printing from the preview ends the whole sequence: there is no second dialog, and the engine
    // runs once for the preview and once for the PDF.
    Scenario s;
    s.BoutonApercu = [](TFichePrevoir& a) { return a.BtnLancerImpression; };
    s.Actions = {[&](TFicheParamImpListeBulletin& f) {
      f.Moteur = essai;
      f.BtnPrevoir->click();
    }};
    ParametrerImpressionBulletins(13, DemandeDesEcrans());
    EXPECT_EQ(s.Dialogues, 1);
  }
  EXPECT_EQ(lancements, 2);
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"2"_s);
  EXPECT_EQ(FichePrevoirPanel, nullptr);
}

// "Annuler" of the printer choice opened by "Configurer" closes that dialog only: the report
// cards' dialog comes back and runs on until its own "Fermer".
TEST_F(DialogueBulletins, AnnulerLeChoixDeLImprimanteLaisseLeDialogueOuvert) {
  QString choix;
  bool encoreLa = false;
  {
    Scenario s;
    s.Actions = {[&](TFicheParamImpListeBulletin& f) {
      // Scheduled before the click on BtnConfig, because that click blocks until the printer
      // choice is closed.
      QTimer::singleShot(20, [&choix] {
        auto* c = qobject_cast<TFicheCnfImpression*>(QApplication::activeModalWidget());
        if (c == nullptr) return;
        choix = c->windowTitle() + u' ' + c->BoutonFermer->text();
        QTest::mouseClick(c->BoutonFermer, Qt::LeftButton);
      });
      QTest::mouseClick(f.BtnConfig, Qt::LeftButton);
      QPointer<TFicheParamImpListeBulletin> fiche(&f);
      // Looks again once the action has returned to the dialog's own event loop. If the dialog has
      // closed by then, encoreLa stays false and the test fails.
      QTimer::singleShot(50, [fiche, &encoreLa] {
        if (fiche.isNull() || QApplication::activeModalWidget() != fiche) return;
        encoreLa = fiche->isVisible();
        QTest::mouseClick(fiche->BtnAnnuler, Qt::LeftButton);
      });
    }};
    ParametrerImpressionBulletins(13, DemandeDesEcrans());
    EXPECT_EQ(s.Dialogues, 1);
  }
  EXPECT_EQ(choix, u"Sélectionner une imprimante Annuler"_s);
  EXPECT_TRUE(encoreLa);
}

TEST_F(DialogueBulletins, LaCommandeDImpressionAtteintLeMoteur) {
  int lancements = 0;
  FixerInterfaceImpression(&InterfaceImpressionProgramme());
  ChoixDocuments = ChoixTout;
  // Deliberately not 1, to show that the command resets the number of copies before the dialog
  // appears.
  NombreCopies = 4;
  uint8_t choixVu = 9;
  int32_t copiesVues = 0;
  TDemandeImpression recue;
  {
    Scenario s;
    s.Actions = {[&](TFicheParamImpListeBulletin& f) {
      choixVu = ChoixDocuments;
      copiesVues = NombreCopies;
      // The tag matches TagImpressionBulletins for list 3, which the fixture made current.
      EXPECT_EQ(f.Tag, 13);
      // The engine is replaced by a recorder that keeps the request it receives, so nothing is
      // drawn.
      f.Moteur = [&](const TDemandeImpression& d) {
        ++lancements;
        recue = d;
      };
      f.BtnValider->click();
    }};
    InterfaceImpression()->ImprimerAffichage();
  }
  FixerInterfaceImpression(nullptr);
  EXPECT_EQ(lancements, 1);
  EXPECT_EQ(copiesVues, 1);
  EXPECT_EQ(choixVu, ChoixTout);  // nothing selected, no class: only "de toutes les classes"
  // The engine gets the area and list of the command and the scope the dialog left.
  EXPECT_EQ(recue.Onglet, OngletBulletins);
  EXPECT_EQ(recue.Liste, 3);
  EXPECT_EQ(recue.Choix, ChoixTout);
  EXPECT_EQ(recue.Copies, 1);
}

}  // namespace
