/*
 * Drives the graph print form from a choice of classes and students through to the PDF files it
 * writes. A test calls Choisir, opens the form with Ouvrir, presses its buttons, then reads
 * labels, pages or files back. Documents are what the next and previous buttons step through, and
 * each may span several pages. The selection, graph kind, title prefix, footer and printer path
 * are globals, so the selection has to be made before the form is opened.
 */
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "EcnInactivite.h"
#include "EcnMenus.h"
#include "EcnPrGraphe.h"
#include "EcoleGraphes.h"
#include "EcnImprimerAffichage.h"
#include "MoteurEssai.h"
#include "OutilsPdf.h"
#include "PatienterImp.h"
#include "QuestionEssai.h"
#include "VclPrint.h"

using namespace Qt::StringLiterals;

namespace {

class FormeGraphes : public GraphesImprimes {
 protected:
  void SetUp() override {
    GraphesImprimes::SetUp();
    // Kind 1 is the one the form labels "les histogrammes :"; the print command test moves it to
    // 2, "les profils :".
    GenreGraphe = 1;
    Fichier = Dossier.filePath(u"graphes.pdf"_s);
    ImprimerVersPdf(Fichier);
  }
  void TearDown() override {
    // The form is destroyed before the globals it was opened on are cleared and the base fixture
    // is torn down.
    Fiche.reset();
    Imprimante.FichierPdf.clear();
    PiedDePageGraphe.clear();
    GraphesImprimes::TearDown();
  }
  TFichePrGraphe& Ouvrir() {
    // The new form is built before the previous one is deleted, and a reference returned by an
    // earlier call is dangling from then on.
    Fiche = std::make_unique<TFichePrGraphe>();
    Fiche->show();
    return *Fiche;
  }
  // Eight more equivalences graded in 2nde A: ten groups of 112 units, two pages.
  void DixEquivalences() {
    // Each turn adds an equivalence, a subject tied to it, a service for class A and one mark for
    // Yann, from 10 up to 17. The links use the values returned by Inserer, not the Identifiant
    // fields.
    for (int i = 0; i < 8; ++i) {
      auto meta = Zero<TypeMetaMatiere>();
      meta.Identifiant = static_cast<uint32_t>(200 + i);
      meta.Nom = QStringLiteral("Equiv%1").arg(i).toStdString().c_str();
      meta.Couleur = 0x00FF8080;
      const uint32_t e = Inserer(TableMetaMatieres, meta);
      auto m = Zero<TypeMatiere>();
      m.Identifiant = static_cast<uint32_t>(300 + i);
      m.Code = QStringLiteral("M%1").arg(i).toStdString().c_str();
      m.Libelle = QStringLiteral("Matiere%1").arg(i).toStdString().c_str();
      m.MetaMatiere = e;
      const uint32_t service = Service(Durand, Inserer(TableMatieres, m), ClasseA, 0);
      Noter(service, {{Yann, N(10 + i)}});
    }
  }
  static QStringList Titres(const TFichePrGraphe& f) {
    QStringList v;
    for (const auto& p : f.PagesRapports) v << p->LibelleTitre->Caption;
    return v;
  }
  std::unique_ptr<TFichePrGraphe> Fiche;
  QTemporaryDir Dossier;
  QString Fichier;
};

TEST_F(FormeGraphes, UnElevePuisTrois) {
  Choisir({ClasseA}, {Yann});
  TFichePrGraphe& f = Ouvrir();
  EXPECT_TRUE(f.BtnSelectionEleve->isChecked());
  EXPECT_EQ(f.BtnSelectionEleve->text(), u"de l'élève sélectionné"_s);
  EXPECT_EQ(DocumentsGraphe, 1);
  EXPECT_EQ(f.LabelGrapheEnCours->text(), u"Résultats de Le Gall"_s);
  EXPECT_EQ(f.LabelTypeGraphe->text(), u"les histogrammes :"_s);
  ASSERT_EQ(f.PagesRapports.size(), 1u);
  EXPECT_EQ(f.PanelPreview->Page(), f.PagesRapports[0].get());
  EXPECT_EQ(f.PagesRapports[0]->LibelleTitre->Caption, u"Histogramme des moyennes de Yann Le Gall"_s);
  EXPECT_EQ(f.PagesRapports[0]->Rapport->Zoom, 40);

  // Several students switch the default from the single graph to the comparison, which is one
  // document, hence no next button.
  Choisir({ClasseA, ClasseB}, {Yann, Anne, Maiwenn});
  TFichePrGraphe& g = Ouvrir();
  EXPECT_TRUE(g.BtnComparaison->isChecked());
  EXPECT_EQ(g.BtnComparaison->text(), u"des élèves sélectionnés"_s);
  EXPECT_EQ(g.BtnSelectionEleve->text(), u"des élèves sélectionnés"_s);
  EXPECT_EQ(DocumentsGraphe, 7);
  EXPECT_EQ(g.LabelGrapheEnCours->text(), u"Comparaison élèves"_s);
  EXPECT_FALSE(g.BtnSuivant->isEnabled());
}

TEST_F(FormeGraphes, TroisClassesSuivant) {
  Choisir({ClasseC, ClasseB, ClasseA}, {});
  TFichePrGraphe& f = Ouvrir();
  EXPECT_TRUE(f.BtnComparaison->isChecked());
  EXPECT_EQ(f.BtnComparaison->text(), u"des classes sélectionnées"_s);
  f.BtnClassesSelectionnees->click();
  EXPECT_EQ(f.NombreDocuments, 3);
  QStringList vus;
  vus << f.LabelGrapheEnCours->text();
  EXPECT_FALSE(f.BtnPrecedent->isEnabled());
  // The assertion inside the loop stops the test if the next button never becomes disabled.
  while (f.BtnSuivant->isEnabled()) {
    f.BtnSuivant->click();
    vus << f.LabelGrapheEnCours->text();
    ASSERT_LE(vus.size(), 3);
  }
  // The documents come as 1ere C, 2nde A, 2nde B, although the classes were chosen in the order C,
  // B, A.
  EXPECT_EQ(vus, (QStringList{u"Résultats de la 1ere C"_s, u"Résultats de la 2nde A"_s, u"Résultats de la 2nde B"_s}));
  EXPECT_EQ(f.DocumentCourant, 3);
  EXPECT_TRUE(f.BtnPrecedent->isEnabled());
  f.BtnPrecedent->click();
  EXPECT_EQ(f.LabelGrapheEnCours->text(), u"Résultats de la 2nde A"_s);
}

TEST_F(FormeGraphes, DeuxPagesEtOnglets) {
  DixEquivalences();
  Choisir({ClasseA}, {});
  TFichePrGraphe& f = Ouvrir();
  EXPECT_TRUE(f.BtnClassesSelectionnees->isChecked());
  // Must hold before going on, since the second page is indexed below.
  ASSERT_EQ(f.PagesRapports.size(), 2u);
  EXPECT_EQ(f.LabelPage->text(), u"Page 1/2"_s);
  EXPECT_TRUE(f.BtnPageSuivante->isEnabled());
  EXPECT_FALSE(f.BtnPagePrecedente->isEnabled());
  f.BtnPageSuivante->click();
  EXPECT_EQ(f.LabelPage->text(), u"Page 2/2"_s);
  EXPECT_FALSE(f.BtnPageSuivante->isEnabled());
  EXPECT_TRUE(f.BtnPagePrecedente->isEnabled());
  EXPECT_EQ(f.PagesRapports[1]->LibellePage->Caption, u"Page 2/2"_s);
  // "Paramétres" releases the page shown; back on "Aperçu" the same page comes back.
  f.OngletParametres->setCurrentIndex(1);
  EXPECT_EQ(f.PanelPreview->Page(), nullptr);
  EXPECT_FALSE(f.BitImprimerPageEnCours->isEnabled());
  f.OngletParametres->setCurrentIndex(0);
  EXPECT_EQ(f.PanelPreview->Page(), f.PagesRapports[1].get());
  EXPECT_TRUE(f.BitImprimerPageEnCours->isEnabled());
  // "Imprimer la page en cours": every page of the document in one job.
  f.BitImprimerPageEnCours->click();
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"2"_s);
  const QString texte = TextePdf(Fichier);
  EXPECT_TRUE(texte.contains(u"Histogramme des moyennes de la classe : 2nde A"_s)) << texte.toStdString();
  EXPECT_TRUE(texte.contains(u"Page 2/2"_s));
}

