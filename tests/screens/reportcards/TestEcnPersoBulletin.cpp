/*
 * Works the tab that lays out a class's subjects on the report card, with real clicks on the grid
 * and buttons, and compares the rows shown with the services and the class record behind them.
 * SetUp builds the data and the surrounding application state, then Ouvrir shows the tab and
 * selects 2nde A. The grid helpers need Ouvrir first, because they use the tab's form and its
 * table of lines, which is gone once the tab is left. They turn a subject's name into a row and
 * then a point to click. Marques counts the marks put on the base.
 */
#include "EcoleListeServices.h"
#include "TailleEcran.h"
#include "EcransScriptes.h"

#include "EcnBulletin.h"
#include "EcnInactivite.h"
#include "EcnLstSelection.h"
#include "EcnModeConsult.h"
#include "EcnOnglets.h"
#include "EcnPersoBulletin.h"
#include "EcnVide.h"
#include "KalBulletin.h"
#include "KalFichier.h"
#include "KalPersoBulletin.h"
#include "KalSurMatiere.h"
#include "VCLListeColonnes.h"

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs Action on the list dialog once it is shown.
void QuandListe(std::function<void(TFicheListeSelection&)> Action) {
  // Allocated on the heap because the dialog opens after this function has returned. The timer
  // deletes itself once used, and qApp owns it if the dialog does not come.
  auto* minuterie = new QTimer(qApp);
  minuterie->setInterval(5);
  QObject::connect(minuterie, &QTimer::timeout, [minuterie, Action] {
    if (FicheListeSelection == nullptr || !FicheListeSelection->isVisible()) return;
    // Stopped before Action runs, since Action may process events and another tick would run it a
    // second time.
    minuterie->stop();
    minuterie->deleteLater();
    Action(*FicheListeSelection);
  });
  minuterie->start();
}

// The layout tab of the BULLETINS area over a stand-in class list; 2nde A has German (the
// Latin group's part attached below it), English (oral and written sub-services) and Maths.
class EcranPerso : public EcoleListeServices {
 protected:
  const GardeTailleEcran taille;  // put back once the test has ended
  std::unique_ptr<TZoneEcran> Bulletins;
  // Slot 0 stays empty so that the index is the list's own number, 1 to 5.
  std::unique_ptr<ZoneScriptee> Listes[6];
  uint32_t MathsA = 0, Sciences = 0;
  int Marques = 0;
  // Gives the hook, a lambda without captures, a way to the counter of the running test.
  static inline int* Compteur = nullptr;

  void SetUp() override {
    EcoleListeServices::SetUp();
    // The base fixture has German and English in 2nde A; this adds the third subject the tests
    // rely on.
    MathsA = Service(Durand, Maths, ClasseA, 0);
    if (NombreBulletins() == 0) AjouterBulletinsParDefaut();
    // The subject group that the grouping test picks in the list dialog.
    auto g = Zero<TypeSurMatiere>();
    g.Identifiant = 300;
    g.Libelle.Affecter(QStringLiteral("Sciences"));
    Sciences = Inserer(TableSurMatieres, g);
    Bulletins = InitialiserZoneBulletins();
    for (uint8_t k = 1; k <= 5; ++k) {
      // The set is initialised first and then copied into the global descriptor, which holds it
      // from there on; TearDown releases it through that descriptor.
      DescripteurListeRessource d;
      InitialiserEnsemble(d.Selection);
      DescripteursListesRessources[k] = d;
      Listes[k] = std::make_unique<ZoneScriptee>(TZoneEcran::GenreListe, k);
    }
    DescripteursOnglets[OngletBulletins].DernierSousOnglet = 0;
    OngletCourant = 0;
    ListeRessourceCourante = 0;
    DroitsConsultation.Bulletins = 1;
    LargeurClient = 1000;
    HauteurUtile = 700;
    ClasseLargeurEcran = 4;
    ClasseHauteurEcran = 3;
    // The file is declared loaded for the length of the test, and TearDown takes this back.
    FichierKAL.FixerCharge(true);
    Compteur = &Marques;
    FixerMarquageBase([] { ++*Compteur; });
  }

