/*
 * Tests the base file search dialog: its pattern and size helpers, the folder walk, then what
 * selecting, sorting, deleting, renaming and opening a result do. The fixture builds a temporary
 * tree and installs a scripted interaction, which supplies the answers to questions and records
 * the messages. Tests fill in the dialog, start the search through Chercher and read the result
 * rows as soon as it returns. The open base lives in program globals such as FichierKAL and
 * NomBase, so the teardown must reset them. The last fixture shows the dialog in an active window,
 * because its tests depend on real focus changes.
 */
#include "EcnRech.h"

#include "InteractionScriptee.h"
#include "KalFichier.h"
#include "KalShell.h"
#include "VekSpeedButton.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QtEndian>

#include <gtest/gtest.h>

#include <set>

namespace {

// A compound ending is replaced as a whole: "*.kal.bak" with kind 0 gives "*.kal", not
// "*.kal.kal". An empty pattern counts as "*", a name without an ending gets one appended, and the
// old ending is recognised in capitals too.
TEST(MotifsRecherche, LeGenreRemplaceLaTerminaison) {
  struct Cas {
    const char* Motif;
    int Genre;
    const char* Attendu;
  };
  const Cas cas[] = {
      {"*.kal", 1, "*.tut"},          {"lycee*.kal", 1, "lycee*.tut"}, {"*.kal.bak", 0, "*.kal"},
      {"x.bak", 3, "x.kal.tmp"},      {"", 2, "*.kal.bak"},            {"*.tmp", 4, "*.bak"},
      {"LYCEE.KAL", 5, "LYCEE.tmp"},  {"a*.kal.tmp", 2, "a*.kal.bak"}, {"*.tut", 0, "*.kal"},
      {"lycee", 1, "lycee.tut"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(MotifDuGenre(QString::fromLatin1(c.Motif), c.Genre), QString::fromLatin1(c.Attendu)) << c.Motif;
  // A default ending is added when the name has none; an ending already typed stays, even if it is
  // not ".kal".
  EXPECT_EQ(MotifRecherche(QStringLiteral("lycee")), QStringLiteral("lycee.kal"));
  EXPECT_EQ(MotifRecherche(QStringLiteral("lycee*.tut")), QStringLiteral("lycee*.tut"));
}

TEST(MotifsRecherche, TailleEnOctetsPuisEnKo) {
  // From 1024 bytes on, the text is the whole number of Ko plus one, even for an exact multiple:
  // 2048 / 1024 + 1 gives "3 Ko". Below that the plain byte count is shown without a unit.
  const std::pair<int64_t, const char*> cas[] = {{0, "0"}, {1023, "1023"}, {1024, "2 Ko"}, {2047, "2 Ko"}, {2048, "3 Ko"}};
  for (auto [octets, texte] : cas) EXPECT_EQ(TexteTailleFichier(octets), QString::fromLatin1(texte)) << octets;
}

// A folder tree with bases at several depths, a link back to the root, a short ".kal", a
// teacher copy and a folder whose name matches.
class RechercheFichiers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Racine.isValid());
    FixerInteraction(&Interaction);
    QDir r(Racine.path());
    Ecrire(QStringLiteral("a.kal"), Entete(1, 1, 3, 100));
    r.mkpath(QStringLiteral("sub"));
    Ecrire(QStringLiteral("sub/b.KAL"), QByteArray(1024, 'x'));
    // The link makes a cycle: a walk that followed it would find the same files again under
    // sub/boucle, and both the names and the folder count would be wrong.
    ASSERT_TRUE(QFile::link(Racine.path(), r.filePath(QStringLiteral("sub/boucle"))));
    QString profond = QStringLiteral("deep");
    for (int i = 1; i <= 30; ++i) profond += QStringLiteral("/d%1").arg(i);
    r.mkpath(profond);
    Ecrire(profond + QStringLiteral("/z.kal"), QByteArray(10, 'z'));
    Ecrire(QStringLiteral("petit.kal"), QByteArray(40, 'p'));
    Ecrire(QStringLiteral("x.tut"), Entete(2, 0, 0, 0));
    r.mkpath(QStringLiteral("dir.kal"));
  }
  // These globals outlive the test, so a base left marked as loaded would change what the next
  // test may delete or rename. The interaction is unhooked because it is a member of the fixture
  // and is destroyed with it.
  void TearDown() override {
    FichierKAL.FixerCharge(false);
    FichierKAL.FixerRepertoire(QString());
    FichierKAL.FixerNomFichier(QString());
    NomBase.clear();
    FixerRepertoireProgramme(QString());
    FixerInteraction(nullptr);
  }