// A new prefix on the fourth document titles its pages, with that document's name.
TEST_F(FormeGraphes, PrefixeSurLeQuatriemeDocument) {
  Choisir({ClasseA}, {});
  TFichePrGraphe& f = Ouvrir();
  f.BtnEleveToutesClasses->click();
  ASSERT_EQ(f.NombreDocuments, 4);
  // The form starts on document 1, so three steps lead to the fourth.
  for (int i = 0; i < 3; ++i) f.BtnSuivant->click();
  ASSERT_EQ(f.DocumentCourant, 4);
  EXPECT_EQ(f.TitreDePage->text(), u"Histogramme des moyennes de "_s);
  f.TitreDePage->setText(u"Bilan de "_s);
  // Setting the text from code does not emit editingFinished, so the signal is sent by hand to
  // make the form take the new prefix.
  emit f.TitreDePage->editingFinished();
  EXPECT_EQ(PrefixeTitreGraphe, u"Bilan de "_s);
  QString attendu;
  // The expected title comes from the same function for document 4, so the checks on its start and
  // end are what tie it to the typed prefix and the student's name.
  TitrePageGraphe(4, attendu);
  EXPECT_TRUE(attendu.startsWith(u"Bilan de "_s));
  EXPECT_TRUE(attendu.endsWith(u" Le Gall"_s));
  for (const QString& t : Titres(f)) EXPECT_EQ(t, attendu);
  // Without the name: the prefix alone.
  f.CheckBoxAjouterIdentite->click();
  EXPECT_EQ(AjouterIdentiteGraphe, 0);
  for (const QString& t : Titres(f)) EXPECT_EQ(t, u"Bilan de "_s);
}

