// The screens of the started program, used as a school uses them on its first day: clicks on the
// real lists and buttons, keys typed as on a French keyboard.
#include "ProgrammeDemarre.h"

#include "ClavierAzerty.h"
#include "EcnAffBulletin.h"
#include "EcnAffPeriode.h"
#include "EcnAffDonneeMatiere.h"
#include "EcnAppreciationGenerique.h"
#include "EcnBulletin.h"
#include "EcnDonnees.h"
#include "EcnLstClasse.h"
#include "EcnLstEleveSelection.h"
#include "EcnLstMatiere.h"
#include "EcnMenus.h"
#include "EcnOnglets.h"
#include "EcnParametre.h"
#include "EcnPersoBulletin.h"
#include "EcnPrincipal.h"
#include "EcnVide.h"
#include "KalAppreciationGenerique.h"
#include "KalFamilleGenerique.h"
#include "KalMatiere.h"
#include "KalNiveau.h"
#include "KalSousMatiere.h"
#include "ParamRegistre.h"
#include "Saisies.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// A click on a grid row, with the keys held (Ctrl adds to the selection).
void CliquerLigne(TVekStringList* L, int32_t Ligne, Qt::KeyboardModifiers Touches = Qt::NoModifier) {
  QTest::mouseClick(L->viewport(), Qt::LeftButton, Touches, QPoint(10, L->CellRect(0, Ligne).top() + 5));
}

// The grid row of a record in a resource list.
int32_t LigneGrille(const TFicheListeRessource* F, uint32_t Enregistrement) {
  const int32_t ligne = F->LigneEnregistrement(Enregistrement);
  return ligne > 0 ? ligne + F->Liste->Liste()->FixedRows() - 1 : 0;
}

class EcransDuProgramme : public Demarrage {
 protected:
  // The program started on the base written at Chemin.
  void Lancer() { ASSERT_TRUE(DemarrerSur(Chemin, reponses, interaction)); }
  // The program ended, its settings dropped.
  void TearDown() override {
    if (EcranPrincipal != nullptr) {
      Quitter(interaction);
    } else {
      FixerInteraction(nullptr);
      LibererRegistre();
    }
    Demarrage::TearDown();
  }
  const QString Chemin = donnees.filePath(QStringLiteral("Collège.kal"));
  Reponses reponses;
  InteractionScriptee interaction;

  // BULLETINS › "Saisie par élève" by Ctrl+B and a click on the tab, then clicks on the class
  // 2nde A, trimester 1 and its first student: Yann's report card.
  static void OuvrirBulletinDeYann() {
    QAction* bulletins = FicheMenus->Element("MenuAfficherBulletins");
    ASSERT_NE(bulletins, nullptr);
    bulletins->trigger();
    Attendre(20);
    ASSERT_EQ(OngletCourant, OngletBulletins);
    QTabBar* onglets = FicheBulletins->OngletBulletins->tabBar();
    QTest::mouseClick(onglets, Qt::LeftButton, Qt::NoModifier, onglets->tabRect(2).center());
    ASSERT_TRUE(AffichageBulletinAffiche);
    const int32_t ligne = LigneGrille(FicheListeClasses, ClasseNommee(QStringLiteral("2nde A")));
    ASSERT_GT(ligne, 0);
    CliquerLigne(FicheListeClasses->Liste->Liste(), ligne);
    if (SelecteurPeriodeAffiche && FicheAffichagePeriode != nullptr) {
      QComboBox* periodes = FicheAffichagePeriode->CBPeriode;
      periodes->setCurrentIndex(periodes->findText(QStringLiteral("Trimestre 1")));
    }
    ASSERT_TRUE(ListeElevesSelectionAffichee);
    TVekStringList* eleves = FicheListeElevesSelection->ListeElevesSelection->Liste();
    CliquerLigne(eleves, eleves->FixedRows());
    ASSERT_EQ(FicheAffichageBulletin->PanelTitreBulletin->Caption(), QStringLiteral("Bulletin de Le Gall Yann"));
  }
};

