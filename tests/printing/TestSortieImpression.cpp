// Where a print goes and what a failed print leaves: the PDF file question, the error message,
// the job cancelled and the program going on.
#include "EcrituresInterrompues.h"
#include "InteractionScriptee.h"
#include "MoteurEssai.h"
#include "OutilsPdf.h"
#include "QuestionEssai.h"
#include "SortieImpression.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

class SortiePdf : public ::testing::Test {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    FixerQuestionFichierImpression(&Question);
    ImprimerVersPdf(QString());
    PoursuivreApercu = 1;
  }
  void TearDown() override {
    FixerQuestionFichierImpression(nullptr);
    FixerInteraction(nullptr);
    Imprimante.FichierPdf.clear();
    VekCanvasDestination.SetSurImprimante(true);
  }
  // The dialog loop with the button pressed and the test engine run under the wait window.
  void Imprimer(int Bouton = 1) {
    ReglerSelonBoutonImpression(Bouton);
    BouclerParametresImpression(
        [n = 0]() mutable { return n++ == 0 ? 1 : 2; },
        [this] { PatienterImpression(u"Impression en cours ..."_s, [this] { Moteur(); }); }, {},
        [] { return u"Relevés 2nde A / 1ère B"_s; });
  }
  void AttendreFinPropre() const {
    EXPECT_FALSE(Imprimante.ImpressionEnCours);
    EXPECT_EQ(PatienterImp, nullptr);
    EXPECT_EQ(FichePrevoirPanel, nullptr);
    EXPECT_EQ(FichePrevoir, nullptr);
  }

  InteractionScriptee Interaction;
  QuestionScriptee Question;
  MoteurEssai Moteur;
  QTemporaryDir Dossier;
};

TEST_F(SortiePdf, LaQuestionProposeLesDocumentsEtLeNomDuDocumentPuisDitOuEstLeFichier) {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  QDir().rmdir(documents);  // when empty: other tests may write there
  Question.Reponse = Dossier.filePath(u"choisi.pdf"_s);
  Imprimer();
  ASSERT_EQ(Question.Posees.size(), 1u);
  EXPECT_EQ(Question.Posees[0].first, documents);
  EXPECT_TRUE(QFileInfo(documents).isDir()) << "the documents folder is made when missing";
  EXPECT_EQ(Question.Posees[0].second, u"Relevés 2nde A - 1ère B.pdf"_s);
  EXPECT_EQ(InfoPdf(Question.Reponse, u"Pages"_s), u"5"_s);
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], u"Le document est enregistré dans le fichier :\n"_s + Question.Reponse);
  EXPECT_EQ(Interaction.Genres[0], GenreInformation);
  // The file chosen is for that job only: the next print asks again.
  EXPECT_TRUE(Imprimante.FichierPdf.isEmpty());
  Imprimer();
  EXPECT_EQ(Question.Posees.size(), 2u);
  AttendreFinPropre();
}

// The standard save dialog the program installs: its title, the folder and name proposed; an
// existing file is replaced only once the user has said yes to the question.
TEST_F(SortiePdf, LeDialogueStandardDemandeAvantDeRemplacerUnFichier) {
  InstallerQuestionFichierImpression();
  const QString existant = Dossier.filePath(u"ancien.pdf"_s);
  {
    QFile f(existant);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ancien");
  }
  QString titre, propose;
  QStringList questions;
  // Each pass answers the overwrite question with the next button, then accepts the dialog.
  std::vector<QMessageBox::StandardButton> reponses{QMessageBox::No, QMessageBox::Yes};
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    titre = d->windowTitle();
    propose = d->selectedFiles().value(0);
    d->grab().save(QDir::temp().filePath(u"dialogue-pdf.png"_s));
    d->selectFile(existant);
    for (QMessageBox::StandardButton r : reponses) {
      QTimer::singleShot(0, [&questions, r] {
        auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (m == nullptr) return;
        questions << m->text();
        m->button(r)->click();
      });
      if (d->isVisible()) static_cast<QDialog*>(d)->accept();
    }
  });
  Imprimer();
  EXPECT_EQ(titre, u"Enregistrer le document PDF"_s);
  EXPECT_EQ(propose, QDir(DossierDocumentsImpression()).filePath(u"Relevés 2nde A - 1ère B.pdf"_s));
  EXPECT_EQ(questions.size(), 2);
  EXPECT_EQ(InfoPdf(existant, u"Pages"_s), u"5"_s);
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], u"Le document est enregistré dans le fichier :\n"_s + existant);
  AttendreFinPropre();
}

