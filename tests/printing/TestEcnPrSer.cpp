/*
 * Checks the print dialogs for services and for student sheets: which buttons are offered, where
 * the settings are stored, and what reaches the PDF. The fixture adds services to the school of
 * its base class and puts back the globals it touches. Some tests build a form directly and
 * inspect it; others run the whole print command, which blocks in modal loops, and hand a Scenario
 * the actions to perform on each showing. The Scenario must exist before the command is called,
 * because its timer is what ends those loops. Settings are written to the global records as the
 * widgets change, so the tests read them there.
 */
#include "DemandeEcrans.h"
#include "EcnPrEle.h"
#include "EcnPrSer.h"

#include "EcoleListes.h"
#include "FichePrevoir.h"
#include "KalPrEle.h"

#include "KalAnnexes.h"

#include "EcnAffDonneeClasse.h"
#include "EcnLstEleveSelection.h"
#include "KalService.h"
#include "VclPrint.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <deque>
#include <functional>

namespace {

class DialoguesFiches : public ListesImprimees {
 protected:
  void SetUp() override {
    ListesImprimees::SetUp();
    // Both services must exist for the counts and pages expected below. A fatal failure in SetUp
    // keeps the test body from running on an incomplete school.
    ASSERT_NE(Service(Martin, Anglais, ClasseB, 0), 0u);
    ASSERT_NE(Service(Durand, Anglais, ClasseC, 0), 0u);
  }
  // These globals outlive the fixture, so they are put back before the base class takes down the
  // rest.
  void TearDown() override {
    VuesDonneeClasse.Courante = 0;
    VuesDonneeGroupe.Courante = 0;
    ViderEnsemble(SelectionListeElevesSelection);
    VarianteServices = 0;
    ListesImprimees::TearDown();
  }
  // T is the fallback, so it also comes out when no button is checked.
  static QString Coche(const TFicheParamImpSimple& f) {
    return f.RadioBtnSelection->isChecked() ? u"S"_s : f.RadioBtnExtraction->isChecked() ? u"E"_s : u"T"_s;
  }
  // Enabled, not visible: the services dialog hides Extraction, and its letter can still appear
  // here.
  static QString Actifs(const TFicheParamImpSimple& f) {
    QString a;
    if (f.RadioBtnSelection->isEnabled()) a += u'S';
    if (f.RadioBtnExtraction->isEnabled()) a += u'E';
    if (f.RadioBtnTotalite->isEnabled()) a += u'T';
    return a;
  }
};

// Runs the actions in turn, each on the next settings form shown modally.
class Scenario {
 public:
  // One action for each showing, in order. The last has to close the dialog: once the queue is
  // empty a visible form is left alone, and the command under test would not return from its modal
  // loop.
  std::deque<std::function<void(TFicheParamImpSimple&)>> Actions;
  // Picks the button to press in a preview window. While it is empty, previews are not handled.
  std::function<QPushButton*(TFichePrevoir&)> BoutonApercu;
  int Montrees = 0;
  int Apercus = 0;
  Scenario() {
    QObject::connect(&Minuterie, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      // Apercu remembers the window already handled, so several ticks on one preview press its
      // button once.
      if (auto* a = qobject_cast<TFichePrevoir*>(modal); a && BoutonApercu && a != Apercu) {
        Apercu = a;
        ++Apercus;
        BoutonApercu(*a)->click();
        return;
      }
      // A showing is handled once: Dernier and Vue together say that this form has had its action.
      // A tick that finds no visible settings form clears Vue, so the same form shown again takes
      // the next action.
      auto* f = qobject_cast<TFicheParamImpSimple*>(modal);
      // A form shown again after "&Configurer" counts as a new showing.
      if (f == nullptr || !f->isVisible() || (f == Dernier && Vue) || Actions.empty()) {
        if (f == nullptr || !f->isVisible()) Vue = false;
        return;
      }
      Dernier = f;
      Vue = true;
      ++Montrees;
      // Copied and removed before it runs, so an empty Actions at the end means that the last
      // action was started.
      auto action = Actions.front();
      Actions.pop_front();
      // The action may hide or destroy the form. Dernier is a QPointer, so the test that follows
      // it sees null and not a dangling address.
      action(*f);
      // Hidden by the action ("&Configurer" shows it again).
      if (Dernier && !Dernier->isVisible()) Vue = false;
    });
    Minuterie.start(5);
  }