// "Tout imprimer": a titled PDF file per document, named after its class, the screens' data untouched.
TEST_F(FormeGraphes, ToutImprimer) {
  // This single row stands for what a graph on screen would have loaded. Printing works through
  // other data, and the checks at the end find the row back in place.
  TableGrapheMatieres.push_back(GrapheEssai(u"Ecran"_s, 0, N(10), {{N(5), {}}}));
  Choisir({ClasseB, ClasseA, ClasseC}, {});
  TFichePrGraphe& f = Ouvrir();
  f.BtnClassesSelectionnees->click();
  f.PiedDePage->setText(u"Conseil de classe"_s);
  emit f.PiedDePage->editingFinished();
  f.BtnValider->click();
  EXPECT_EQ(f.result(), 1);
  EXPECT_TRUE(f.PagesRapports.empty());
  const QStringList attendus = {u"1ere C"_s, u"2nde A"_s, u"2nde B"_s};
  for (int n = 1; n <= 3; ++n) {
    // Each file takes the base name of the chosen path followed by a dash and the class, so
    // "graphes.pdf" becomes "graphes - 2nde A.pdf".
    const QString fichier = Dossier.filePath(u"graphes - %1.pdf"_s.arg(attendus[n - 1]));
    ASSERT_TRUE(QFile::exists(fichier)) << fichier.toStdString();
    const QString texte = TextePdf(fichier);
    EXPECT_TRUE(texte.contains(u"Histogramme des moyennes de la classe : "_s + attendus[n - 1])) << texte.toStdString();
    EXPECT_TRUE(texte.contains(u"Conseil de classe"_s));
  }
  // With several documents nothing is written under the bare name, and the printer gets its
  // original path back afterwards.
  EXPECT_FALSE(QFile::exists(Fichier));
  EXPECT_EQ(Imprimante.FichierPdf, Fichier);
  ASSERT_EQ(TableGrapheMatieres.size(), 1u);
  EXPECT_EQ(TableGrapheMatieres[0].Nom, u"Ecran"_s);
  EXPECT_EQ(ListeServicesEcran.Lignes, nullptr);
  // The table is global, so the row must not stay behind for the next test.
  TableGrapheMatieres.clear();
}