// A saved base opened again: each subject clicked in RESSOURCES › Matières shows its own
// sub-subjects beside the list, and nothing goes wrong on the way.
TEST_F(EcransDuProgramme, LesSousMatieresDUneBaseRouverteSuiventLeClic) {
  uint32_t allemand = 0, latin = 0, grec = 0;
  {
    ASSERT_TRUE(NouvelleBase());
    allemand = EcoleServices::MatiereAvecSousMatieres("Allemand", "ALL", {"Ecrit", "Oral"});
    latin = EcoleServices::MatiereAvecSousMatieres("Latin", "LAT", {"Version"});
    grec = EcoleServices::MatiereAvecSousMatieres("Grec", "GRE", {});
    ASSERT_NO_FATAL_FAILURE(EcrireEtFermerBase(Chemin));
  }
  ASSERT_NO_FATAL_FAILURE(Lancer());
  ASSERT_EQ(OngletCourant, OngletRessources);
  ASSERT_NE(FicheDonnees, nullptr);
  QTabBar* onglets = FicheDonnees->OngletDonnees->tabBar();
  QTest::mouseClick(onglets, Qt::LeftButton, Qt::NoModifier, onglets->tabRect(0).center());
  ASSERT_EQ(FicheDonnees->OngletDonnees->currentIndex(), 0);
  ASSERT_NE(FicheAffichageDonneeMatiere, nullptr);
  ASSERT_TRUE(FicheListeMatieres->Active());

  struct Cas {
    uint32_t Matiere;
    QStringList Noms;
    QString Titre;
  };
  const Cas cas[] = {
      {allemand, {"Ecrit", "Oral"}, QString::fromUtf8("Sous-matières de la matière Allemand")},
      {latin, {"Version"}, QString::fromUtf8("Sous-matières de la matière Latin")},
      {grec, {}, QString::fromUtf8("Sous-matières de la matière Grec")},
      {allemand, {"Ecrit", "Oral"}, QString::fromUtf8("Sous-matières de la matière Allemand")},
  };
  TVekStringList* matieres = FicheListeMatieres->Liste->Liste();
  for (const Cas& c : cas) {
    const int32_t ligne = LigneGrille(FicheListeMatieres, c.Matiere);
    ASSERT_GT(ligne, 0);
    CliquerLigne(matieres, ligne);
    TVekStringList* sous = FicheAffichageDonneeMatiere->ListeDonneeMatiere->Liste();
    EXPECT_EQ(FicheAffichageDonneeMatiere->PanelTitreDonneeMatiere->Caption().toStdString(), c.Titre.toStdString());
    // The titles and the creation row, then one row per name.
    EXPECT_EQ(sous->FixedRows(), 2) << c.Titre.toStdString();
    EXPECT_EQ(sous->RowCount() - sous->FixedRows(), c.Noms.size()) << c.Titre.toStdString();
    QStringList noms;
    for (const LigneNomSousMatiere& l : TableNomsSousMatieres) noms << l.Nom;
    EXPECT_EQ(noms.join(u',').toStdString(), c.Noms.join(u',').toStdString());
  }
  EXPECT_TRUE(interaction.Messages.empty()) << interaction.Messages.front().toStdString();
}

// A level typed as blanks only is refused as empty, not as a duplicate; nothing is added.
TEST_F(EcransDuProgramme, UnNiveauDeBlancsEstRefuseCommeVide) {
  ASSERT_NO_FATAL_FAILURE(EcrireBaseEcole(Chemin));
  ASSERT_NO_FATAL_FAILURE(Lancer());
  const uint32_t niveaux = NombreNiveaux();
  bool champ = false, rouvert = false;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    auto* f = dynamic_cast<TFicheParametre*>(QApplication::activeModalWidget());
    if (f == nullptr || !f->isVisible()) return;
    if (!interaction.Messages.empty()) {
      // Refused: the field opens again on the cell; Escape leaves it, then the dialog is closed.
      if (ChampSimpleEnCours) {
        rouvert = true;
        QTest::keyClick(ChampSimpleEnCours, Qt::Key_Escape);
      } else {
        pilote.stop();
        QTest::mouseClick(f->BtnFermer1, Qt::LeftButton);
      }
    } else if (ChampSimpleEnCours) {
      champ = true;
      TaperAzerty(ChampSimpleEnCours, QStringLiteral("   "));
      QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
    } else if (!champ) {
      // "Nouveau", under the title; clicked after this pass, as the field waits in its own loop.
      TVekStringList* l = f->ListeArticles->Liste();
      QTimer::singleShot(0, l, [l] { CliquerLigne(l, 1); });
    }
  });
  pilote.start(10);
  FicheMenus->Element("CmdEditionNiveaux")->trigger();
  pilote.stop();
  EXPECT_TRUE(champ);
  EXPECT_TRUE(rouvert);
  ASSERT_EQ(interaction.Messages.size(), 1u);
  EXPECT_EQ(interaction.Messages.front(), QString::fromUtf8("Le libellé ne peut pas être vide !"));
  EXPECT_EQ(NombreNiveaux(), niveaux);
}