  // Leaves the tab first, while the lists and areas it uses still exist. The sets are released
  // before their descriptors are reset, so the next test starts from empty descriptors and not
  // from released sets.
  void TearDown() override {
    PermuterOnglet(0, 0);
    FichierKAL.FixerCharge(false);
    LibererFichesDifferees();
    for (DescripteurListeRessource& d : DescripteursListesRessources) {
      LibererEnsemble(d.Selection);
      d = DescripteurListeRessource{};
    }
    DescripteursOnglets[OngletBulletins] = DescripteurOnglet{};
    FixerMarquageBase(nullptr);
    Compteur = nullptr;
    Bulletins.reset();
    EcoleListeServices::TearDown();
  }

  // Entry 3 holds the selected classes. An empty list means no class chosen; otherwise the cursor
  // of TableClasses ends on the last one given, before the display is refreshed.
  static void Selectionner(std::initializer_list<uint32_t> Classes) {
    ViderEnsemble(DescripteursListesRessources[3].Selection);
    for (uint32_t c : Classes) {
      AjouterElement(c, DescripteursListesRessources[3].Selection);
      AllerAEnregistrement(TableClasses, c);
    }
    RafraichirAffichage(false, 1);
  }

  // The tab shown as a window of its own, 2nde A chosen.
  void Ouvrir() {
    PermuterOnglet(OngletBulletins, 1);
    ASSERT_NE(FichePersoBulletin, nullptr);
    QTabWidget* o = FicheBulletins->OngletBulletins;
    // Without a parent the tab widget becomes a window, so it can be shown, clicked and captured
    // without the main window.
    o->setParent(nullptr);
    o->resize(1000, 730);
    o->show();
    Selectionner({ClasseA});
    RetaillerAffichage();
  }

  static TVekStringList* Grille() { return FichePersoBulletin->ListePerso; }

  // The subjects of the grid's rows.
  static std::vector<std::string> Rangees() {
    // The text is taken from the line under the cursor, so each line is made current before the
    // call. The helper leaves TableLignesPerso on the last line.
    std::vector<std::string> v;
    for (uint32_t r : LignesPersoEnOrdre()) {
      AllerAEnregistrement(TableLignesPerso, r);
      QString m;
      TexteMatierePerso(m);
      v.push_back(m.toStdString());
    }
    return v;
  }

  // The lines' Ordre, in the grid's order.
  static std::vector<uint32_t> OrdresDesLignes() {
    std::vector<uint32_t> v;
    for (uint32_t r : LignesPersoEnOrdre()) {
      AllerAEnregistrement(TableLignesPerso, r);
      v.push_back(TableLignesPerso->Ordre);
    }
    return v;
  }

  // Finds the first row with that subject: if Maths appears twice, the upper one is returned. An
  // unknown subject records a failure under its name and gives -1.
  static int32_t RangeeDe(const char* Matiere) {
    const std::vector<std::string> v = Rangees();
    for (std::size_t i = 0; i < v.size(); ++i)
      if (v[i] == Matiere) return static_cast<int32_t>(i) + Grille()->FixedRows();
    ADD_FAILURE() << Matiere;
    return -1;
  }

  // The default offset of 30 lands beyond the group band at the left of the grid. Five pixels
  // below the row's top stays on its first text line even when sub-services make it taller.
  static QPoint Point(const char* Colonne, const char* Matiere, int Decalage = 30) {
    return {Grille()->XColonneNommee(QString::fromLatin1(Colonne)) + Decalage, Grille()->CellRect(0, RangeeDe(Matiere)).top() + 5};
  }

  // The grid's cells are drawn on the viewport, so the events and their coordinates go there.
  static void Cliquer(const QPoint& P, Qt::KeyboardModifiers Touches = {}) {
    QTest::mouseClick(Grille()->viewport(), Qt::LeftButton, Touches, P);
  }