 private:
  QTimer Minuterie;
  QPointer<TFicheParamImpSimple> Dernier;
  QPointer<TFichePrevoir> Apercu;
  bool Vue = false;
};

TEST_F(DialoguesFiches, ServicesGroupesEtBoutonsSelonLaListeEtLaSelection) {
  OngletCourant = OngletServices;
  // List 0 shows neither group. For the others, Sélection is checked and enabled when something is
  // selected, and an empty selection falls to Tout.
  struct Cas {
    uint8_t Liste;
    std::vector<uint32_t> Choisis;
    bool Groupes;       // scope and option groups shown
    const char* Coche;  // S or T
    const char* Actifs;
    const char* Selection;
    const char* Tout;
  } cas[] = {
      {0, {}, false, "T", "T", "Sélection (0)", "Tout (0)"},
      {2, {}, true, "T", "T", "Sélection (0)", "Tout (2)"},
      {2, {Martin}, true, "S", "ST", "Sélection (1)", "Tout (2)"},
      {3, {ClasseA, ClasseB}, true, "S", "ST", "Sélection (2)", "Tout (2)"},
      {3, {}, true, "T", "T", "Sélection (0)", "Tout (2)"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(::testing::Message() << int(c.Liste) << " " << c.Choisis.size());
    ListeRessourceCourante = c.Liste;
    for (auto& d : DescripteursListesRessources) ViderEnsemble(d.Selection);
    for (uint32_t r : c.Choisis) AjouterElement(r, DescripteursListesRessources[c.Liste].Selection);
    // The previous form may have left ChoixTout here, so the request is made again for each case.
    ChoixDocuments = ChoixSelection;
    TFicheParamImpListeSer f;
    f.show();
    EXPECT_EQ(f.GroupBoxChoix->isVisibleTo(&f), c.Groupes);
    EXPECT_EQ(f.Option->isVisibleTo(&f), c.Groupes);
    EXPECT_FALSE(f.RadioBtnExtraction->isVisibleTo(&f));
    EXPECT_EQ(Coche(f), QString::fromLatin1(c.Coche));
    // The extraction button is hidden in this dialog, so whether it is enabled is left out of the
    // comparison.
    EXPECT_EQ(Actifs(f).remove(u'E'), QString::fromLatin1(c.Actifs));
    EXPECT_EQ(f.RadioBtnSelection->text(), QString::fromUtf8(c.Selection));
    EXPECT_EQ(f.RadioBtnTotalite->text(), QString::fromUtf8(c.Tout));
    // The form writes the choice it settled on back to the global, which must agree with the
    // checked button.
    EXPECT_EQ(ChoixDocuments, Coche(f) == u"S"_s ? ChoixSelection : ChoixTout);
    f.close();
  }
  TFicheParamImpListeSer f;
  f.show();
  EXPECT_EQ(f.windowTitle(), u"IMPRESSION"_s);
  EXPECT_EQ(f.LabelTitre->text(), u"Liste des services"_s);
  EXPECT_EQ(f.UneParPage->text(), u"Impression séparée"_s);
  EXPECT_EQ(f.TailleStandard->count(), 10);
  EXPECT_EQ(f.ComboBoxNumCopies->count(), 50);
  f.close();
}

TEST_F(DialoguesFiches, ServicesLesReglagesVontAuRecordDeLaVariante) {
  OngletCourant = OngletServices;
  ListeRessourceCourante = 3;
  VarianteServices = 3;
  ParametresImpressionServices.TailleStandard[3] = 42;  // unknown: the tenth entry
  TFicheParamImpListeSer f;
  f.show();
  EXPECT_EQ(f.TailleStandard->currentText(), u"10"_s);
  EXPECT_EQ(f.MaskEditGauche->text(), u"1,0"_s);
  // The record stores the entry's rank counted from one: index 2 gives 3.
  f.TailleStandard->setCurrentIndex(2);
  // Margins are kept in tenths, so 1,5 is stored as 15. The field takes a comma here and a point
  // further down.
  f.MaskEditGauche->setText(u"1,5"_s);
  f.TitreDePage->setPlainText(u"Services des classes"_s);
  // The box starts ticked, so this click stores 0 in ImpressionSeparee while variant 1 keeps its
  // 1.
  f.UneParPage->click();
  f.BtnPortrait->click();
  const TypeParametresImpressionServices& r = ParametresImpressionServices;
  EXPECT_EQ(r.TailleStandard[3], 3);
  EXPECT_EQ(r.MargeGauche[3], 15);
  EXPECT_EQ(r.TitreDePage[3].EnQString(), u"Services des classes"_s);
  EXPECT_EQ(r.ImpressionSeparee[3], 0);
  EXPECT_EQ(r.Portrait[3], 1);
  // Margins filling the page: the field edited goes back to 0.
  f.MaskEditDroite->setText(u"99.9"_s);
  EXPECT_EQ(f.MaskEditDroite->text(), u"0"_s);
  EXPECT_EQ(r.MargeDroite[3], 0);
  // The other variants are untouched.
  EXPECT_EQ(r.TailleStandard[1], 6);
  EXPECT_EQ(r.ImpressionSeparee[1], 1);
  f.close();
}

TEST_F(DialoguesFiches, FichesBoutonsSelonLaListeLesNombresEtLeChoix) {
  OngletCourant = OngletRessources;
  VuesDonneeClasse.Courante = 2;
  VuesDonneeGroupe.Courante = 2;
  // Choix is what is asked, Coche and ChoixApres what the form makes of it. Sélection with nothing
  // picked falls to Extraction if a class is selected, else to Tout. Extraction without a class
  // goes to Tout and not back to Sélection, which is disabled even with one student picked; asking
  // for Tout leaves it enabled. For list 5 the selection is that of the list itself, and
  // Extraction becomes Tout.
  struct Cas {
    uint8_t Liste;
    uint32_t Choisis;               // students picked in the pick list
    std::vector<uint32_t> Classes;  // selected classes (or students for the students list)
    uint8_t Choix;
    const char* Coche;
    const char* Actifs;
    uint8_t ChoixApres;
  } cas[] = {
      {3, 2, {}, ChoixSelection, "S", "SET", ChoixSelection},
      {3, 0, {ClasseA}, ChoixSelection, "E", "ET", ChoixExtraction},
      {3, 0, {}, ChoixSelection, "T", "T", ChoixTout},
      {3, 1, {ClasseA}, ChoixExtraction, "E", "SET", ChoixExtraction},
      {3, 1, {}, ChoixExtraction, "T", "T", ChoixTout},
      {3, 0, {ClasseA}, ChoixTout, "T", "ET", ChoixTout},
      {3, 1, {}, ChoixTout, "T", "ST", ChoixTout},
      {5, 0, {Yann}, ChoixSelection, "S", "SET", ChoixSelection},
      {5, 0, {}, ChoixSelection, "T", "T", ChoixTout},
      {5, 0, {Yann}, ChoixExtraction, "T", "T", ChoixTout},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(::testing::Message() << int(c.Liste) << " " << c.Choisis << " " << c.Classes.size() << " "
                                      << int(c.Choix));
    ListeRessourceCourante = c.Liste;
    for (auto& d : DescripteursListesRessources) ViderEnsemble(d.Selection);
    // For list 5 these are students, so Yann goes into the list's own selection and not into the
    // pick list.
    for (uint32_t r : c.Classes) AjouterElement(r, DescripteursListesRessources[c.Liste].Selection);
    ViderEnsemble(SelectionListeElevesSelection);
    for (uint32_t i = 1; i <= c.Choisis; ++i) AjouterElement(i, SelectionListeElevesSelection);
    ChoixDocuments = c.Choix;
    TFicheParamImpListeEle f;
    f.show();
    EXPECT_EQ(Coche(f), QString::fromLatin1(c.Coche));
    // The students list has no extraction button to speak of.
    QString actifs = Actifs(f), attendus = QString::fromLatin1(c.Actifs);
    if (c.Liste == 5) {
      actifs.remove(u'E');
      attendus.remove(u'E');
    }
    EXPECT_EQ(actifs, attendus);
    EXPECT_EQ(ChoixDocuments, c.ChoixApres);
    EXPECT_EQ(f.RadioBtnExtraction->isVisibleTo(&f), c.Liste != 5);
    EXPECT_FALSE(f.Option->isVisibleTo(&f));
    EXPECT_TRUE(f.GroupBoxChoix->isVisibleTo(&f));
    f.close();
  }
  // Without a member the Latin group would leave the total for list 4 at zero.
  DansGroupe(Yann, Latin);
  struct Textes {
    uint8_t Liste;
    const char* Extraction;
    const char* Tout;
  } textes[] = {
      {3, "des classes sélectionnées (0)", "de toutes les classes (%1)"},
      {4, "des groupes sélectionnés (0)", "de tous les groupes (%1)"},
      {5, "des classes sélectionnées (0)", "de tous les élèves (%1)"},
  };
  for (const Textes& t : textes) {
    SCOPED_TRACE(int(t.Liste));
    ListeRessourceCourante = t.Liste;
    for (auto& d : DescripteursListesRessources) ViderEnsemble(d.Selection);
    ViderEnsemble(SelectionListeElevesSelection);
    TFicheParamImpListeEle f;
    f.show();
    EXPECT_EQ(f.GroupBoxChoix->title(), u"Imprimer les fichiers des élèves"_s);
    EXPECT_EQ(f.LabelTitre->text(), u"Liste des Elèves"_s);
    EXPECT_EQ(f.RadioBtnSelection->text(), u"sélectionnés (0)"_s);
    EXPECT_EQ(f.RadioBtnExtraction->text(), QString::fromUtf8(t.Extraction));
    EXPECT_EQ(f.RadioBtnTotalite->text(), QString::fromUtf8(t.Tout).arg(NombreDocumentsAImprimer(DemandeImpressionEcrans(), ChoixTout)));
    // The label is compared with the same count, and two zeros would agree; this asks for at least
    // one sheet for the groups and three for the other lists.
    EXPECT_GT(NombreDocumentsAImprimer(DemandeImpressionEcrans(), ChoixTout), t.Liste == 4 ? 0u : 2u);
    f.close();
  }
}

TEST_F(DialoguesFiches, LeChoixDAvantLApercuRevientApres) {
  OngletCourant = OngletRessources;
  ListeRessourceCourante = 3;
  VuesDonneeClasse.Courante = 2;
  AjouterElement(ClasseA, DescripteursListesRessources[3].Selection);
  AjouterElement(1u, SelectionListeElevesSelection);
  std::vector<QString> coches;
  {
    Scenario s;
    // Closes the preview without printing, so the command shows its settings form again and the
    // second action runs.
    s.BoutonApercu = [](TFichePrevoir& a) { return a.BtnTerminer; };
    s.Actions = {[&](TFicheParamImpSimple& f) {
                   coches.push_back(Coche(f));
                   f.RadioBtnExtraction->click();
                   f.BtnPrevoir->click();
                 },
                 [&](TFicheParamImpSimple& f) {
                   coches.push_back(Coche(f));
                   f.BtnAnnuler->click();
                 }};
    ParametrerImpressionEleves(13);
    EXPECT_TRUE(s.Actions.empty());
  }
  // The first showing starts on Sélection; the second still has Extraction, chosen just before the
  // preview.
  EXPECT_EQ(coches, (std::vector<QString>{u"S"_s, u"E"_s}));
  // Neither the preview nor the cancel may have written the PDF.
  EXPECT_FALSE(QFile::exists(Fichier));
  // A new print command starts from the selection again. The picked row is gone from the pick
  // list: an empty set previews nothing and prints a page with only the mark and the footer.
  {
    Scenario s;
    s.BoutonApercu = [](TFichePrevoir& a) { return a.BtnTerminer; };
    s.Actions = {[&](TFicheParamImpSimple& f) {
                   coches.push_back(Coche(f));
                   f.BtnPrevoir->click();
                 },
                 [&](TFicheParamImpSimple& f) { f.BtnValider->click(); }};
    ParametrerImpressionEleves(13);
    EXPECT_TRUE(s.Actions.empty());
    // No preview opened, yet both actions ran: the settings form came back by itself after the
    // preview button.
    EXPECT_EQ(s.Apercus, 0);
  }
  EXPECT_EQ(coches.back(), u"S"_s);
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"1"_s);
  EXPECT_TRUE(TextePdf(Fichier).contains(TexteMarqueProduit));
  EXPECT_FALSE(TextePdf(Fichier).contains(u"IDENTITE"_s));
}

