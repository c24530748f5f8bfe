// The results tables of a class whose students' names read alike for 20 characters and more:
// every name is drawn whole where the table has the room, and two students, or two subjects of
// one table, are never drawn with the same text; hovering a cell shows its whole text.

#include "../../model/EcoleHomonymes.h"
#include "EcransScriptes.h"
#include "FenetreListeClasses.h"
#include "TextesDessines.h"

#include "EcnAffResultatEcartis.h"
#include "EcnAffResultatGroupeClasse.h"
#include "EcnAffResultatGroupeClasseMoyenne.h"
#include "EcnAffResultatProfesseur.h"
#include "EcnAffResultatProfesseurMoyenne.h"
#include "EcnAffResultatSimulation.h"
#include "EcnAffResultatSimulationVisualisation.h"
#include "EcnGrapheCourbe.h"
#include "EcnInactivite.h"
#include "EcnLstClasse.h"
#include "EcnLstEleveSelection.h"
#include "EcnOnglets.h"
#include "EcnPrincipal.h"
#include "EcnResultat.h"
#include "EcnVide.h"
#include "KalAffNote.h"
#include "KalAffResultatClasseMoyenne.h"
#include "KalFichier.h"
#include "KalProfesseur.h"
#include "KalShell.h"

#include <QApplication>
#include <QHelpEvent>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The RESULTATS area in a main window, the real class list docked on its tabs, the other lists
// stand-ins.
class NomsDesResultats : public EcoleHomonymes {
 protected:
  void SetUp() override {
    EcoleHomonymes::SetUp();
    FixerMaintenantAppartenances(45600);
    Resultats = InitialiserZoneResultats();
    for (uint8_t k = 1; k <= 5; ++k) {
      DescripteurListeRessource d;
      InitialiserEnsemble(d.Selection);
      DescripteursListesRessources[k] = d;
      Listes[k] = std::make_unique<ZoneScriptee>(TZoneEcran::GenreListe, k);
    }
    DescripteursOnglets[OngletResultats].DernierSousOnglet = 0;
    OngletCourant = 0;
    ListeRessourceCourante = 0;
    ProfesseurCourant = 0;
    DroitsConsultation.Ecartis = 1;
    MasquerEcartis = false;
    ModeEcartis = 2;
    VueResultatGroupeClasse = VueResultatProfesseur = 0;
    DerniereVueResultatGroupeClasse = DerniereVueResultatProfesseur = 1;
    FichierKAL.FixerCharge(true);
    OuvrirFenetreListeClasses(QSize(1100, 700), {ClasseA, ClasseB, ClasseC});
  }
  void TearDown() override {
    FermerFenetreListeClasses();
    FichierKAL.FixerCharge(false);
    for (DescripteurListeRessource& d : DescripteursListesRessources) {
      LibererEnsemble(d.Selection);
      d = DescripteurListeRessource{};
    }
    DescripteursOnglets[OngletResultats] = DescripteurOnglet{};
    DroitsConsultation.Ecartis = 0;
    AffichageEcartis = 0;
    ColonneTriMoyennes = QStringLiteral("1");
    ColonneTriProfesseur = QStringLiteral("1");
    ColonneTriSimulation = QStringLiteral("1");
    Resultats.reset();
    FixerMaintenantAppartenances(0);
    OublierCalendrier();
    EcoleHomonymes::TearDown();
  }

  // RESULTATS opened on another tab, then the tab clicked.
  static void CliquerOnglet(int Page) {
    PermuterOnglet(OngletResultats, Page == 1 ? 0 : 1);
    QApplication::processEvents();
    QTabBar* barre = FicheResultats->OngletResultats->tabBar();
    QTest::mouseClick(barre, Qt::LeftButton, {}, barre->tabRect(Page).center());
    ASSERT_EQ(PageResultats(), Page);
    QApplication::processEvents();
  }
  static void CliquerClasse(uint32_t Classe) {
    TVekStringList* classes = FicheListeClasses->Liste->Liste();
    const int32_t ligne = FicheListeClasses->LigneEnregistrement(Classe);
    ASSERT_GT(ligne, 0);
    QTest::mouseClick(classes->viewport(), Qt::LeftButton, {},
                      classes->CellRect(0, classes->FixedRows() + ligne - 1).center());
    ASSERT_EQ(DescripteursListesRessources[3].Selection.Nombre, 1u);
    QApplication::processEvents();
  }
  static void Largeur(int Pixels) {
    EcranPrincipal->resize(Pixels, 700);
    QApplication::processEvents();
  }

  // The text hovering a cell shows.
  static QString Bulle(TVekStringList* L, int32_t Col, int32_t Row) {
    QToolTip::hideText();
    const QPoint p = L->CellRect(Col, Row).center();
    QHelpEvent e(QEvent::ToolTip, p, L->viewport()->mapToGlobal(p));
    QApplication::sendEvent(L->viewport(), &e);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  }

