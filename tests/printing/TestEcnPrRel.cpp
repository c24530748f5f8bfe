/*
 * Checks the dialog that prints students' statements, from the state of its buttons to the pages
 * of the PDF it produces. The fixture builds a small school and sets the globals that the dialog
 * and the print engine share; each test then adds the enrolments and selections it needs before
 * the form is built. Where the print command runs its own modal loop, a timer started beforehand
 * clicks the buttons from inside that loop. The last test needs no fixture, since the choice of
 * what to print depends on its arguments alone.
 */
#include "DemandeEssai.h"
#include "EcnPrRel.h"
#include "FichePrevoir.h"
#include "EcoleServices.h"
#include "EcnImprimerAffichage.h"
#include "KalPrChoix.h"
#include "MoteurEssai.h"
#include "OutilsPdf.h"

#include "EcnAffReleve.h"
#include "EcnLstEleveSelection.h"
#include "EcnMenus.h"
#include "EcnOnglets.h"
#include "KalParametresImpression.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Classes 2nde A (Yann, Anna) and 2nde B (Maïwenn), the NOTES area on the statement.
class DialogueReleves : public ::testing::Test, public EcoleServices {
 protected:
  // The interaction object is installed before the school is created, so that it is in place for
  // whatever follows. Variant 3 is the index at which the tests read the statement records.
  void SetUp() override {
    FixerInteraction(&Interaction);
    Creer();
    InitialiserParametresImpression();
    for (auto& d : DescripteursListesRessources) ViderEnsemble(d.Selection);
    ViderEnsemble(SelectionListeElevesSelection);
    OngletCourant = OngletNotes;
    ListeRessourceCourante = 3;
    ReleveOuvert = true;
    VarianteReleves = 3;
    ChoixDocuments = ChoixSelection;
  }
  void TearDown() override {
    ViderEnsemble(SelectionListeElevesSelection);
    for (auto& d : DescripteursListesRessources) LibererEnsemble(d.Selection);
    ReleveOuvert = false;
    OngletCourant = OngletAucun;
    ListeRessourceCourante = 0;
    VarianteReleves = 0;
    ChoixDocuments = ChoixSelection;
    InitialiserParametresImpression();
    DetruireToutesTables();
    // Interaction is a member of the fixture, so the global pointer to it must be dropped before
    // the fixture is destroyed.
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }
  // Puts two students in ClasseA and one in ClasseB; the counts 2 and 3 expected on the buttons
  // come from here.
  void Inscrire() {
    uint32_t id = 300;
    for (auto [e, c] : {std::pair{Yann, ClasseA}, std::pair{Eleve(103, "Anna", ClasseA), ClasseA},
                        std::pair{Maiwenn, ClasseB}})
      Membre(id++, c, e);
  }
  InteractionReponses Interaction;
};

