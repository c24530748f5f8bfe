/*
 * Checks the results print dialog and the tables it prints, going from a coefficient typed in the
 * sub-service window to the text of the finished PDF. Tests of the form alone set the list, the
 * variant and the selections, then build it and look at its widgets and records. Tests of the
 * whole command let a timer press the buttons while the modal loop runs, then read the pages back.
 * The selection of list 3 matters throughout, because the number of classes in it decides which
 * group of options the dialog shows.
 */
#include "DemandeEssai.h"
#include "EcnPrRes.h"

#include "EcoleResultats.h"
#include "FichePrevoir.h"
#include "EcnImprimerAffichage.h"
#include "KalPrRes.h"

#include "../support/ClavierAzerty.h"
#include "EcnSousService.h"
#include "KalSaisie.h"
#include "KalService.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using DialogueResultats = ResultatsImprimes;

// What a window paints, read back from the PDF it is rendered to.
QString TextePeint(QWidget* W, const QString& Fichier) {
  {
    // The inner block destroys the painter and then the writer, which completes the file before
    // TextePdf opens it.
    QPdfWriter pdf(Fichier);
    pdf.setResolution(96);
    QPainter p(&pdf);
    W->render(&p);
  }
  return TextePdf(Fichier).simplified();
}

// "1,5" typed (AZERTY keys) as the oral sub-service's coefficient in the sub-service window: the
// window shows it "1,50", and the results print titles the oral column "Oral (1,5)".
TEST_F(DialogueResultats, UnCoefficientTapeSeRelitALEcranEtALImpression) {
  ASSERT_TRUE(AjouterSousService(S, Oral, CoefficientUn, false, true));
  const uint32_t oral = NumeroEnregistrement(TableServices);
  // The high byte holds the whole part of a mark, so this is 11; the coefficient checked further
  // down is built the same way.
  Noter(oral, {{Yann, 11 * 256}});
  TypeTableauIndices services;
  InitialiserEnsemble(services);
  AjouterElementEnFin(S, services);
  {
    TFicheSousService f(services);
    f.FormShow();
    f.show();
    TVekStringList* l = f.ListeSousService->Liste();
    ASSERT_EQ(l->RowCount() - l->FixedRows(), 1);
    EXPECT_TRUE(TextePeint(&f, Dossier.filePath(u"avant.pdf"_s)).contains(u"Oral 1,00"_s));
    // The double click below opens the entry field and does not return until the entry is over, so
    // the typing has to come from this timer. tapee keeps later ticks from typing again, and the
    // ASSERT after the stop shows that the field did appear.
    QTimer saisie;
    bool tapee = false;
    QObject::connect(&saisie, &QTimer::timeout, [&tapee] {
      QWidget* champ = ChampSaisieNote;
      if (tapee || champ == nullptr || !champ->isVisible()) return;
      tapee = true;
      TaperAzerty(champ, u"1,5"_s);
      QTest::keyClick(champ, Qt::Key_Return);
    });
    saisie.start(1);
    // Column "3" is looked up by name and turned into its displayed position, less one for
    // CellRect. FixedRows() is then the first row under the headings, the single sub-service.
    const int32_t colonne = l->PositionAffichee(f.ListeSousService->NumeroColonne(u"3"_s)) - 1;
    const QPoint p = l->CellRect(colonne, l->FixedRows()).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    saisie.stop();
    ASSERT_TRUE(tapee);
    // TableServices-> reads the current record, so the table is placed on the oral sub-service
    // again first.
    AllerAEnregistrement(TableServices, oral);
    // Whole part times 256 plus hundredths: 1,5 is 256 + 50 = 306, which the window shows as 1,50.
    EXPECT_EQ(TableServices->Coefficient, 256 + 50);
    EXPECT_TRUE(TextePeint(&f, Dossier.filePath(u"apres.pdf"_s)).contains(u"Oral 1,50"_s));
  }
  LibererEnsemble(services);
  Choisir(3, {ClasseA});
  ImprimerResultatsClasses(DemandeDesEcrans());
  const QString xml = SortieOutil(u"pdftohtml"_s, {u"-xml"_s, u"-i"_s, u"-stdout"_s, Fichier});
  QString italique;
  // Gathers the text of the runs that open in italics. The comparison is with the whole string, so
  // the oral column's title must be the only italic text on the print, and its coefficient loses
  // the final zero.
  const QRegularExpression re(u"<text [^>]*><i>([^<]*)"_s);
  for (auto it = re.globalMatch(xml); it.hasNext();) italique += it.next().captured(1);
  EXPECT_EQ(italique, u"Oral (1,5)"_s);
}