  // Sends a plain click first, as happens with a real double-click.
  static void DoubleCliquer(const QPoint& P) {
    Cliquer(P);
    QTest::mouseDClick(Grille()->viewport(), Qt::LeftButton, {}, P);
  }
};

// Without a class the tab shows an invitation and hides its centre. With one it names the template
// and class, lists the subjects, and does all this without marking the base.
TEST_F(EcranPerso, LeTitreLesColonnesEtLesAides) {
  PermuterOnglet(OngletBulletins, 1);
  ASSERT_NE(FichePersoBulletin, nullptr);
  TFichePersoBulletin* f = FichePersoBulletin;
  EXPECT_EQ(f->PanelTitrePerso->Caption(), QStringLiteral("Sélectionnez une classe"));
  EXPECT_TRUE(f->PanelCentre->isHidden());

  Ouvrir();
  EXPECT_EQ(f->PanelTitrePerso->Caption(), QStringLiteral("Maquette \"Standard\" pour la classe 2nde A"));
  EXPECT_FALSE(f->PanelCentre->isHidden());
  ASSERT_EQ(Grille()->NombreColonnes(), 4);
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(Grille()->NomColonne(c), QString::number(c));
  EXPECT_EQ(Rangees(), (std::vector<std::string>{"Allemand", "Anglais", "Maths"}));
  // The lines are numbered on showing, in name order; the services are left as they are.
  EXPECT_EQ(OrdresDesLignes(), (std::vector<uint32_t>{1, 2, 3}));
  // The numbers 1 to 3 exist only in the lines of the grid; the services keep 0 until the user
  // changes something.
  EXPECT_EQ(Lire(AllemandA).Ordre, 0);
  EXPECT_EQ(Lire(AnglaisA).Ordre, 0);
  EXPECT_EQ(Lire(MathsA).Ordre, 0);
  struct {
    QLabel* Etiquette;
    const char* Texte;
  } aides[] = {{f->LabelsG[0], "Définition"},
               {f->LabelsG[8], "à l'aide des flêches."},
               {f->LabelsG[17], "cliquez sur son libellé."},
               {f->LabelsD[4], "\"Regrouper les disciplines sélectionnées\"."},
               {f->LabelsD[17], "la colonne \"Moyenne de la discipline\"."}};
  for (const auto& a : aides) EXPECT_EQ(a.Etiquette->text(), QString::fromUtf8(a.Texte));
  // Follows from ClasseLargeurEcran = 4, set in SetUp.
  EXPECT_EQ(f->PanelPrincipal->width(), 820) << "largeur de la classe d'écran 4";
  EXPECT_EQ(Marques, 0) << "afficher ne modifie pas la base";

  Selectionner({});
  EXPECT_EQ(f->PanelTitrePerso->Caption(), QStringLiteral("Sélectionnez une classe"));
  PermuterOnglet(OngletBulletins, 0);
  EXPECT_EQ(TableLignesPerso, nullptr) << "les lignes sont libérées en quittant l'onglet";
  EXPECT_EQ(ListeServicesCourante, nullptr);
}