  // Builds 4 bytes, a 64-byte header and Reste further bytes, all zero except the three
  // little-endian version numbers at offsets 4, 6 and 8. Entete(1, 1, 3, 100) thus gives 168 bytes
  // that the dialog shows as version 1.1.3.
  static QByteArray Entete(uint16_t a, uint16_t b, uint16_t c, int Reste) {
    QByteArray d(4 + 64 + Reste, '\0');
    qToLittleEndian<quint16>(a, d.data() + 4);
    qToLittleEndian<quint16>(b, d.data() + 6);
    qToLittleEndian<quint16>(c, d.data() + 8);
    return d;
  }
  // Nom is relative to the root and its folder must already exist. The file is flushed and closed
  // when f goes out of scope, so its size on disk is right once the call returns.
  void Ecrire(const QString& Nom, const QByteArray& Contenu) {
    QFile f(QDir(Racine.path()).filePath(Nom));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Contenu);
  }
  QString Chemin(const QString& Nom) const { return QDir(Racine.path()).filePath(Nom); }

  // Appends the root to the folder list and selects that last entry, so the search starts there
  // whatever the list held before.
  void Chercher(TRechercheFichiers& f, const QString& Motif = QStringLiteral("*.kal")) {
    f.Lecteur->addItem(Racine.path());
    f.Lecteur->setCurrentIndex(f.Lecteur->count() - 1);
    f.EditNom->setText(Motif);
    f.RechercherClick();
  }
  // A multiset keeps duplicates, so a file listed twice makes the comparison fail where a set
  // would hide it.
  static std::multiset<QString> Noms(const TRechercheFichiers& f) {
    std::multiset<QString> s;
    for (int i = 0; i < f.ListeRecherche->topLevelItemCount(); ++i) s.insert(f.ListeRecherche->topLevelItem(i)->text(0));
    return s;
  }
  // Gives the first row with exactly this name, case included, or null. The tree owns the row, so
  // the pointer must not be used after the rows are rebuilt.
  static QTreeWidgetItem* Element(const TRechercheFichiers& f, const QString& Nom) {
    for (int i = 0; i < f.ListeRecherche->topLevelItemCount(); ++i)
      if (f.ListeRecherche->topLevelItem(i)->text(0) == Nom) return f.ListeRecherche->topLevelItem(i);
    return nullptr;
  }
  // Changes the selection from code, without a click and so without giving the list the focus. The
  // old selection is cleared first so that one row alone is selected.
  static void Choisir(TRechercheFichiers& f, const QString& Nom) {
    QTreeWidgetItem* i = Element(f, Nom);
    ASSERT_NE(i, nullptr) << Nom.toStdString();
    f.ListeRecherche->clearSelection();
    i->setSelected(true);
  }

  QTemporaryDir Racine;
  InteractionScriptee Interaction;
};

TEST_F(RechercheFichiers, ParcoursSansSuivreLesLiensEtComptes) {
  TRechercheFichiers f;
  Chercher(f);
  // Matching ignores case, as b.KAL shows, and the folder dir.kal is listed as well as being
  // walked.
  EXPECT_EQ(Noms(f), (std::multiset<QString>{"a.kal", "b.KAL", "z.kal", "petit.kal", "dir.kal"}));
  // The root, sub, deep and its 30 levels, and the folder named like a base.
  EXPECT_EQ(f.DossiersParcourus, 34);
  EXPECT_EQ(f.PanelTrouve->text(), QStringLiteral("5 fichier(s) trouvés sur 34 dossiers parcourus."));
  EXPECT_TRUE(f.Rechercher->isEnabled());
  EXPECT_TRUE(f.Annuler->isEnabled());
  EXPECT_FALSE(f.Arreter->isEnabled());
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Rechercher : Fichiers nommés ") + Chemin(QStringLiteral("*.kal")));
  QTreeWidgetItem* b = Element(f, QStringLiteral("b.KAL"));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->text(1), Chemin(QStringLiteral("sub")));
  EXPECT_EQ(b->text(2), QStringLiteral("2 Ko"));
  EXPECT_EQ(Element(f, QStringLiteral("petit.kal"))->text(2), QStringLiteral("40"));
  if (qEnvironmentVariableIsSet("ESKOLAN_GRAB")) f.grab().save(QStringLiteral("/tmp/recherche.png"));
}