TEST_F(DialoguesFiches, ConfigurerVersUneImprimanteEnPaysagePuisLeDialogueReprend) {
  OngletCourant = OngletServices;
  ListeRessourceCourante = 2;
  ParametresImpressionServices.Portrait[1] = 1;
  // The record and the printer both start in portrait, so the landscape found later can come only
  // from the configuration step.
  Imprimante.SetOrientation(0);
  int copies = 0;
  bool paysage = false;
  {
    Scenario s;
    s.Actions = {[](TFicheParamImpSimple& f) {
                   // The printer chosen in landscape.
                   QTimer::singleShot(50, [] {
                     // Runs 50 ms later, when the configuration dialog opened by the click below
                     // is the active modal window. It has to be scheduled before that click, which
                     // waits for the dialog to close. The dialog is rejected, but the orientation
                     // was already set on the printer and is what the settings form picks up.
                     if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                       Imprimante.SetOrientation(1);
                       d->reject();
                     }
                   });
                   f.OngletMiseEnPage->BtnConfig->click();
                 },
                 [&](TFicheParamImpSimple& f) {
                   paysage = f.BtnPaysage->isChecked() && !f.BtnPortrait->isChecked();
                   copies = f.ComboBoxNumCopies->count();
                   f.BtnAnnuler->click();
                 }};
    ParametrerImpressionServices(11);
    EXPECT_TRUE(s.Actions.empty());
    // One form counted twice: hidden during the configuration, then shown again.
    EXPECT_EQ(s.Montrees, 2);
  }
  EXPECT_TRUE(paysage);
  // The stored orientation follows the printer, although no orientation button was pressed in the
  // form.
  EXPECT_EQ(ParametresImpressionServices.Portrait[1], 0);
  EXPECT_EQ(copies, 50);
  // The printer is global, so portrait is restored for the tests that come after.
  Imprimante.SetOrientation(0);
}