// Fewer than two selected classes: "Sélection" / "Tout" with their counts; two or more: the
// layout choice, the selection printed.
TEST_F(DialogueResultats, GroupesEtBoutonsSelonLesClassesSelectionnees) {
  // Choix is the choice before the form is built and ChoixApres the one it leaves. With no class,
  // Sélection falls to Tout and is disabled; with three classes, Tout is turned into Sélection
  // because the scope buttons give way to the layout options.
  struct Cas {
    std::vector<uint32_t> Classes;
    uint8_t Choix;         // ChoixDocuments before
    bool Choix_, Options;  // GroupBoxChoix, GroupBoxOption shown
    const char* Coche;     // S, T
    bool SelectionActive;
    uint8_t ChoixApres;
  } cas[] = {
      {{}, ChoixSelection, true, false, "T", false, ChoixTout},
      {{ClasseA}, ChoixSelection, true, false, "S", true, ChoixSelection},
      {{ClasseA}, ChoixTout, true, false, "T", true, ChoixTout},
      {{}, ChoixTout, true, false, "T", false, ChoixTout},
      {{ClasseA, ClasseB, ClasseC}, ChoixTout, false, true, "S", true, ChoixSelection},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(::testing::Message() << c.Classes.size() << " " << int(c.Choix));
    ViderEnsemble(DescripteursListesRessources[3].Selection);
    Choisir(3, {});
    for (uint32_t r : c.Classes) AjouterElement(r, DescripteursListesRessources[3].Selection);
    ChoixDocuments = c.Choix;
    TFicheParamImpListeResult f;
    f.show();
    EXPECT_EQ(f.GroupBoxChoix->isVisibleTo(&f), c.Choix_);
    EXPECT_EQ(f.GroupBoxOption->isVisibleTo(&f), c.Options);
    // The std::string makes EXPECT_EQ compare the letters and not two char pointers.
    EXPECT_EQ(f.RadioBtnSelection->isChecked() ? "S" : "T", std::string(c.Coche));
    EXPECT_EQ(f.RadioBtnSelection->isEnabled(), c.SelectionActive);
    EXPECT_EQ(ChoixDocuments, c.ChoixApres);
    EXPECT_FALSE(f.TitreDePage->isVisibleTo(&f));
    EXPECT_TRUE(f.PieddePage->isVisibleTo(&f));
    EXPECT_EQ(f.LabelTitre->text(), u"Liste des Résultats"_s);
    if (c.Choix_) {
      // The expected number comes from the same count the print demand gives, so the label must
      // agree with what would be printed.
      EXPECT_EQ(f.RadioBtnSelection->text(), u"Sélection (%1)"_s.arg(NombreDocumentsAImprimer(DemandeImpressionEcrans(), ChoixSelection)));
      EXPECT_EQ(f.RadioBtnTotalite->text(), u"Tout (%1)"_s.arg(NombreDocumentsAImprimer(DemandeImpressionEcrans(), ChoixTout)));
    }
  }
}