TEST_F(RechercheFichiers, UnMotifSansPointCherchePointKal) {
  TRechercheFichiers f;
  // The completed pattern is also written back to the field, so the user sees what was really
  // searched.
  Chercher(f, QStringLiteral("petit"));
  EXPECT_EQ(f.EditNom->text(), QStringLiteral("petit.kal"));
  EXPECT_EQ(Noms(f), std::multiset<QString>{"petit.kal"});
}

TEST_F(RechercheFichiers, ArreterGardeCeQuiEstTrouve) {
  TRechercheFichiers f;
  // The timer is armed before the search and can fire only when events are processed. The stop
  // therefore takes effect only if the search handles events while it walks the folders.
  QTimer::singleShot(0, &f, [&f] { f.ArreterClick(); });
  Chercher(f);
  EXPECT_LT(f.DossiersParcourus, 34);
  EXPECT_TRUE(f.PanelTrouve->text().endsWith(QStringLiteral(" dossiers parcourus (recherche stoppée...)")));
  EXPECT_TRUE(f.Annuler->isEnabled());
}

TEST_F(RechercheFichiers, SelectionMontreLaVersionSaufFichierCourtOuCopie) {
  TRechercheFichiers f;
  // The wide pattern is needed to have x.tut in the list beside the bases.
  Chercher(f, QStringLiteral("*.*"));
  Choisir(f, QStringLiteral("a.kal"));
  EXPECT_TRUE(f.OuvrirFichier->isEnabled());
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Sélection : ") + Chemin(QStringLiteral("a.kal")) + QStringLiteral(" Version 1.1.3"));
  // Shorter than its header: the path alone, nothing read past the end.
  Choisir(f, QStringLiteral("petit.kal"));
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Sélection : ") + Chemin(QStringLiteral("petit.kal")));
  const QString avant = f.windowTitle();
  // Selecting this file greys the button again and leaves the title of the previous selection in
  // place.
  Choisir(f, QStringLiteral("x.tut"));
  EXPECT_FALSE(f.OuvrirFichier->isEnabled());
  EXPECT_EQ(f.windowTitle(), avant);
}

TEST_F(RechercheFichiers, TriParColonneDepuisLaTableMemeApresSuppression) {
  TRechercheFichiers f;
  Chercher(f);
  Choisir(f, QStringLiteral("z.kal"));
  Interaction.Reponses = {mrYes};
  f.SupprimerSelection();
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QStringLiteral("Désirez-vous vraiment écraser le fichier\n") +
                                         QDir(Racine.path()).filePath(QStringLiteral("deep")) +
                                         QStringLiteral("/d1/d2/d3/d4/d5/d6/d7/d8/d9/d10/d11/d12/d13/d14/d15/d16/d17/"
                                                        "d18/d19/d20/d21/d22/d23/d24/d25/d26/d27/d28/d29/d30/z.kal"));
  EXPECT_EQ(Element(f, QStringLiteral("z.kal")), nullptr);
  // By size: 10 (the deleted file, back from the work table), 40, 168, 1024.
  f.ListeRechercheColumnClick(2);
  // Five rows again, although z.kal has left both the disk and the list: sorting refills the list
  // from the stored results, without a new search.
  ASSERT_EQ(f.ListeRecherche->topLevelItemCount(), 5);
  std::vector<QString> ordre;
  for (int i = 0; i < 5; ++i) ordre.push_back(f.ListeRecherche->topLevelItem(i)->text(0));
  const auto pos = [&](const char* n) { return std::find(ordre.begin(), ordre.end(), QString::fromLatin1(n)) - ordre.begin(); };
  // The order must be numeric. Sorted as text, "168" would come before "40" and a.kal would pass
  // ahead of petit.kal.
  EXPECT_LT(pos("z.kal"), pos("petit.kal"));
  EXPECT_LT(pos("petit.kal"), pos("a.kal"));
  EXPECT_LT(pos("a.kal"), pos("b.KAL"));
  f.ListeRechercheColumnClick(0);
  EXPECT_EQ(f.ListeRecherche->topLevelItem(0)->text(0), QStringLiteral("a.kal"));
}