  // Each data row's name as drawn in the name column (grid column 0): one per student, no two
  // alike, and whole when Entiers; hovering each shows the whole name.
  static void VerifierNoms(TVekStringList* L, QStringList Attendus, bool Entiers) {
    QStringList vus, bulles;
    for (int32_t r = L->FixedRows(); r < L->RowCount(); ++r) {
      // Scrolled into view, as the user scrolls to read it.
      L->RendreVisible(TListCoord{0, r});
      QApplication::processEvents();
      vus << TextesDessines(L->viewport()).Dans(L->CellRect(0, r));
      bulles << Bulle(L, 0, r);
    }
    L->SetTopRow(L->FixedRows());
    ASSERT_EQ(vus.size(), Attendus.size()) << vus.join(u" / ").toStdString();
    EXPECT_EQ(QSet<QString>(vus.begin(), vus.end()).size(), vus.size()) << "drawn alike: " << vus.join(u" / ").toStdString();
    Attendus.sort();
    bulles.sort();
    EXPECT_EQ(bulles, Attendus) << bulles.join(u" / ").toStdString();
    if (Entiers) {
      vus.sort();
      EXPECT_EQ(vus, Attendus) << vus.join(u" / ").toStdString();
    }
  }

  // The title row's texts of the columns from Premiere on: two columns of different subjects
  // never read alike; hovering each shows its whole title, one of Titres.
  static void VerifierTitres(TVekStringList* L, int32_t Premiere, const QStringList& Titres) {
    QStringList vus, bulles;
    for (int32_t c = Premiere; c < L->ColCount(); ++c) {
      // Scrolled into view, as the user scrolls to read it.
      L->SetLeftCol(std::max(L->FixedCols(), c));
      QApplication::processEvents();
      const TextesDessines d(L->viewport());
      const QRect cellule = L->CellRect(c, 0);
      if (cellule.isEmpty()) continue;
      vus << d.Dans(cellule);
      bulles << Bulle(L, c, 0);
    }
    L->SetLeftCol(L->FixedCols());
    ASSERT_EQ(bulles.size(), Titres.size()) << bulles.join(u" / ").toStdString();
    for (const QString& b : bulles) EXPECT_TRUE(Titres.contains(b)) << b.toStdString();
    EXPECT_EQ(QSet<QString>(bulles.begin(), bulles.end()).size(), Titres.size()) << bulles.join(u" / ").toStdString();
    for (int i = 0; i < vus.size(); ++i) {
      for (int j = i + 1; j < vus.size(); ++j) {
        if (bulles[i] != bulles[j]) {
          EXPECT_NE(vus[i], vus[j]) << bulles[i].toStdString() << " and " << bulles[j].toStdString();
        }
      }
    }
  }

  QStringList NomsDeLaClasse() const {
    QStringList n = NomsSosies();
    n << QStringLiteral("Le Gall Yann") << QStringLiteral("Le Gall Anne");
    return n;
  }
  QStringList TitresDeLaClasse() const {
    QStringList t = TitresMatieres();
    t << QStringLiteral("Anglais") << QStringLiteral("Maths");
    return t;
  }

  std::unique_ptr<TZoneEcran> Resultats;
  std::unique_ptr<ZoneScriptee> Listes[6];
};

// RESULTATS › Classes: the names whole in a wide window; the subjects told apart; in a narrow
// one, the names still told apart and whole on hover.
TEST_F(NomsDesResultats, ClassesNomsEntiersEtDistincts) {
  ASSERT_NO_FATAL_FAILURE(CliquerOnglet(1));
  ASSERT_NO_FATAL_FAILURE(CliquerClasse(ClasseA));
  TVekStringList* l = FicheAffichageResultatGroupeClasseMoyenne->ListeEleves->Liste();
  {
    SCOPED_TRACE("large");
    VerifierNoms(l, NomsDeLaClasse(), true);
    VerifierTitres(l, l->FixedCols(), TitresDeLaClasse());
  }
  for (int largeur : {800, 640, 400}) {
    SCOPED_TRACE(largeur);
    Largeur(largeur);
    VerifierNoms(l, NomsDeLaClasse(), false);
  }
}

// RESULTATS › Ecartis: three fixed average columns leave the names less room.
TEST_F(NomsDesResultats, EcartisNomsEntiersEtDistincts) {
  ASSERT_NO_FATAL_FAILURE(CliquerOnglet(3));
  ASSERT_NO_FATAL_FAILURE(CliquerClasse(ClasseA));
  ASSERT_TRUE(PanneauEcartisOuvert);
  TVekStringList* l = FicheAffichageResultatGroupeClasseMoyenne->ListeEleves->Liste();
  {
    SCOPED_TRACE("large");
    VerifierNoms(l, NomsDeLaClasse(), true);
    VerifierTitres(l, l->FixedCols(), TitresDeLaClasse());
  }
  // At 500 and 400 pixels the longest names are lowered, then cut in their middle.
  for (int largeur : {800, 640, 500, 400}) {
    SCOPED_TRACE(largeur);
    Largeur(largeur);
    VerifierNoms(l, NomsDeLaClasse(), false);
    VerifierTitres(l, l->FixedCols(), TitresDeLaClasse());
  }
}