// The classes picked with Shift and Ctrl keep the places they were picked in, as the teachers
// do: a pass that adds a class clears no place; a class deselected alone leaves its place empty.
TEST_F(EcransDuProgramme, LesClassesGardentLOrdreDeLeurChoix) {
  {
    EcoleServices ecole;
    ecole.Creer();
    for (uint32_t c : {ecole.ClasseA, ecole.ClasseB, ecole.ClasseC}) {
      AllerAEnregistrement(TableClasses, c);
      TableClasses->Extraite = 1;
      TableClasses->Visible = 1;
      ModifierEnregistrement(TableClasses);
    }
    ASSERT_NO_FATAL_FAILURE(EcrireEtFermerBase(Chemin));
  }
  ASSERT_NO_FATAL_FAILURE(Lancer());
  QTabBar* onglets = FicheDonnees->OngletDonnees->tabBar();
  QTest::mouseClick(onglets, Qt::LeftButton, Qt::NoModifier, onglets->tabRect(2).center());
  ASSERT_TRUE(FicheListeClasses->Active());
  const uint32_t A = ClasseNommee(QStringLiteral("2nde A")), B = ClasseNommee(QStringLiteral("2nde B")),
                 C = ClasseNommee(QStringLiteral("1ere C"));
  TVekStringList* liste = FicheListeClasses->Liste->Liste();
  struct Clic {
    uint32_t Classe;
    Qt::KeyboardModifiers Touches;
    std::vector<uint32_t> Ordre;
  };
  // In the list: 1ere C, 2nde A, 2nde B; Shift extends the selection, Ctrl turns one row on or off.
  const Clic clics[] = {
      {A, Qt::NoModifier, {A}},
      {B, Qt::ShiftModifier, {A, B}},
      {C, Qt::ShiftModifier, {A, B, C}},
      {C, Qt::ControlModifier, {A, B, 0}},  // C off: its place stays empty
      {A, Qt::ControlModifier, {B}},        // one left: the order starts again from it
      {C, Qt::ControlModifier, {B, C}},
      {A, Qt::ControlModifier, {B, C, A}},
      {B, Qt::ControlModifier, {0, C, A}},
      {B, Qt::NoModifier, {B}},
  };
  for (const Clic& c : clics) {
    const int32_t ligne = LigneGrille(FicheListeClasses, c.Classe);
    ASSERT_GT(ligne, 0);
    CliquerLigne(liste, ligne, c.Touches);
    EXPECT_EQ(OrdreSelectionClasses, c.Ordre) << "après la classe " << c.Classe;
  }
}

// The program's icon is every window's: the main window's frame and the task bar show it.
TEST_F(EcransDuProgramme, LaFenetrePorteLIconeDuProgramme) {
  ASSERT_NO_FATAL_FAILURE(EcrireBaseEcole(Chemin));
  ASSERT_NO_FATAL_FAILURE(Lancer());
  const QIcon icone = EcranPrincipal->windowIcon();
  ASSERT_FALSE(icone.isNull());
  for (int taille : {16, 32, 48}) {
    const QImage image = icone.pixmap(taille, taille).toImage();
    ASSERT_EQ(image.size(), QSize(taille, taille));
    // Drawn: the corner is clear, the middle is not.
    EXPECT_LT(qAlpha(image.pixel(0, 0)), 64) << taille;
    EXPECT_EQ(qAlpha(image.pixel(taille / 2, taille / 2)), 255) << taille;
  }
  EXPECT_EQ(EcranPrincipal->windowHandle()->icon().cacheKey(), QApplication::windowIcon().cacheKey());
}

// On a first start the main window takes the screen's free area, maximised.
TEST_F(EcransDuProgramme, LePremierDemarrageOuvreLaFenetreEnGrand) {
  ASSERT_NO_FATAL_FAILURE(EcrireBaseEcole(Chemin));
  ASSERT_NO_FATAL_FAILURE(Lancer());
  EXPECT_TRUE(EcranPrincipal->isMaximized());
  const QRect libre = EcranPrincipal->screen()->availableGeometry();
  EXPECT_GE(EcranPrincipal->frameGeometry().width(), libre.width() - 64);
  EXPECT_GE(EcranPrincipal->frameGeometry().height(), libre.height() - 64);
  // A window maximised in name only, as a screen without a window manager leaves it, is given
  // the free area.
  QWidget seule;
  seule.setGeometry(QRect(libre.topLeft(), QSize(400, 300)));
  seule.setWindowState(Qt::WindowMaximized);
  AgrandirSansGestionnaire(&seule);
  EXPECT_EQ(seule.geometry(), libre);
}