TEST_F(RechercheFichiers, LaBaseOuverteEtSesFichiersNeSontNiSupprimesNiRenommes) {
  QDir(Racine.path()).mkpath(QStringLiteral("prog"));
  FixerRepertoireProgramme(Chemin(QStringLiteral("prog")));
  NomBase = QStringLiteral("a.kal");
  Ecrire(QStringLiteral("prog/a.cfg"), QByteArray(70, 'c'));
  Ecrire(QStringLiteral("a.kal.bak"), QByteArray(70, 'b'));
  Ecrire(QStringLiteral("a.kal.tmp"), QByteArray(70, 't'));
  Ecrire(QStringLiteral("SAV.k7q2x9.$$$"), QByteArray(70, 's'));
  // These three settings are enough to make a.kal count as the open base; nothing is loaded from
  // it, so its zero-filled content does not matter.
  FichierKAL.FixerRepertoire(Racine.path());
  FichierKAL.FixerNomFichier(QStringLiteral("a.kal"));
  FichierKAL.FixerCharge(true);
  for (const char* n : {"a.kal", "a.kal.bak", "a.kal.tmp", "prog/a.cfg", "SAV.k7q2x9.$$$"})
    EXPECT_TRUE(FichierDeLaBaseOuverte(Chemin(QString::fromLatin1(n)))) << n;
  EXPECT_FALSE(FichierDeLaBaseOuverte(Chemin(QStringLiteral("petit.kal"))));
  // The same file reached through the link back to the root.
  EXPECT_TRUE(FichierDeLaBaseOuverte(Chemin(QStringLiteral("sub/boucle/a.kal"))));

  TRechercheFichiers f;
  Chercher(f, QStringLiteral("a.*"));
  Choisir(f, QStringLiteral("a.kal.bak"));
  // With "yes" ready, a confirmation asked by mistake would let the deletion go through. The
  // single message expected below is the refusal itself, so no question came before it.
  Interaction.Reponses = {mrYes};
  f.SupprimerSelection();
  EXPECT_TRUE(QFile::exists(Chemin(QStringLiteral("a.kal.bak"))));
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0],
            QStringLiteral("Ce fichier appartient à la base ouverte : il ne peut être ni supprimé ni renommé."));
  QTreeWidgetItem* i = Element(f, QStringLiteral("a.kal"));
  ASSERT_NE(i, nullptr);
  // Changing the text of the row sets off the rename, as editing it in place does.
  i->setText(0, QStringLiteral("autre.kal"));
  EXPECT_TRUE(QFile::exists(Chemin(QStringLiteral("a.kal"))));
  EXPECT_FALSE(QFile::exists(Chemin(QStringLiteral("autre.kal"))));
  EXPECT_EQ(i->text(0), QStringLiteral("a.kal"));
  // One message for the deletion and one for the rename: putting the old name back in the row must
  // not start another rename.
  EXPECT_EQ(Interaction.Messages.size(), 2u);
}