TEST_F(DialoguesFiches, DesCopiesRefuseesParLImprimanteLeMessageEtLesCopiesRestent) {
  OngletCourant = OngletServices;
  ListeRessourceCourante = 2;
  NombreCopies = 3;
  TFicheParamImpListeSer f;
  f.show();
  ASSERT_EQ(f.ComboBoxNumCopies->currentText(), u"3"_s);
  // A printer the system does not know: no device settings.
  Imprimante.SetPrinter(u"Fantome"_s, QString(), QString(), nullptr);
  // Drops anything recorded earlier, so the single message expected below belongs to the change of
  // copies.
  Interaction.Messages.clear();
  // Asks for the tenth entry. The printer refuses it, so both NombreCopies and the displayed text
  // must go back to 3.
  f.ComboBoxNumCopies->setCurrentIndex(9);
  EXPECT_EQ(NombreCopies, 3);
  EXPECT_EQ(f.ComboBoxNumCopies->currentText(), u"3"_s);
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], u"Opération non supportée par l'imprimante sélectionnée"_s);
  f.close();
  // Leaves the unknown printer for the PDF file again before the fixture is taken down.
  ImprimerVersPdf(Fichier);
}

TEST_F(DialoguesFiches, LeFichierImpRelitLesDeuxRecordsALOctetPres) {
  OngletCourant = OngletServices;
  ListeRessourceCourante = 4;
  VarianteServices = 2;
  {
    TFicheParamImpListeSer f;
    f.show();
    // A longer title first: the bytes past the shorter one's length stay as they are.
    f.TitreDePage->setPlainText(u"Services des groupes du lycée"_s);
    f.TitreDePage->setPlainText(u"Groupes"_s);
    // The line break typed as \n is stored as \r\n, which the record is compared with further
    // down.
    f.PieddePage->setPlainText(u"Ligne 1\nLigne 2"_s);
    f.MaskEditHaut->setText(u"2.5"_s);
    f.UneParPage->click();
    // Cancelling undoes nothing: the settings went into the record as the widgets changed, and the
    // checks below rely on that.
    f.BtnAnnuler->click();
  }
  OngletCourant = OngletRessources;
  ListeRessourceCourante = 5;
  {
    TFicheParamImpListeEle f;
    f.show();
    f.TitreDePage->setPlainText(u"Fiches"_s);
    // Index 7 is stored as size 8. The students' record has one value for each setting, with no
    // variant index.
    f.TailleStandard->setCurrentIndex(7);
    f.BtnPortrait->click();
    f.BtnAnnuler->click();
  }
  // Copies, not references: the globals are about to be reset and these hold what the file must
  // give back.
  const TypeParametresImpressionServices services = ParametresImpressionServices;
  const TypeParametresImpressionEleves eleves = ParametresImpressionEleves;
  EXPECT_EQ(services.TitreDePage[2].EnQString(), u"Groupes"_s);
  EXPECT_EQ(services.PiedDePage[2].EnQString(), u"Ligne 1\r\nLigne 2"_s);
  EXPECT_EQ(services.MargeHaut[2], 25);
  EXPECT_EQ(services.ImpressionSeparee[2], 0);
  EXPECT_EQ(eleves.TailleStandard, 8);
  EXPECT_EQ(eleves.Portrait, 1);
  std::vector<uint8_t> fichier;
  {
    TFluxEcriture flux(fichier);
    EcrireImpression(flux);
    // Flushes the stream, so the vector holds the whole file before it is read.
    flux.Vider();
  }
  InitialiserParametresImpression();
  // The top margin is back from 25 to its default 10, so the equality checked after reading can
  // come only from the file.
  ASSERT_EQ(ParametresImpressionServices.MargeHaut[2], 10);
  TFluxLecture lecture(fichier);
  ASSERT_TRUE(LireImpression(lecture));
  // Compares the whole record, including the bytes left by the longer title after the end of
  // "Groupes".
  EXPECT_EQ(std::memcmp(&ParametresImpressionServices, &services, sizeof services), 0);
  EXPECT_EQ(std::memcmp(&ParametresImpressionEleves, &eleves, sizeof eleves), 0);
  EXPECT_EQ(ParametresImpressionServices.TitreDePage[2].EnQString(), u"Groupes"_s);
}