TEST_F(SortiePdf, UneQuestionAnnuleeNeLancePasLeMoteur) {
  Imprimer();
  EXPECT_EQ(Question.Posees.size(), 1u);
  EXPECT_EQ(Moteur.PagesDessinees, 0);
  EXPECT_TRUE(Interaction.Messages.empty());
  AttendreFinPropre();
}

// The preview asks nothing; "Lancer l'impression" from it asks once, for the printing.
TEST_F(SortiePdf, LApercuNeDemandeRienLImpressionDepuisLApercuUneFois) {
  Question.Reponse = Dossier.filePath(u"apercu.pdf"_s);
  int apercus = 0, impressions = 0;
  ReglerSelonBoutonImpression(6);
  BouclerParametresImpression([] { return 6; },
                              [&] {
                                if (!VekCanvasDestination.SurImprimante()) {
                                  ++apercus;
                                  EXPECT_TRUE(Question.Posees.empty());
                                  ImpressionDepuisApercu = 1;
                                  return;
                                }
                                ++impressions;
                                Moteur();
                              });
  EXPECT_EQ(apercus, 1);
  EXPECT_EQ(impressions, 1);
  EXPECT_EQ(Question.Posees.size(), 1u);
  EXPECT_EQ(InfoPdf(Question.Reponse, u"Pages"_s), u"5"_s);
  AttendreFinPropre();
}