TEST_F(RechercheFichiers, RenommerDemandeEtNeRemplaceJamais) {
  TRechercheFichiers f;
  Chercher(f);
  QTreeWidgetItem* i = Element(f, QStringLiteral("petit.kal"));
  ASSERT_NE(i, nullptr);
  // A new name must be a plain file name: an empty one, one with a folder separator or ".." is
  // turned down even when the answer is yes.
  for (const char* refuse : {"", "../evade.kal", "x/y.kal", ".."}) {
    Interaction.Reponses = {mrYes};
    i->setText(0, QString::fromLatin1(refuse));
    EXPECT_EQ(i->text(0), QStringLiteral("petit.kal")) << refuse;
    EXPECT_TRUE(QFile::exists(Chemin(QStringLiteral("petit.kal")))) << refuse;
  }
  // "Non" puts the old name back.
  Interaction.Messages.clear();
  Interaction.Reponses = {mrNo};
  i->setText(0, QStringLiteral("nouveau.kal"));
  EXPECT_EQ(i->text(0), QStringLiteral("petit.kal"));
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QStringLiteral("Désirez-vous vraiment remplacer le nom du fichier\n") +
                                         Chemin(QStringLiteral("petit.kal")) + QStringLiteral(" par \n") +
                                         Chemin(QStringLiteral("nouveau.kal")));
  // Onto an existing file: the error, both files kept.
  Interaction.Messages.clear();
  Interaction.Reponses = {mrYes};
  i->setText(0, QStringLiteral("a.kal"));
  EXPECT_EQ(Interaction.Messages.back(), QStringLiteral("Erreur de renommage de fichier"));
  EXPECT_TRUE(QFile::exists(Chemin(QStringLiteral("petit.kal"))));
  // Still 168 bytes. Had petit.kal replaced it, the size would be 40.
  EXPECT_EQ(QFileInfo(Chemin(QStringLiteral("a.kal"))).size(), 4 + 64 + 100);
  // "Oui": renamed.
  i->setText(0, QStringLiteral("petit.kal"));
  Interaction.Reponses = {mrYes};
  i->setText(0, QStringLiteral("nouveau.kal"));
  EXPECT_TRUE(QFile::exists(Chemin(QStringLiteral("nouveau.kal"))));
  EXPECT_FALSE(QFile::exists(Chemin(QStringLiteral("petit.kal"))));
}

TEST_F(RechercheFichiers, OuvrirUneBaseTrouveeFermeLeDialogue) {
  const QString chemin = Chemin(QStringLiteral("sub/lycee.kal"));
  ASSERT_TRUE(NouvelleBase());
  ASSERT_TRUE(EcrireBase(chemin, false));
  // The new base is released and marked as not loaded, so that Charge() further down can become
  // true only through the dialog.
  LibererBase();
  FichierKAL.FixerCharge(false);

  TRechercheFichiers f;
  Chercher(f, QStringLiteral("lycee"));
  Choisir(f, QStringLiteral("lycee.kal"));
  EXPECT_TRUE(f.windowTitle().startsWith(QStringLiteral("Sélection : ") + chemin + QStringLiteral(" Version ")));
  ASSERT_TRUE(f.OuvrirFichier->isEnabled());
  f.OuvrirFichierClick();
  EXPECT_TRUE(FichierKAL.Charge());
  EXPECT_EQ(f.result(), QDialog::Accepted);
  LibererBase();
}

// A question that takes the focus from the dialog, as the message box does, then answers.
class QuestionAuPremierPlan : public InteractionScriptee {
 public:
  // The window really becomes active, so the dialog receives its loss of focus before the answer
  // arrives. The window is destroyed on return, and the inherited method still records the message
  // and picks the scripted answer.
  int32_t AfficherMessage(bool Modal, const QString& Message, const QString& Legende, uint8_t Genre,
                          EnsembleBoutons Choix, int32_t Defaut) override {
    QWidget boite;
    boite.show();
    boite.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&boite));
    return InteractionScriptee::AfficherMessage(Modal, Message, Legende, Genre, Choix, Defaut);
  }
};