// The options follow their boxes when toggled from the keyboard, in the variant of the list.
TEST_F(DialogueResultats, LeClavierMetAJourLeRecord) {
  Choisir(3, {ClasseA, ClasseB, ClasseC});
  VarianteResultats = 3;
  TFicheParamImpListeResult f;
  f.show();
  ASSERT_TRUE(f.RadioButtonEleve->isChecked());
  EXPECT_TRUE(f.AvecNomProf->isVisibleTo(&f));
  f.RadioButtonClasse->setFocus();
  QTest::keyClick(f.RadioButtonClasse, Qt::Key_Space);
  EXPECT_EQ(ParametresImpressionResultats.NoteDesEleves[3], 0);
  // The teachers' names belong to the class tables only.
  EXPECT_FALSE(f.AvecNomProf->isVisibleTo(&f));
  QTest::keyClick(f.FondDeLigneAlternee, Qt::Key_Space);
  // The record holds the opposite of the box: ticked stores 0. The box starts unticked, so one
  // press of Space ends with it ticked.
  EXPECT_EQ(ParametresImpressionResultats.SansFondAlterne[3], f.FondDeLigneAlternee->isChecked() ? 0 : 1);
  EXPECT_TRUE(f.FondDeLigneAlternee->isChecked());
  QTest::keyClick(f.RadioButtonEleve, Qt::Key_Space);
  EXPECT_EQ(ParametresImpressionResultats.NoteDesEleves[3], 1);
  f.AvecNomProf->setFocus();
  QTest::keyClick(f.AvecNomProf, Qt::Key_Space);
  EXPECT_EQ(ParametresImpressionResultats.AvecNomProfesseur[3], 1);
  // A stored value that neither button shows: either button sets the record.
  ParametresImpressionResultats.NoteDesEleves[3] = 5;
  // A second form is needed, since the first was built before the record changed.
  TFicheParamImpListeResult g;
  g.show();
  EXPECT_FALSE(g.RadioButtonEleve->isChecked() || g.RadioButtonClasse->isChecked());
  g.RadioButtonClasse->setFocus();
  QTest::keyClick(g.RadioButtonClasse, Qt::Key_Space);
  EXPECT_EQ(ParametresImpressionResultats.NoteDesEleves[3], 0);
  // The other variants are untouched.
  EXPECT_EQ(ParametresImpressionResultats.NoteDesEleves[2], 1);
  EXPECT_EQ(ParametresImpressionResultats.SansFondAlterne[2], 1);
  EXPECT_EQ(ParametresImpressionResultats.AvecNomProfesseur[2], 0);
}

// "Avec nom du professeur": never for the teachers; for classes under two selected classes, or
// with "Note des élèves".
TEST_F(DialogueResultats, AvecNomDuProfesseurSelonLaVarianteEtLaDisposition) {
  // Classes go into the selection of list 3 whichever list is current. The second case therefore
  // has two classes selected while the teachers are shown, and the names stay hidden. With one
  // class the layout value 0 does not hide them; with two it does.
  struct Cas {
    uint8_t Liste, Variante;
    std::vector<uint32_t> Classes;
    uint8_t NoteDesEleves;
    bool Visible;
  } cas[] = {
      {2, 1, {}, 1, false},
      {2, 1, {ClasseA, ClasseB}, 1, false},
      {3, 3, {ClasseA}, 0, true},
      {3, 3, {ClasseA, ClasseB}, 1, true},
      {3, 3, {ClasseA, ClasseB}, 0, false},
      {4, 2, {}, 1, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(::testing::Message() << int(c.Liste) << " " << c.Classes.size() << " " << int(c.NoteDesEleves));
    for (auto& d : DescripteursListesRessources) ViderEnsemble(d.Selection);
    for (uint32_t r : c.Classes) AjouterElement(r, DescripteursListesRessources[3].Selection);
    ListeRessourceCourante = c.Liste;
    VarianteResultats = c.Variante;
    ParametresImpressionResultats.NoteDesEleves[c.Variante] = c.NoteDesEleves;
    TFicheParamImpListeResult f;
    f.show();
    EXPECT_EQ(f.AvecNomProf->isVisibleTo(&f), c.Visible);
    EXPECT_EQ(f.RadioButtonClasse->isChecked(), c.NoteDesEleves == 0);
  }
}

// The dialog's loop: the preview of a class table, then "Lancer l'impression" prints it.
TEST_F(DialogueResultats, ApercuPuisImpressionDepuisLApercu) {
  Choisir(3, {ClasseA});
  int dialogues = 0, apercus = 0;
  QTimer minuterie;
  QObject::connect(&minuterie, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    // The preview is tested first and acted on once; a tick that finds the settings form goes to
    // the other branch.
    if (auto* a = qobject_cast<TFichePrevoir*>(modal); a != nullptr && a->isVisible() && apercus == 0) {
      ++apercus;
      a->BtnLancerImpression->click();
    } else if (auto* f = qobject_cast<TFicheParamImpListeResult*>(modal); f != nullptr && f->isVisible()) {
      ++dialogues;
      // Printing from the preview ends the command, so one showing is expected. The cancel branch
      // is there to close the dialog if it did come back, as the test would otherwise wait in the
      // modal loop.
      if (dialogues == 1)
        f->BtnPrevoir->click();
      else
        f->BtnAnnuler->click();
    }
  });
  minuterie.start(5);
  ParametrerImpressionResultats(13, DemandeDesEcrans(), ImprimerResultatsClasses);
  minuterie.stop();
  EXPECT_EQ(dialogues, 1);
  EXPECT_EQ(apercus, 1);
  EXPECT_EQ(VarianteResultats, 3);
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 1);
  EXPECT_TRUE(pages[0].contains(u"Classe : 2nde A"_s));
}