// A file that cannot be written, an engine that fails: a message naming what failed, the job
// ended, and the next print works.
TEST_F(SortiePdf, UneErreurDImpressionEstUnMessageEtLeProgrammeContinue) {
  QFile fichierOrdinaire(Dossier.filePath(u"ordinaire"_s));
  ASSERT_TRUE(fichierOrdinaire.open(QIODevice::WriteOnly));
  fichierOrdinaire.close();
  const struct {
    const char* Nom;
    QString Fichier;
    int PageEnErreur;
    QStringList Attendus;
  } cas[] = {
      {"dossier absent", Dossier.filePath(u"absent/sortie.pdf"_s), 0,
       {u"Impression annulée."_s, u"Le fichier « "_s + Dossier.filePath(u"absent/sortie.pdf"_s) + u" » n'a pas pu être écrit"_s,
        u"le dossier « "_s + Dossier.filePath(u"absent"_s) + u" » n'existe pas."_s}},
      {"un fichier pour dossier", Dossier.filePath(u"ordinaire/sortie.pdf"_s), 0,
       {u"« "_s + Dossier.filePath(u"ordinaire"_s) + u" » n'est pas un dossier"_s}},
      {"moteur en panne", Dossier.filePath(u"panne.pdf"_s), 3,
       {u"Le fichier « "_s + Dossier.filePath(u"panne.pdf"_s) + u" » n'a pas pu être écrit"_s,
        u"Cause : panne du moteur"_s}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    Interaction.Messages.clear();
    Moteur.PageEnErreur = c.PageEnErreur;
    Imprimante.FichierPdf = c.Fichier;
    EXPECT_NO_THROW(Imprimer());
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    for (const QString& a : c.Attendus)
      EXPECT_TRUE(Interaction.Messages[0].contains(a)) << Interaction.Messages[0].toStdString() << "\n" << a.toStdString();
    if (c.PageEnErreur == 0) EXPECT_FALSE(Interaction.Messages[0].contains(u"Cause"_s)) << "the folder, not the printer";
    EXPECT_EQ(Interaction.Genres[0], GenreAlerte);
    EXPECT_TRUE(Question.Posees.empty()) << "a fixed file is not asked for";
    AttendreFinPropre();
  }
  // The program goes on: the next print is whole.
  Interaction.Messages.clear();
  Moteur.PageEnErreur = 0;
  Imprimante.FichierPdf = Dossier.filePath(u"ensuite.pdf"_s);
  Imprimer();
  EXPECT_TRUE(Interaction.Messages.empty());
  EXPECT_EQ(InfoPdf(Imprimante.FichierPdf, u"Pages"_s), u"5"_s);
}

// A disk that fills up during the print, over an existing PDF: the job is reported failed, not
// announced, and the earlier file is as it was.
TEST_F(SortiePdf, UnFichierIncompletEstSignaleCommeUnDisquePlein) {
  for (const bool demande : {false, true}) {
    SCOPED_TRACE(demande);
    Interaction.Messages.clear();
    const QString fichier = Dossier.filePath(demande ? u"demande.pdf"_s : u"fixe.pdf"_s);
    EcrireOctets(fichier, "%PDF-1.4 le bon document %%EOF");
    Imprimante.FichierPdf = demande ? QString() : fichier;
    Question.Reponse = fichier;
    {
      DisquePlein plein(4096);
      Imprimer();
    }
    EXPECT_EQ(OctetsDe(fichier), "%PDF-1.4 le bon document %%EOF");
    EXPECT_TRUE(FichiersProvisoires(Dossier.path()).isEmpty());
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    EXPECT_TRUE(Interaction.Messages[0].contains(u"Le fichier « "_s + fichier + u" » n'a pas pu être écrit"_s));
    EXPECT_TRUE(Interaction.Messages[0].endsWith(u"Cause : le fichier est incomplet, le disque est peut-être plein\n"
                                                  u"Le fichier qui portait déjà ce nom n'a pas été modifié."_s))
        << Interaction.Messages[0].toStdString();
    EXPECT_EQ(Interaction.Genres[0], GenreAlerte);
    AttendreFinPropre();
  }
}

// "Interrompre", then "Oui": the print says it was interrupted and writes nothing under the
// name chosen; a file of that name stays as it was.
TEST_F(SortiePdf, UneImpressionInterrompueNEstPasEnregistreeEtLeDit) {
  for (const bool existant : {true, false}) {
    SCOPED_TRACE(existant);
    Interaction.Messages.clear();
    Interaction.Reponses = {mrYes};
    Moteur.PagesDessinees = 0;
    Question.Reponse = Dossier.filePath(u"bulletins.pdf"_s);
    QFile::remove(Question.Reponse);
    if (existant) EcrireOctets(Question.Reponse, "%PDF-1.4 le bon document %%EOF");
    EXPECT_TRUE(InterrompreQuand([this] { return Moteur.PagesDessinees == 2; }, [this] { Imprimer(); }));
    EXPECT_LT(Moteur.PagesDessinees, 5);
    ASSERT_EQ(Interaction.Messages.size(), 2u);
    EXPECT_EQ(Interaction.Messages[0], u"Voulez-vous vraiment l'interrompre?"_s);
    QString attendu = u"Impression interrompue : le document n'a pas été enregistré."_s;
    if (existant) {
      attendu += u"\nLe fichier « "_s + Question.Reponse + u" » n'a pas été modifié."_s;
      EXPECT_EQ(OctetsDe(Question.Reponse), "%PDF-1.4 le bon document %%EOF");
    } else {
      EXPECT_FALSE(QFile::exists(Question.Reponse));
    }
    EXPECT_EQ(Interaction.Messages[1], attendu);
    EXPECT_TRUE(FichiersProvisoires(Dossier.path()).isEmpty());
    AttendreFinPropre();
  }
  // The next print, not interrupted, is whole and said.
  Interaction.Messages.clear();
  Imprimer();
  EXPECT_EQ(InfoPdf(Question.Reponse, u"Pages"_s), u"5"_s);
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], u"Le document est enregistré dans le fichier :\n"_s + Question.Reponse);
}