// Two bases, one of them open, and the dialog shown with the search done.
class OuvrirParLeBouton : public RechercheFichiers {
 protected:
  // The inherited setup comes first because it creates the sub folder written to here. The dialog
  // must be active before the search, otherwise later clicks would not produce the focus changes
  // under test.
  void SetUp() override {
    RechercheFichiers::SetUp();
    for (const char* n : {"sub/ouverte.kal", "autre.kal"}) {
      ASSERT_TRUE(NouvelleBase());
      ASSERT_TRUE(EcrireBase(Chemin(QString::fromLatin1(n)), false));
      LibererBase();
    }
    FichierKAL.FixerCharge(false);
    OuvrirBase(Chemin(QStringLiteral("sub/ouverte.kal")));
    ASSERT_TRUE(FichierKAL.Charge());
    Fiche.show();
    Fiche.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Fiche));
    Chercher(Fiche);
  }
  void TearDown() override {
    // This must precede the inherited teardown, which clears the loaded flag and would leave the
    // base unreleased.
    if (FichierKAL.Charge()) LibererBase();
    RechercheFichiers::TearDown();
  }
  // A click on the row of the file, as the user gives it.
  void CliquerLigne(const QString& Nom) {
    QTreeWidgetItem* i = Element(Fiche, Nom);
    ASSERT_NE(i, nullptr) << Nom.toStdString();
    // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the
    // tree widget.
    QTest::mouseClick(Fiche.ListeRecherche->viewport(), Qt::LeftButton, {},
                      Fiche.ListeRecherche->visualItemRect(i).center());
    ASSERT_EQ(Fiche.ListeRecherche->selectedItems(), QList<QTreeWidgetItem*>{i});
  }
  // Nom serves both as file name and as path from the root, so the file must lie directly in the
  // root. A base is already loaded beforehand; the name and folder are what prove the switch.
  void OuvertAvecLeBouton(const QString& Nom) {
    ASSERT_TRUE(Fiche.OuvrirFichier->isEnabled());
    QTest::mouseClick(Fiche.OuvrirFichier, Qt::LeftButton);
    EXPECT_TRUE(FichierKAL.Charge());
    EXPECT_EQ(FichierKAL.NomFichier(), Nom);
    EXPECT_EQ(QDir(FichierKAL.Repertoire()).filePath(FichierKAL.NomFichier()), Chemin(Nom));
    EXPECT_EQ(Fiche.result(), QDialog::Accepted);
  }
  TRechercheFichiers Fiche;
};

TEST_F(OuvrirParLeBouton, LeClicSurLeBoutonOuvreLaLigneChoisie) {
  ASSERT_NO_FATAL_FAILURE(CliquerLigne(QStringLiteral("autre.kal")));
  // The list holds the focus here, so pressing the button takes it away; the button must stay
  // usable through that change.
  EXPECT_TRUE(Fiche.ListeRecherche->hasFocus());
  EXPECT_TRUE(Fiche.windowTitle().startsWith(QStringLiteral("Sélection : ") + Chemin(QStringLiteral("autre.kal"))));
  OuvertAvecLeBouton(QStringLiteral("autre.kal"));
}

TEST_F(OuvrirParLeBouton, NonALaSuppressionLaisseLeBoutonOuvrir) {
  QuestionAuPremierPlan question;
  question.Reponses = {mrNo};
  FixerInteraction(&question);
  ASSERT_NO_FATAL_FAILURE(CliquerLigne(QStringLiteral("autre.kal")));
  // The question moves the focus to another window. After "no", the row must still be selected and
  // the button still able to open it.
  QTest::keyClick(Fiche.ListeRecherche, Qt::Key_Delete);
  ASSERT_EQ(question.Messages.size(), 1u);
  EXPECT_TRUE(question.Messages[0].startsWith(QStringLiteral("Désirez-vous vraiment écraser le fichier")));
  EXPECT_TRUE(QFile::exists(Chemin(QStringLiteral("autre.kal"))));
  ASSERT_NE(Element(Fiche, QStringLiteral("autre.kal")), nullptr);
  EXPECT_TRUE(Element(Fiche, QStringLiteral("autre.kal"))->isSelected());
  OuvertAvecLeBouton(QStringLiteral("autre.kal"));
}

// Leaving the list for another control of the dialog still greys the button.
TEST_F(OuvrirParLeBouton, QuitterLaListePourLeNomGriseLeBouton) {
  ASSERT_NO_FATAL_FAILURE(CliquerLigne(QStringLiteral("autre.kal")));
  ASSERT_TRUE(Fiche.OuvrirFichier->isEnabled());
  QTest::mouseClick(Fiche.EditNom, Qt::LeftButton);
  EXPECT_FALSE(Fiche.OuvrirFichier->isEnabled());
  // Clicking the greyed button does nothing: the base opened in the setup is still the current
  // one.
  QTest::mouseClick(Fiche.OuvrirFichier, Qt::LeftButton);
  EXPECT_EQ(FichierKAL.NomFichier(), QStringLiteral("ouverte.kal"));
}

}  // namespace