TEST_F(DialogueReleves, LeChoixDesDocumentsSelonLesNombres) {
  Inscrire();
  // A choice with nothing to print falls forward: Sélection to Extraction to Tout. It does not go
  // back: Extraction asked with no class selected gives Tout with Sélection disabled, although one
  // student is picked, whereas Tout asked from the start leaves Sélection enabled with the same
  // student.
  struct Cas {
    uint8_t Choix;
    int Selectionnes;  // students picked
    bool ClasseA;      // 2nde A selected
    uint8_t Coche;     // the button checked, that is the choice
    bool Selection, Extraction, Totalite;
  } cas[] = {
      {ChoixSelection, 1, true, ChoixSelection, true, true, true},
      {ChoixSelection, 0, true, ChoixExtraction, false, true, true},
      {ChoixSelection, 0, false, ChoixTout, false, false, true},
      {ChoixExtraction, 1, true, ChoixExtraction, true, true, true},
      {ChoixExtraction, 0, true, ChoixExtraction, false, true, true},
      {ChoixExtraction, 1, false, ChoixTout, false, false, true},
      {ChoixTout, 1, false, ChoixTout, true, false, true},
      {ChoixTout, 0, true, ChoixTout, false, true, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(::testing::Message() << int(c.Choix) << " " << c.Selectionnes << " " << c.ClasseA);
    ViderEnsemble(SelectionListeElevesSelection);
    for (int i = 1; i <= c.Selectionnes; ++i) AjouterElement(static_cast<uint32_t>(i), SelectionListeElevesSelection);
    ViderEnsemble(DescripteursListesRessources[3].Selection);
    if (c.ClasseA) AjouterElement(ClasseA, DescripteursListesRessources[3].Selection);
    ChoixDocuments = c.Choix;
    // The form is not shown here: building it is enough to correct ChoixDocuments and set the
    // buttons.
    TFicheParamImpListeReleve f;
    EXPECT_EQ(ChoixDocuments, c.Coche);
    // Indexed by the choice itself, so the order must follow the values of ChoixSelection,
    // ChoixExtraction and ChoixTout.
    QRadioButton* boutons[3] = {f.RadioBtnSelection, f.RadioBtnExtraction, f.RadioBtnTotalite};
    EXPECT_TRUE(boutons[c.Coche]->isChecked());
    EXPECT_EQ(f.RadioBtnSelection->isEnabled(), c.Selection);
    EXPECT_EQ(f.RadioBtnExtraction->isEnabled(), c.Extraction);
    EXPECT_EQ(f.RadioBtnTotalite->isEnabled(), c.Totalite);
    EXPECT_EQ(f.RadioBtnSelection->text(), u"...sélectionnés (%1)"_s.arg(c.Selectionnes));
    // Yann and Anna are the 2; Maïwenn brings the total below to 3.
    EXPECT_EQ(f.RadioBtnExtraction->text(), u"...des classes sélectionnées (%1)"_s.arg(c.ClasseA ? 2 : 0));
    EXPECT_EQ(f.RadioBtnTotalite->text(), u"...de toutes les classes (3)"_s);
    EXPECT_TRUE(f.BtnValider->isEnabled());
    EXPECT_TRUE(f.BtnPrevoir->isEnabled());
  }
}

// Inscrire is not called: the classes exist but hold no student, so the total is 0 and just the
// cancel button stays enabled.
TEST_F(DialogueReleves, SansEleveDansLesClassesRienNeSImprime) {
  TFicheParamImpListeReleve f;
  EXPECT_EQ(f.RadioBtnTotalite->text(), u"...de toutes les classes (0)"_s);
  EXPECT_FALSE(f.BtnValider->isEnabled());
  EXPECT_FALSE(f.BtnPrevoir->isEnabled());
  EXPECT_TRUE(f.BtnAnnuler->isEnabled());
}

TEST_F(DialogueReleves, LesOptionsSuiventLesCasesAuClavierCommeALaSouris) {
  TFicheParamImpListeReleve f;
  f.show();
  const TypeParametresImpressionReleves& r = ParametresImpressionReleves;
  EXPECT_EQ(f.LabelTitre->text(), u"Relevé de note"_s);
  EXPECT_EQ(f.GroupBoxChoix->title(), u"Imprimer les relevés de note des élèves"_s);
  EXPECT_EQ(f.Option->title(), u"Rubriques optionnelles"_s);
  EXPECT_TRUE(f.CheckBoxAppreciation->isChecked());
  EXPECT_TRUE(f.CheckBoxEnTete->isChecked());
  EXPECT_FALSE(f.CheckBoxAdresse->isChecked());
  EXPECT_FALSE(f.CheckBoxCoeff->isChecked());
  const std::pair<QCheckBox*, const uint8_t*> cases[] = {{f.CheckBoxAppreciation, &r.ImprimerAppreciation},
                                                         {f.CheckBoxEnTete, &r.ImprimerEnTeteEtablissement},
                                                         {f.CheckBoxAdresse, &r.ImprimerAdresseResponsable},
                                                         {f.CheckBoxCoeff, &r.ImprimerCoefficients}};
  for (const auto& [boite, octet] : cases) {
    SCOPED_TRACE(boite->text().toStdString());
    // The byte is flipped once by the keyboard and once by a click, so it must come back to this
    // value. For the address box it goes 0, 1, 0; for the header box 1, 0, 1.
    const uint8_t avant = *octet;
    QTest::keyClick(boite, Qt::Key_Space);
    EXPECT_NE(boite->isChecked(), avant != 0);
    EXPECT_EQ(*octet, boite->isChecked() ? 1 : 0);
    boite->click();
    EXPECT_EQ(*octet, avant);
    EXPECT_EQ(boite->isChecked(), avant != 0);
  }
  // The orientation buttons show the address option again.
  f.CheckBoxAdresse->setChecked(true);
  f.BtnPortrait->click();
  EXPECT_EQ(r.Portrait[3], 1);
  EXPECT_TRUE(f.CheckBoxAdresse->isChecked());
}

TEST_F(DialogueReleves, LesTaillesDeCinqAHuit) {
  ParametresImpressionReleves.TailleStandard[3] = 10;  // an older file's size
  TFicheParamImpListeReleve f;
  f.show();
  ASSERT_EQ(f.TailleStandard->count(), 4);
  EXPECT_EQ(f.TailleStandard->itemText(0), u"5"_s);
  // 10 is not among the entries 5 to 8, so nothing is selected and the record keeps it until the
  // user picks a size; index 2 then stores 7.
  EXPECT_EQ(f.TailleStandard->currentIndex(), -1);
  EXPECT_EQ(ParametresImpressionReleves.TailleStandard[3], 10);
  f.TailleStandard->setCurrentIndex(2);
  EXPECT_EQ(ParametresImpressionReleves.TailleStandard[3], 7);
  EXPECT_EQ(ParametresImpressionReleves.TailleStandard[2], 6);  // another variant
}

TEST_F(DialogueReleves, ImprimerLanceLeMoteurSurLesClassesSelectionnees) {
  Inscrire();
  ChoisirPremierTrimestre();
  Devoir(Service(Martin, Anglais, ClasseA, 0), 1, {Yann});
  AjouterElement(ClasseA, DescripteursListesRessources[3].Selection);
  // Removes the folder when it is destroyed, so it has to live until the PDF has been read.
  QTemporaryDir dossier;
  const QString fichier = dossier.filePath(u"releves.pdf"_s);
  ImprimerVersPdf(fichier);
  int dialogues = 0;
  // A QPointer goes back to null when its form is destroyed, so a later form at the same address
  // would still be counted as a new one.
  QPointer<TFicheParamImpListeReleve> vu;
  QTimer minuterie;
  QObject::connect(&minuterie, &QTimer::timeout, [&] {
    auto* f = qobject_cast<TFicheParamImpListeReleve*>(QApplication::activeModalWidget());
    if (f == nullptr || f == vu) return;
    vu = f;
    ++dialogues;
    EXPECT_EQ(f->Tag, 13);
    EXPECT_TRUE(f->RadioBtnExtraction->isChecked());
    f->BtnValider->click();
  });
  minuterie.start(5);
  ParametrerImpressionReleves(13, DemandeDesEcrans());
  minuterie.stop();
  OublierCalendrier();
  EXPECT_EQ(dialogues, 1);
  // Anna and Yann, one statement each: no guardian receives their documents.
  EXPECT_EQ(InfoPdf(fichier, u"Pages"_s), u"2"_s);
  EXPECT_TRUE(TextePdf(fichier).contains(u"Relevé de notes du 1er TRIMESTRE"_s));
}

TEST_F(DialogueReleves, LApercuMontreChaquePagePuisLanceLImpression) {
  Inscrire();
  ChoisirPremierTrimestre();
  Devoir(Service(Martin, Anglais, ClasseA, 0), 1, {Yann});
  AjouterElement(ClasseA, DescripteursListesRessources[3].Selection);
  QTemporaryDir dossier;
  const QString fichier = dossier.filePath(u"releves.pdf"_s);
  ImprimerVersPdf(fichier);
  QPointer<QWidget> vu;
  int pagesMontrees = 0;
  // Starts true so that the check at the end passes only if a page with its next button disabled
  // was really reached.
  bool suivantSurLaDerniere = true;
  QTimer minuterie;
  QObject::connect(&minuterie, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    // One action for each window. Since pagesMontrees still reaches 2, the second page comes in a
    // preview window of its own: the first is left by the next button, the second by the print
    // button.
    if (w == nullptr || w == vu || !w->isVisible()) return;
    vu = w;
    if (auto* f = qobject_cast<TFicheParamImpListeReleve*>(w)) {
      f->BtnPrevoir->click();
    } else if (auto* a = qobject_cast<TFichePrevoir*>(w)) {
      ++pagesMontrees;
      if (a->BtnSuivant->isEnabled()) {
        a->BtnSuivant->click();
      } else {
        suivantSurLaDerniere = false;
        a->BtnLancerImpression->click();
      }
    }
  });
  minuterie.start(5);
  ParametrerImpressionReleves(13, DemandeDesEcrans());
  minuterie.stop();
  OublierCalendrier();
  EXPECT_EQ(pagesMontrees, 2);
  EXPECT_FALSE(suivantSurLaDerniere);
  EXPECT_EQ(InfoPdf(fichier, u"Pages"_s), u"2"_s);
  EXPECT_EQ(FichePrevoirPanel, nullptr);
}

TEST(ImpressionAffichage, LeReleveDesNotesDansLaZoneNotes) {
  EtatEcrans releve;
  releve.ReleveNotesAffiche = true;
  const EtatEcrans tableaux;
  using G = GenreImpression;
  // With the statement displayed, lists 2, 3 and 4 print statements and lists 5 and 0 print
  // nothing; list 3 without it prints notes.
  struct Cas {
    uint8_t Liste;
    bool Releve;
    G Attendu;
    int Tag;
  } cas[] = {
      {2, true, G::Releves, 11}, {3, true, G::Releves, 13}, {4, true, G::Releves, 12},
      {3, false, G::Notes, 13},          {5, true, G::Rien, 14}, {0, true, G::Rien, 14},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(::testing::Message() << int(c.Liste) << " " << c.Releve);
    EXPECT_EQ(ChoisirImpression(OngletNotes, c.Liste, c.Releve ? releve : tableaux), c.Attendu);
    // The tag has a meaning here only for the rows that print statements: 11, 13 and 12 for lists
    // 2, 3 and 4.
    if (c.Attendu == G::Releves) { EXPECT_EQ(TagImpressionReleves(c.Liste), c.Tag); }
  }
}

}  // namespace