TEST_F(DialoguesFiches, ServicesDesProfesseursChoisisDepuisLeDialogue) {
  OngletCourant = OngletServices;
  ListeRessourceCourante = 2;
  AjouterElement(Martin, DescripteursListesRessources[2].Selection);
  AjouterElement(Durand, DescripteursListesRessources[2].Selection);
  {
    Scenario s;
    s.Actions = {[](TFicheParamImpSimple& f) { f.BtnValider->click(); }};
    // The tag is worked out from the current tab and list, so both are set before this call.
    ParametrerImpressionServices(TagImpressionServices());
  }
  EXPECT_EQ(VarianteServices, 1);
  const QStringList pages = Pages();
  // One page for each selected teacher, as separate printing is on by default for this variant.
  ASSERT_EQ(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains(u"du Professeur Martin"_s));
  EXPECT_TRUE(pages[1].contains(u"du Professeur Durand"_s));
}

// "Nombre de copies" on the PDF file printer: the file holds the document that many times.
TEST_F(DialoguesFiches, DeuxCopiesDansLeFichierDoublentLesPages) {
  OngletCourant = OngletServices;
  ListeRessourceCourante = 2;
  AjouterElement(Martin, DescripteursListesRessources[2].Selection);
  AjouterElement(Durand, DescripteursListesRessources[2].Selection);
  {
    Scenario s;
    s.Actions = {[](TFicheParamImpSimple& f) {
      f.ComboBoxNumCopies->setFocus(Qt::TabFocusReason);
      // The focused list selects its entry from the typed digit, as it would for a user at the
      // keyboard.
      QTest::keyClick(f.ComboBoxNumCopies, Qt::Key_2);
      ASSERT_EQ(f.ComboBoxNumCopies->currentText(), u"2"_s);
      QTest::mouseClick(f.BtnValider, Qt::LeftButton);
    }};
    ParametrerImpressionServices(TagImpressionServices());
    EXPECT_TRUE(s.Actions.empty());
  }
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 4);
  // The copies follow one another as whole documents: pages 0 and 1 are the first, 2 and 3 the
  // second.
  for (int i : {0, 2}) {
    EXPECT_TRUE(pages[i].contains(u"du Professeur Martin"_s)) << i;
    EXPECT_TRUE(pages[i + 1].contains(u"du Professeur Durand"_s)) << i;
  }
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"4"_s);
}

TEST_F(DialoguesFiches, LesMatieresOuvrentLeDialogueSansMoteur) {
  OngletCourant = OngletServices;
  ListeRessourceCourante = 1;
  {
    Scenario s;
    s.Actions = {[](TFicheParamImpSimple& f) {
      // Tout is chosen explicitly, since list 1 has no selection in this test.
      f.RadioBtnTotalite->click();
      f.BtnValider->click();
    }};
    ParametrerImpressionServices(TagImpressionServices());
    // Shows that the dialog did open and was validated, so the absence of a file below is not due
    // to a form that failed to appear.
    EXPECT_TRUE(s.Actions.empty());
  }
  EXPECT_EQ(VarianteServices, 0);
  EXPECT_FALSE(QFile::exists(Fichier));
}

}  // namespace