// Follows a grouping from the clicks to the stored order. The group takes one place among the
// subjects: its members share Ordre, and SousOrdre ranks them inside it.
TEST_F(EcranPerso, RegrouperParLesClicsPuisDeplacerLeGroupeParSaBande) {
  Ouvrir();
  TFichePersoBulletin* f = FichePersoBulletin;
  Cliquer(Point("1", "Allemand"));
  Cliquer(Point("1", "Maths"), Qt::ControlModifier);
  EXPECT_TRUE(f->BtnRegrouper->isEnabled());
  EXPECT_TRUE(f->BtnDissocier->isEnabled());
  // The arrows need a selection with a single order; here German has 1 and Maths 3.
  EXPECT_FALSE(f->BtnFlecheHaut->isEnabled()) << "deux ordres différents";
  Cliquer(Point("3", "Maths", 10), Qt::ControlModifier);
  EXPECT_FALSE(f->BtnDissocier->isEnabled()) << "clic hors de la colonne des disciplines";
  // Back in the subject column, the selection is again the two lines to be grouped.
  Cliquer(Point("1", "Maths"), Qt::ControlModifier);
  ASSERT_EQ(f->Selection.size(), 2u);

  // Set up before the click, because the dialog has to be answered while it is open.
  QuandListe([](TFicheListeSelection& d) {
    d.ListeSelection->SelectionnerLigne(1);
    // Selecting from code is followed by an explicit notification, so that the dialog takes row 1
    // into account before it is confirmed.
    d.ListeSelection->Liste()->NotifierSelection();
    d.BtnValider->click();
  });
  f->BtnRegrouper->Click();
  // English keeps place 1 and the group takes place 2, with German before Maths.
  EXPECT_EQ(Rangees(), (std::vector<std::string>{"Anglais", "Allemand", "Maths"}));
  for (uint32_t s : {AllemandA, MathsA}) {
    EXPECT_EQ(Lire(s).SurMatiere, Sciences) << s;
    EXPECT_EQ(Lire(s).Regroupee, 1) << s;
    EXPECT_EQ(Lire(s).Ordre, 2) << s;
  }
  EXPECT_EQ(Lire(MathsA).SousOrdre, 2);
  EXPECT_EQ(Grille()->NombreLignesSelectionnees(), 0u) << "la sélection est vidée après le regroupement";
  EXPECT_GE(Marques, 1);

  // A click on the group band takes the whole group; the arrows move it.
  Cliquer(QPoint(5, Point("1", "Maths").y()));
  EXPECT_EQ(Grille()->NombreLignesSelectionnees(), 2u);
  EXPECT_TRUE(f->BtnFlecheHaut->isEnabled());
  const int avant = Marques;
  // The group and English swap places, 2 and 1. Several services are rewritten, yet the base is
  // marked just once.
  f->BtnFlecheHaut->Click();
  EXPECT_EQ(Rangees(), (std::vector<std::string>{"Allemand", "Maths", "Anglais"}));
  EXPECT_EQ(Lire(AnglaisA).Ordre, 2);
  EXPECT_EQ(Lire(MathsA).Ordre, 1);
  EXPECT_EQ(Marques, avant + 1);
  EXPECT_EQ(Grille()->NombreLignesSelectionnees(), 2u) << "la sélection suit les lignes";

  QDir().mkpath(QStringLiteral("captures"));
  FicheBulletins->OngletBulletins->grab().save(QStringLiteral("captures/personnalisation.png"));
}

// Column 3 switches the sub-services of a subject, column 4 its own mean, and the box the means of
// the groups.
TEST_F(EcranPerso, LesColonnesDesSousServicesEtLaCaseDesRegroupements) {
  Ouvrir();
  TFichePersoBulletin* f = FichePersoBulletin;
  // Measured before the double-click: English has an oral and a written part, so its row must grow
  // when they are shown.
  const int hauteur = Grille()->RowHeights(RangeeDe("Anglais"));
  DoubleCliquer(Point("3", "Anglais", 10));
  EXPECT_EQ(Lire(AnglaisA).AfficherSousServices, 1);
  EXPECT_GT(Grille()->RowHeights(RangeeDe("Anglais")), hauteur) << "une ligne par sous-service";
  AllerAEnregistrement(TableClasses, ClasseA);
  EXPECT_EQ(TableClasses->ClassePersonnalisee, 1);
  DoubleCliquer(Point("4", "Anglais", 10));
  EXPECT_EQ(Lire(AnglaisA).AfficherMoyenneDiscipline, 0);
  QDir().mkpath(QStringLiteral("captures"));
  FicheBulletins->OngletBulletins->grab().save(QStringLiteral("captures/personnalisation-sous-services.png"));

  const int avant = Marques;
  QTest::mouseClick(f->CheckBoxAfficherMoyenneRegroupement, Qt::LeftButton, {}, QPoint(5, 8));
  EXPECT_TRUE(f->CheckBoxAfficherMoyenneRegroupement->isChecked());
  // The box applies to the three services of 2nde A, with one mark for the lot, and leaves Maths
  // of 2nde B as it was.
  for (uint32_t s : {AllemandA, AnglaisA, MathsA}) EXPECT_EQ(Lire(s).AfficherMoyenneRegroupement, 1) << s;
  EXPECT_EQ(Lire(MathsB).AfficherMoyenneRegroupement, 0);
  EXPECT_EQ(Marques, avant + 1);

  // The default order also unticks the box and clears the class's personalised flag.
  f->BtnOrdreParDefaut->Click();
  EXPECT_FALSE(f->CheckBoxAfficherMoyenneRegroupement->isChecked());
  AllerAEnregistrement(TableClasses, ClasseA);
  EXPECT_EQ(TableClasses->ClassePersonnalisee, 0);
}