// A print killed on the way leaves its provisional file beside the one chosen, never a cut file
// under its name; the next print there removes it.
TEST_F(SortiePdf, LeResteDUneImpressionTueeEstEnleveALaSuivante) {
  Question.Reponse = Dossier.filePath(u"bulletins.pdf"_s);
  EcrireOctets(Question.Reponse, "%PDF-1.4 le bon document %%EOF");
  ASSERT_TRUE(TueePendant([this] {
    Moteur.AvantFin = [](int Page) {
      if (Page == 3) Tuer();
    };
    Imprimer();
  }));
  EXPECT_EQ(OctetsDe(Question.Reponse), "%PDF-1.4 le bon document %%EOF");
  ASSERT_EQ(FichiersProvisoires(Dossier.path()).size(), 1);
  Imprimer();
  EXPECT_EQ(InfoPdf(Question.Reponse, u"Pages"_s), u"5"_s);
  EXPECT_TRUE(FichiersProvisoires(Dossier.path()).isEmpty());
}

// A printer of the system prints without the file question.
TEST_F(SortiePdf, UneImprimanteDuSystemeNeDemandePasDeFichier) {
  Imprimante.SetPrinter(u"Laser du CDI"_s, QString(), QString(), nullptr);
  int lancements = 0;
  EXPECT_TRUE(LancerTravailImpression([&] { ++lancements; }, [] { return u"Bulletins"_s; }));
  EXPECT_EQ(lancements, 1);
  EXPECT_TRUE(Question.Posees.empty());
  EXPECT_TRUE(Interaction.Messages.empty());
}

// On a printer of the system an interrupted job sends the pages finished, and says so.
TEST_F(SortiePdf, UneImpressionInterrompueSurUneImprimanteLeDit) {
  Imprimante.SetPrinter(u"Laser du CDI"_s, QString(), QString(), nullptr);
  struct : TInterfaceAttenteImpression {
    bool Interrompu() const override { return true; }
  } interrompue;
  FixerInterfaceAttenteImpression(&interrompue);
  EXPECT_FALSE(LancerTravailImpression([] { PatienterImpression(u"Impression en cours ..."_s, [] {}); }, {}));
  InstallerFenetresImpression();
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0],
            u"Impression interrompue : les pages terminées avant l'interruption ont été envoyées à l'imprimante."_s);
  EXPECT_EQ(Interaction.Genres[0], GenreInformation);
}

TEST(ErreurImpression, LeFichierEtSonDossierSontNommes) {
  // The missing folder is the cause: the printer's error that follows from it is not told.
  const QString t = TexteErreurImpression(u"Aucune imprimante par défaut sélectionnée"_s, u"/nulle/part/x.pdf"_s);
  EXPECT_EQ(t, u"Impression annulée.\nLe fichier « /nulle/part/x.pdf » n'a pas pu être écrit : le dossier « /nulle/part » n'existe pas."_s);
}

// A folder chosen in the save dialog where no file can be made (a system folder): the message
// names it and why, not the printer; nothing is printed.
TEST_F(SortiePdf, UnDossierProtegeChoisiDansLeDialogueEstNommeSansLImprimante) {
  const QString protege = u"/sys"_s;
  {
    RepondreDialoguePdf dialogue(protege + u"/releves"_s);
    Imprimer();
    EXPECT_TRUE(dialogue.ColonnesEntieres) << "« Dernière modification » entier";
    EXPECT_TRUE(dialogue.Refuse.isEmpty()) << dialogue.Refuse.toStdString();
  }
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], u"Impression annulée.\nLe fichier « /sys/releves.pdf » n'a pas pu être écrit : le dossier « /sys » est protégé en écriture."_s);
  EXPECT_EQ(Interaction.Genres[0], GenreAlerte);
  EXPECT_EQ(Moteur.PagesDessinees, 0);
  AttendreFinPropre();
}

}  // namespace