// "Tout imprimer" on the PDF printer, the file named in the save dialog: one document is
// written under the name typed, several each in a file named after its class; the message says where.
TEST_F(FormeGraphes, ToutImprimerEnPdfSousLeNomTapeEtLeMessageDitOu) {
  // With no path set, the form has to ask for one through the save dialog.
  Imprimante.FichierPdf.clear();
  Choisir({ClasseA}, {});
  {
    TFichePrGraphe& f = Ouvrir();
    ASSERT_EQ(f.NombreDocuments, 1);
    // Put in place before the click, which blocks while the save dialog is open. The name is given
    // without an extension, and ".pdf" is added to it.
    RepondreDialoguePdf dialogue(Dossier.filePath(u"graphe-3A"_s));
    QTest::mouseClick(f.BtnValider, Qt::LeftButton);
  }
  const QString tape = Dossier.filePath(u"graphe-3A.pdf"_s);
  EXPECT_TRUE(TextePdf(tape).contains(u"Histogramme des moyennes de la classe : 2nde A"_s));
  EXPECT_FALSE(QFile::exists(Dossier.filePath(u"graphe-3A-1.pdf"_s)));
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], u"Le document est enregistré dans le fichier :\n"_s + tape);

  Interaction.Messages.clear();
  Choisir({ClasseB, ClasseA, ClasseC}, {});
  {
    TFichePrGraphe& f = Ouvrir();
    QTest::mouseClick(f.BtnClassesSelectionnees, Qt::LeftButton);
    ASSERT_EQ(f.NombreDocuments, 3);
    RepondreDialoguePdf dialogue(Dossier.filePath(u"graphes-classes"_s));
    QTest::mouseClick(f.BtnValider, Qt::LeftButton);
  }
  QStringList fichiers;
  for (const QString& classe : {u"1ere C"_s, u"2nde A"_s, u"2nde B"_s}) {
    fichiers << Dossier.filePath(u"graphes-classes - %1.pdf"_s.arg(classe));
    EXPECT_TRUE(QFile::exists(fichiers.back())) << fichiers.back().toStdString();
  }
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], u"Les 3 documents sont enregistrés, un par fichier :\n"_s + fichiers.join(u'\n'));
  // The typed name serves for that job alone and is not kept as the printer's path.
  EXPECT_TRUE(Imprimante.FichierPdf.isEmpty());
}

// "Interrompre" during the first document: the later ones are not printed.
TEST_F(FormeGraphes, ToutImprimerInterrompu) {
  Choisir({ClasseB, ClasseA, ClasseC}, {});
  TFichePrGraphe& f = Ouvrir();
  f.BtnClassesSelectionnees->click();
  // Confirmed once the first file is written.
  QTimer guet;
  // PatienterImp is tested for null because the timer also fires when no waiting window is open.
  // Waiting for the first file makes the outcome fixed: one document finished, two never started.
  QObject::connect(&guet, &QTimer::timeout, [this] {
    if (PatienterImp != nullptr && QFile::exists(Dossier.filePath(u"graphes - 1ere C.pdf"_s))) PatienterImp->Interrompu = 1;
  });
  guet.start(0);
  f.BtnValider->click();
  EXPECT_TRUE(QFile::exists(Dossier.filePath(u"graphes - 1ere C.pdf"_s)));
  EXPECT_FALSE(QFile::exists(Dossier.filePath(u"graphes - 2nde A.pdf"_s)));
  EXPECT_FALSE(QFile::exists(Dossier.filePath(u"graphes - 2nde B.pdf"_s)));
  // The interruption is said, with the documents finished before it.
  ASSERT_FALSE(Interaction.Messages.empty());
  // The last message is read because others may come before it.
  EXPECT_EQ(Interaction.Messages.back(),
            u"Impression interrompue.\nLes documents terminés avant l'interruption sont enregistrés, un par fichier :\n"_s +
                Dossier.filePath(u"graphes - 1ere C.pdf"_s));
}