// "Ordre par défaut" on a class already in that order changes nothing and marks nothing; after
// the box of the groups' means is ticked, it changes the services once, then nothing again.
TEST_F(EcranPerso, UnClicQuiNeChangeRienNeMarquePasLaBase) {
  Ouvrir();
  TFichePersoBulletin* f = FichePersoBulletin;
  ASSERT_EQ(Marques, 0);
  struct Cas {
    const char* Nom;
    QWidget* Bouton;
    int Marques;
  } cas[] = {
      {"l'ordre par défaut d'une classe dans l'ordre des noms", f->BtnOrdreParDefaut, 0},
      {"la moyenne des regroupements cochée", f->CheckBoxAfficherMoyenneRegroupement, 1},
      {"l'ordre par défaut, qui la décoche", f->BtnOrdreParDefaut, 1},
      {"l'ordre par défaut une seconde fois", f->BtnOrdreParDefaut, 0},
  };
  for (const Cas& c : cas) {
    const int avant = Marques;
    QTest::mouseClick(c.Bouton, Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_EQ(Marques - avant, c.Marques) << c.Nom;
  }
  EXPECT_FALSE(f->CheckBoxAfficherMoyenneRegroupement->isChecked());
  EXPECT_EQ(Lire(MathsA).AfficherMoyenneRegroupement, 0);
}

}  // namespace

namespace {

// Maths of 2nde A taught by two teachers: two lines, the default order all the same.
TEST_F(EcranPerso, UneMatiereADeuxProfesseursEnOrdreParDefautNEstPasPersonnalisee) {
  // The second Maths line has the same subject name, so name order alone cannot separate the two.
  // The class must still count as being in default order.
  const uint32_t mathsMartin = Service(Martin, Maths, ClasseA, 0);
  Ouvrir();
  EXPECT_EQ(Rangees(), (std::vector<std::string>{"Allemand", "Anglais", "Maths", "Maths"}));
  EXPECT_EQ(OrdresDesLignes(), (std::vector<uint32_t>{1, 2, 3, 4}));
  EXPECT_EQ(Lire(MathsA).Ordre + Lire(mathsMartin).Ordre, 0) << "afficher n'écrit rien";
  // Moves to the class record at each call, so it reads the flag as stored after the last click.
  auto personnalisee = [this] {
    AllerAEnregistrement(TableClasses, ClasseA);
    return TableClasses->ClassePersonnalisee;
  };
  DoubleCliquer(Point("3", "Anglais", 10));
  EXPECT_EQ(personnalisee(), 1) << "les sous-services affichés";
  // The same double-click again takes the sub-services away; the flag is worked out from the
  // layout and so returns to 0.
  DoubleCliquer(Point("3", "Anglais", 10));
  EXPECT_EQ(Lire(AnglaisA).AfficherSousServices, 0);
  EXPECT_EQ(personnalisee(), 0) << "retour à l'ordre par défaut";

  // Maths moved above English is a layout of its own.
  Cliquer(Point("1", "Anglais"));
  ASSERT_TRUE(FichePersoBulletin->BtnFlecheBas->isEnabled());
  QTest::mouseClick(FichePersoBulletin->BtnFlecheBas, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(Rangees(), (std::vector<std::string>{"Allemand", "Maths", "Anglais", "Maths"}));
  EXPECT_EQ(personnalisee(), 1);
}

}  // namespace