// RESULTATS › Simulations: the report-card column, then the services.
TEST_F(NomsDesResultats, SimulationsNomsEntiersEtDistincts) {
  ASSERT_NO_FATAL_FAILURE(CliquerOnglet(2));
  ASSERT_NO_FATAL_FAILURE(CliquerClasse(ClasseA));
  ASSERT_NE(FicheAffichageResultatSimulationVisualisation, nullptr);
  TVekStringList* l = FicheAffichageResultatSimulationVisualisation->ListeEleves->Liste();
  VerifierNoms(l, NomsDeLaClasse(), true);
  VerifierTitres(l, l->FixedCols(), TitresDeLaClasse());
  Largeur(400);
  VerifierNoms(l, NomsDeLaClasse(), false);
}

// RESULTATS › Professeurs with two teachers whose name and first name part after 20 characters.
TEST_F(NomsDesResultats, ProfesseursNomsEntiersEtDistincts) {
  ASSERT_NO_FATAL_FAILURE(CliquerOnglet(0));
  for (uint32_t p : {ProfLangues, ProfSciences}) AjouterElement(p, DescripteursListesRessources[2].Selection);
  ListeRessourceCourante = 2;
  RafraichirAffichage(false, 1);
  QApplication::processEvents();
  ASSERT_NE(FicheAffichageResultatProfesseurMoyenne, nullptr);
  TVekStringList* l = FicheAffichageResultatProfesseurMoyenne->ListeEleves->Liste();
  const QStringList noms = {QStringLiteral("LEFEBVRE-DUMONT Marie-Christine"), QStringLiteral("LEFEBVRE-DUMONT Marie-Charlotte")};
  VerifierNoms(l, noms, true);
  Largeur(400);
  VerifierNoms(l, noms, false);
}

// The evolution curves: a cousin's own curves name him whole, in the title and the legend; the
// curves of a service with both cousins tell them apart in the legend, whole on hover.
TEST_F(NomsDesResultats, CourbesDesCousins) {
  const QStringList noms = NomsSosies();
  InitialiserEnsemble(SelectionOrdonneeEleves);
  for (int i : {0, 1}) {
    SCOPED_TRACE(noms[i].toStdString());
    ViderEnsemble(SelectionOrdonneeEleves);
    AjouterElementEnFin(Sosies[static_cast<std::size_t>(i)], SelectionOrdonneeEleves);
    QString titre, legende;
    QTimer::singleShot(0, [&titre, &legende] {
      if (FicheGrapheCourbe == nullptr) return;
      titre = FicheGrapheCourbe->windowTitle();
      legende = Bulle(FicheGrapheCourbe->ListeLegende, 1, 0);
      FicheGrapheCourbe->reject();
    });
    AfficherCourbesEleve(Sosies[static_cast<std::size_t>(i)], ServicesMatieres[0], 0x0000FF00);
    EXPECT_EQ(titre, QString::fromUtf8("Evolution de l'élève ") + noms[i] + QStringLiteral(" en Langue vivante 1"));
    EXPECT_EQ(legende, noms[i]);
  }
  LibererEnsemble(SelectionOrdonneeEleves);

  TypeInfosRessource classe;
  classe.Nom = QStringLiteral("2nde A");
  TypeInfosMatiere matiere;
  matiere.Texte = TitresMatieres()[0];
  TypeGrapheService service;
  service.ServiceRacine = ServicesMatieres[0];
  service.Eleves = {{noms[0], 0x0000FFFF, Sosies[0], NoteSansResultat}, {noms[1], 0x0000FF00, Sosies[1], NoteSansResultat}};
  ListeRessourceCourante = 3;
  AjouterElement(ClasseA, DescripteursListesRessources[3].Selection);
  // The window made first, as the double click makes it: it starts with no curve.
  TFicheGrapheCourbe fiche;
  {
    ContexteGrilleNotes ecran;
    ContexteGrille = &ecran;
    CalculerCourbesService({&classe, &matiere, &service, nullptr});
    ContexteGrille = nullptr;
  }
  ASSERT_EQ(TableCourbes.size(), 3u);
  fiche.Preparer(QStringLiteral("titre"));
  fiche.resize(793, 576);
  fiche.show();
  QApplication::processEvents();
  TVekStringList* l = fiche.ListeLegende;
  ASSERT_EQ(l->ColCount(), 3);
  const TextesDessines dessin(l->viewport());
  const QString a = dessin.Dans(l->CellRect(1, 0)), b = dessin.Dans(l->CellRect(2, 0));
  EXPECT_FALSE(a.isEmpty());
  EXPECT_NE(a, b);
  EXPECT_EQ(Bulle(l, 1, 0), noms[0]);
  EXPECT_EQ(Bulle(l, 2, 0), noms[1]);
  ViderCourbes();
}

}  // namespace