// The print dialog behind the graph kind's label: the second page alone.
TEST_F(FormeGraphes, DialogueImpressionPages) {
  DixEquivalences();
  Choisir({ClasseA}, {});
  TFichePrGraphe& f = Ouvrir();
  ASSERT_EQ(f.PagesRapports.size(), 2u);
  EXPECT_FALSE(f.BtnConfig->isVisibleTo(&f));
  bool vu = false;
  // Queued before the click on the label, which blocks while the print dialog is open. The
  // proposed range of 1 to 2 is checked first, then narrowed to 2 to 2.
  QTimer::singleShot(0, [&vu] {
    auto* d = dynamic_cast<TDialogueImpressionGraphe*>(QApplication::activeModalWidget());
    if (d == nullptr) return;
    vu = d->DernierePage->maximum() == 2 && d->DernierePage->value() == 2 && d->PremierePage->value() == 1;
    d->PremierePage->setValue(2);
    d->BtnOK->click();
  });
  QTest::mouseClick(f.LabelTypeGraphe, Qt::LeftButton);
  EXPECT_TRUE(vu);
  // The form keeps the range, and the print button below applies it: one page in the PDF, still
  // numbered 2/2.
  EXPECT_EQ(f.PremierePage, 2);
  EXPECT_EQ(f.DernierePage, 2);
  f.BitImprimerPageEnCours->click();
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"1"_s);
  EXPECT_TRUE(TextePdf(Fichier).contains(u"Page 2/2"_s));
}

// No student and no class: nothing chosen, one empty page, navigation off.
TEST_F(FormeGraphes, SansChoix) {
  Choisir({}, {});
  TFichePrGraphe& f = Ouvrir();
  EXPECT_FALSE(f.BtnSelectionEleve->isEnabled());
  EXPECT_FALSE(f.BtnComparaison->isEnabled());
  EXPECT_TRUE(f.PagesRapports.empty());
  // Before this click there is no page at all; choosing a kind of document with no student behind
  // it gives zero documents but one blank page.
  f.BtnEleveClasseSelectionnee->click();
  EXPECT_EQ(f.NombreDocuments, 0);
  ASSERT_EQ(f.PagesRapports.size(), 1u);
  EXPECT_TRUE(f.LabelGrapheEnCours->text().isEmpty());
  EXPECT_FALSE(f.BtnSuivant->isEnabled());
  EXPECT_FALSE(f.BtnPrecedent->isEnabled());
  EXPECT_FALSE(f.BtnPageSuivante->isEnabled());
}

// The print command on the graphs opens the form modally; it is released afterwards.
TEST_F(FormeGraphes, CommandeImprimer) {
  Choisir({ClasseA}, {Yann});
  // The command takes the graph kind from here, replacing the 1 set by the fixture.
  GraphesAffiches = {2, 0, 0, 0};
  bool vue = false;
  QTimer::singleShot(0, [&vue] {
    auto* f = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // The null check comes before the label is read, since both pointers would also compare equal
    // if no form had opened.
    vue = f == FichePrGraphe && f != nullptr && FichePrGraphe->LabelTypeGraphe->text() == u"les profils :"_s;
    // Escape ends the modal loop; without it the command would never return.
    if (f != nullptr) QTest::keyClick(f, Qt::Key_Escape);
  });
  InterfaceImpressionProgramme().AfficherImpressionGraphe();
  EXPECT_TRUE(vue);
  EXPECT_EQ(GenreGraphe, 2);
  // The closed form is queued rather than deleted at once. Releasing the queue deletes it and
  // clears the global pointer.
  EXPECT_EQ(NombreFichesALiberer(), 1);
  LibererFichesDifferees();
  EXPECT_EQ(FichePrGraphe, nullptr);
  GraphesAffiches = {0, 0, 0, 0};
}

}  // namespace