// A new base has no comment category: the assistant opened from a comment cell says how to start
// one; a category created from "Nouveau" takes the hint away.
TEST_F(EcransDuProgramme, LAssistantSansCategorieDitCommentEnCommencerUne) {
  ASSERT_NO_FATAL_FAILURE(EcrireEcoleAvecService(Chemin, true));
  ASSERT_NO_FATAL_FAILURE(Lancer());
  ASSERT_TRUE(AssistantSaisieActif);
  ASSERT_NO_FATAL_FAILURE(OuvrirBulletinDeYann());
  ASSERT_EQ(NombreFamillesGeneriquesDuType(0), 0u);

  bool ouvert = false, aideApres = true, champ = false;
  QString aide;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    TFicheAppreciation* f = FicheAppreciation;
    if (f == nullptr || !f->isVisible()) return;
    if (!ouvert) {
      ouvert = true;
      if (f->LabelAucuneCategorie->isVisible()) aide = f->LabelAucuneCategorie->text();
      f->grab().save(QDir::temp().filePath(QStringLiteral("assistant-sans-categorie.png")));
      // "Nouveau" of the categories, after this pass: the field waits in its own loop.
      TVekStringList* familles = f->ListeFamille->Liste();
      QTimer::singleShot(0, familles, [familles] { CliquerLigne(familles, 1); });
    } else if (ChampSimpleEnCours) {
      champ = true;
      TaperAzerty(ChampSimpleEnCours, QStringLiteral("Travail"));
      QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
    } else if (champ) {
      pilote.stop();
      aideApres = f->LabelAucuneCategorie->isVisible();
      QTest::mouseClick(f->BtnFermer, Qt::LeftButton);
    }
  });
  pilote.start(10);
  TVekStringList* carte = FicheAffichageBulletin->BulletinEleve->Liste();
  const QPoint cellule(carte->XColonneNommee(QStringLiteral("ColAffichageAppreciation1")) + 5,
                       carte->CellRect(0, carte->FixedRows()).top() + 5);
  QTest::mouseClick(carte->viewport(), Qt::LeftButton, Qt::NoModifier, cellule);
  QTest::mouseDClick(carte->viewport(), Qt::LeftButton, Qt::NoModifier, cellule);
  pilote.stop();
  ASSERT_TRUE(ouvert);
  EXPECT_TRUE(aide.contains(QString::fromUtf8("« Nouveau » sous « Catégories »"))) << aide.toStdString();
  EXPECT_TRUE(aide.contains(QString::fromUtf8("« Passer en saisie »"))) << aide.toStdString();
  EXPECT_TRUE(champ);
  EXPECT_FALSE(aideApres);
  EXPECT_EQ(NombreFamillesGeneriquesDuType(0), 1u);
  EXPECT_TRUE(interaction.Messages.empty());
}

// From the smallest window up, the report card and the per-class layout lie right of the class
// list and of the student list docked beside them.
TEST_F(EcransDuProgramme, LeBulletinLaisseLesListesVisibles) {
  ASSERT_NO_FATAL_FAILURE(EcrireEcoleAvecService(Chemin, true));
  ASSERT_NO_FATAL_FAILURE(Lancer());
  EcranPrincipal->showNormal();
  EcranPrincipal->setGeometry(0, 0, 800, 600);
  Attendre(20);
  const auto gauche = [](const QWidget* W) { return W->mapTo(EcranPrincipal, QPoint(0, 0)).x(); };
  const auto verifier = [&gauche](const QWidget* Vue, const QString& Image) {
    for (const QSize taille : {QSize(800, 600), QSize(560, 420), QSize(640, 480), QSize(1024, 768), QSize(1280, 1024)}) {
      EcranPrincipal->resize(taille);
      Attendre(20);
      ASSERT_TRUE(Vue->isVisible());
      // The student list is docked beside the report card only.
      std::vector<const QWidget*> listes{FicheListeClasses->PanelFenetre};
      if (ListeElevesSelectionAffichee) listes.push_back(FicheListeElevesSelection->PanelElevesSelection);
      for (const QWidget* liste : listes)
        if (liste->isVisible())
          EXPECT_LE(gauche(liste) + liste->width(), gauche(Vue))
              << liste->objectName().toStdString() << ", " << Image.toStdString() << ", " << EcranPrincipal->width();
      if (taille.width() == 800) EcranPrincipal->grab().save(QDir::temp().filePath(Image));
    }
    EcranPrincipal->resize(800, 600);
    Attendre(20);
  };
  // The per-class layout first, as the area opens, then the report card.
  FicheMenus->Element("MenuAfficherBulletins")->trigger();
  Attendre(20);
  QTabBar* onglets = FicheBulletins->OngletBulletins->tabBar();
  QTest::mouseClick(onglets, Qt::LeftButton, Qt::NoModifier, onglets->tabRect(1).center());
  ASSERT_NE(FichePersoBulletin, nullptr);
  verifier(FichePersoBulletin->PanelPrincipal, QStringLiteral("personnalisation-800x600.png"));
  ASSERT_NO_FATAL_FAILURE(OuvrirBulletinDeYann());
  verifier(FicheAffichageBulletin->PanelBulletin, QStringLiteral("bulletin-800x600.png"));
}

}  // namespace