// The print command of the results area: the class list's dialog (tag 13) prints the table of the
// selected classes, the teacher list's (tag 11) the teachers' tables.
TEST_F(DialogueResultats, LaCommandeDImpressionDesResultats) {
  struct Cas {
    uint8_t Liste;
    std::vector<uint32_t> Choisis;
    int Tag;
    const char* Attendu;
    const char* Absent;
  } cas[] = {{3, {ClasseA, ClasseB, ClasseC}, 13, "2nde B", "Classe :"},
             {2, {Durand}, 11, "Professeur : Durand", "Classe :"},
             // The subjects: every class by the chosen subjects' equivalences (English, not maths).
             {1, {Anglais}, 10, "2nde A 13,25 14,50", "8,00"},
             {4, {Latin}, 12, "Groupe : Latin", "2nde B"}};
  DansGroupe(Yann, Latin);
  // Gives the Latin group a teacher and, with Yann in it, a student, so that its own case has a
  // table to print.
  ASSERT_NE(Service(Durand, Maths, 0, Latin), 0u);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Tag);
    for (auto& d : DescripteursListesRessources) ViderEnsemble(d.Selection);
    ListeRessourceCourante = c.Liste;
    for (uint32_t r : c.Choisis) AjouterElement(r, DescripteursListesRessources[c.Liste].Selection);
    int tag = 0;
    QTimer minuterie;
    QObject::connect(&minuterie, &QTimer::timeout, [&] {
      auto* f = qobject_cast<TFicheParamImpListeResult*>(QApplication::activeModalWidget());
      if (f == nullptr || !f->isVisible() || tag != 0) return;
      tag = f->Tag;
      // The layout options are visible just for the case with three classes. This click asks for
      // the class table and is what leaves the 0 checked at the end of the test.
      if (f->GroupBoxOption->isVisible()) f->RadioButtonClasse->click();
      f->BtnValider->click();
    });
    minuterie.start(5);
    ImprimerAffichage();
    minuterie.stop();
    EXPECT_EQ(tag, c.Tag);
    const QStringList pages = Pages();
    ASSERT_EQ(pages.size(), 1);
    // Runs of spaces become one space inside each line while the line breaks stay, so "2nde A
    // 13,25 14,50" matches whatever the column spacing but still has to stand on one row.
    const QString page = pages[0].split(u'\n').replaceInStrings(QRegularExpression(u"\\s+"_s), u" "_s).join(u'\n');
    EXPECT_TRUE(page.contains(QString::fromUtf8(c.Attendu))) << page.toStdString();
    EXPECT_FALSE(page.contains(QString::fromUtf8(c.Absent))) << page.toStdString();
  }
  EXPECT_EQ(ParametresImpressionResultats.NoteDesEleves[3], 0);
}

}  // namespace
