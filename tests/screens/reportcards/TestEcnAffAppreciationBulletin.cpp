#include "EcoleListeServices.h"
#include "TailleEcran.h"

#include "EcnAffAppreciationBulletin.h"
#include "EcnAffBulletinClient.h"
#include "EcnAffPeriode.h"
#include "EcnBulletin.h"
#include "EcnInactivite.h"
#include "EcnLstClasse.h"
#include "EcnLstService.h"
#include "EcnModeConsult.h"
#include "EcnOnglets.h"
#include "EcnVerificationBulletin.h"
#include "EcnVide.h"
#include "KalAffAppreciationBulletin.h"
#include "KalAffBulletinClient.h"
#include "KalAnnexes.h"
#include "KalAppreciation.h"
#include "KalBulletin.h"
#include "KalColon.h"
#include "KalDevoir.h"
#include "KalVerificationBulletin.h"
#include "KalNoteDEleve.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "Saisies.h"

#include <QDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Martin logged in, the tab "Saisie des appréciations" one student at a time; class 2nde A with
// Yann and Nolwenn, the template showing rubrics A and B.
class VueParEleve : public EcoleListeServices {
 protected:
  const GardeTailleEcran taille;  // put back once the test has ended
  std::unique_ptr<TZoneEcran> Bulletins;
  uint32_t Nolwenn = 0;

  void SetUp() override {
    EcoleListeServices::SetUp();
    ConstruireCatalogueColonnes();
    ChoisirPremierTrimestre();
    Nolwenn = Eleve(103, "Nolwenn", ClasseA);
    for (uint32_t e : {Yann, Nolwenn}) Membre(120 + e, ClasseA, e);
    Membre(130, ClasseB, Maiwenn);
    PremierEnregistrement(TableClasses, 0);
    while (StatutTable > 0) {
      TableClasses->Visible = TableClasses->Extraite = 1;
      ModifierEnregistrement(TableClasses);
      EnregistrementSuivant(TableClasses, 0);
    }
    if (NombreBulletins() == 0) AjouterBulletinsParDefaut();
    AllerAEnregistrement(TableBulletins, 1);
    TableBulletins->NombreRubriquesProfesseurs = 3;
    for (int k = 0; k < 3; ++k) {
      TypeRubriqueBulletin& rb = TableBulletins->RubriquesProfesseurs[k];
      rb.Libelle.Affecter(QString::fromLatin1(k == 0 ? "Travail" : k == 1 ? "Attitude" : "Conseils"));
      rb.Affichee = k < 2 ? 1 : 0;
    }
    ModifierEnregistrement(TableBulletins);
    Bulletins = InitialiserZoneBulletins();
    for (uint8_t k = 1; k <= 5; ++k) {
      DescripteurListeRessource d;
      InitialiserEnsemble(d.Selection);
      DescripteursListesRessources[k] = d;
    }
    DescripteursOnglets[OngletBulletins].DernierSousOnglet = 0;
    OngletCourant = 0;
    ListeRessourceCourante = 0;
    DroitsConsultation.Bulletins = 1;
    LargeurClient = 1000;
    HauteurUtile = 700;
    ClasseLargeurEcran = 4;
    ClasseHauteurEcran = 4;
    FichierKAL.FixerCharge(true);
    FixerMarquageBase([] {});
    AssistantSaisieActif = false;
    ProfesseurCourant = Martin;
    ModeAffichageAppreciations = 1;
  }

  void TearDown() override {
    PermuterOnglet(0, 0);
    FichierKAL.FixerCharge(false);
    LibererFichesDifferees();
    for (DescripteurListeRessource& d : DescripteursListesRessources) {
      LibererEnsemble(d.Selection);
      d = DescripteurListeRessource{};
    }
    DescripteursOnglets[OngletBulletins] = DescripteurOnglet{};
    ProfesseurCourant = 0;
    AssistantSaisieActif = false;
    ModeAffichageAppreciations = 1;
    ServiceCourantSelection = 0;
    FixerMarquageBase(nullptr);
    Bulletins.reset();
    DetruireTableTri(TableTriClasses);
    OublierCalendrier();
    DetruireCatalogueColonnes();
    EcoleListeServices::TearDown();
  }

  static void Notation(uint32_t Classe, uint8_t Type) {
    AllerAEnregistrement(TableClasses, Classe);
    TableClasses->TypeNotation = Type;
    ModifierEnregistrement(TableClasses);
  }

  // The area on tab 3, switched to "Graphiques", shown as a window of its own.
  void Ouvrir(std::initializer_list<uint32_t> Classes = {}) {
    for (uint32_t c : Classes) AjouterElement(c, DescripteursListesRessources[3].Selection);
    PermuterOnglet(OngletBulletins, 3);
    ASSERT_NE(FicheBulletins, nullptr);
    ASSERT_TRUE(ModeAffichageAppreciations == 2 || BulletinClientAffiche);
    QTabWidget* o = FicheBulletins->OngletBulletins;
    o->setParent(nullptr);
    o->resize(1000, 730);
    o->show();
    FicheBulletins->BtnAffEleve->OnClick(FicheBulletins->BtnAffEleve);
    ASSERT_TRUE(SaisieAppreciationsAffichee);
    ASSERT_NE(FicheAppreciationBulletin, nullptr);
    QCoreApplication::processEvents();
  }

  static TFicheAppreciationBulletin* F() { return FicheAppreciationBulletin; }

  static std::vector<QString> Textes(QComboBox* c) {
    std::vector<QString> t;
    for (int i = 0; i < c->count(); ++i) t.push_back(c->itemText(i));
    return t;
  }

  static void ChoisirService(const QString& Texte) {
    const int i = F()->ComboService->findText(Texte);
    ASSERT_GE(i, 0) << Texte.toStdString();
    F()->ComboService->setCurrentIndex(i);
    F()->ComboServiceChange();
  }

  static void ChoisirClasse(const QString& Texte) {
    const int i = F()->ComboClasse->findText(Texte);
    ASSERT_GE(i, 0) << Texte.toStdString();
    F()->ComboClasse->setCurrentIndex(i);
    F()->ComboClasseChange();
  }

  // Double-clicks comment cell (column, row) and types Texte; the text the editor opened with.
  static QString Taper(int32_t Colonne, int32_t Ligne, const QString& Texte) {
    TVekStringList* L = F()->ListeAppreciation;
    const QRect r = L->CellRect(Colonne, Ligne);
    QString ouvert = QStringLiteral("<pas d'éditeur>");
    QTimer::singleShot(0, qApp, [&ouvert, Texte] {
      if (!TexteEnCours) return;
      ouvert = TexteEnCours->toPlainText();
      TexteEnCours->setPlainText(Texte);
      TexteEnCours->moveCursor(QTextCursor::End);
      QTest::keyClick(TexteEnCours, Qt::Key_Return);
    });
    const QPoint p(r.left() + 5, r.top() + 5);
    QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(L->viewport(), Qt::LeftButton, {}, p);
    QCoreApplication::processEvents();
    return ouvert;
  }

  static QString Commentaire(uint32_t Service, uint32_t Eleve, uint32_t Rubrique, uint32_t Periode) {
    AllerAEnregistrement(TableEleves, Eleve);
    AllerAEnregistrement(TableServices, Service);
    return ChercherAppreciationDuService(Rubrique, Periode) ? TableAppreciations->Texte.EnQString() : QStringLiteral("<aucune>");
  }
};

// "Graphiques" switches to this view and the list button back; the combo boxes as written.
TEST_F(VueParEleve, GraphiquesBasculeEtRemplitLesChoix) {
  Ouvrir({ClasseA});
  EXPECT_FALSE(BulletinClientAffiche);
  EXPECT_EQ(ModeAffichageAppreciations, 2);
  EXPECT_EQ(FicheBulletins->PanelBoutonsBulletin->parentWidget(), F()->PanelAppreciationBulletin);
  // The visible extracted classes in name order; the selected class chosen.
  EXPECT_EQ(Textes(F()->ComboClasse),
            (std::vector<QString>{QStringLiteral("1ere C"), QStringLiteral("2nde A"), QStringLiteral("2nde B")}));
  EXPECT_EQ(F()->ComboClasse->currentText(), QStringLiteral("2nde A"));
  // The class list's sort table rebuilt in that order: the class and its number of students.
  std::vector<std::pair<uint32_t, int32_t>> tri;
  for (PremierEnregistrement(TableTriClasses, 1); StatutTable > 0; EnregistrementSuivant(TableTriClasses, 1))
    tri.emplace_back(uint32_t{TableTriClasses->NumeroLigne}, int32_t{TableTriClasses->ValeurLigne});
  EXPECT_EQ(tri, (std::vector<std::pair<uint32_t, int32_t>>{{ClasseC, 0}, {ClasseA, 2}, {ClasseB, 1}}));
  const std::vector<QString> services = Textes(F()->ComboService);
  for (const char* t : {"Anglais  2nde A", "Oral", "Ecrit", "Allemand  2nde A", "Allemand  Latin"})
    EXPECT_NE(std::find(services.begin(), services.end(), QString::fromUtf8(t)), services.end()) << t;
  EXPECT_EQ(Textes(F()->ComboEleve), (std::vector<QString>{QStringLiteral("Yann Le Gall"), QStringLiteral("Nolwenn Le Gall")}));
  EXPECT_EQ(F()->LabelNomEleve->text(), QStringLiteral("Le Gall Yann"));
  EXPECT_EQ(F()->LabelNomClasse->text(), QStringLiteral("2nde A"));
  ASSERT_EQ(DescripteursListesRessources[5].Selection.Nombre, 1u);
  EXPECT_EQ(DescripteursListesRessources[5].Selection[1], Yann);
  // Trimesters: three grids and three turned labels.
  EXPECT_EQ(F()->NombrePeriodes, 3);
  EXPECT_EQ(F()->RotatedLabelPeriode[2]->Caption(), QStringLiteral("Trimestre3"));
  EXPECT_TRUE(F()->ListeNotes[2]->isVisible());
  ASSERT_NE(TablePointsProgression, nullptr);
  // A class without services: nothing to choose, an empty model.
  ChoisirClasse(QStringLiteral("1ere C"));
  EXPECT_EQ(F()->ComboService->count(), 0);
  EXPECT_EQ(F()->ComboEleve->count(), 0);
  EXPECT_EQ(F()->EleveAffiche, 0u);
  EXPECT_EQ(NombreEnregistrements(TablePointsProgression), 0u);
  EXPECT_EQ(F()->GrapheCourbe->NombreColonnes(), 0);
  ASSERT_EQ(DescripteursListesRessources[3].Selection.Nombre, 1u);
  EXPECT_EQ(DescripteursListesRessources[3].Selection[1], ClasseC);

  FicheBulletins->BtnAffListe->OnClick(FicheBulletins->BtnAffListe);
  EXPECT_FALSE(SaisieAppreciationsAffichee);
  EXPECT_TRUE(BulletinClientAffiche);
  EXPECT_EQ(TablePointsProgression, nullptr);
  EXPECT_EQ(FicheBulletins->PanelBoutonsBulletin->parentWidget(), FicheBulletinClient->PanelBulletinClient->parentWidget());
}

// "Suivant >" on the last student goes to the first, "< Précédent" on the first to the last.
TEST_F(VueParEleve, LesBoutonsFontLeTour) {
  Ouvrir({ClasseA});
  ChoisirService(QStringLiteral("Anglais  2nde A"));
  struct Pas {
    bool Suivant;
    const char* Eleve;
  };
  const Pas pas[] = {{true, "Nolwenn Le Gall"}, {true, "Yann Le Gall"}, {false, "Nolwenn Le Gall"}, {false, "Yann Le Gall"}};
  for (const Pas& p : pas) {
    (p.Suivant ? F()->BtnSuivant : F()->BtnPrecedent)->OnClick(nullptr);
    EXPECT_EQ(F()->ComboEleve->currentText(), QString::fromUtf8(p.Eleve));
    ASSERT_EQ(DescripteursListesRessources[5].Selection.Nombre, 1u);
    EXPECT_EQ(F()->EleveAffiche, DescripteursListesRessources[5].Selection[1]);
  }
}

// Width of the title panel -> the step buttons' captions and width.
TEST_F(VueParEleve, BoutonsCourtsQuandLeTitreEstEtroit) {
  Ouvrir({ClasseA});
  struct Cas {
    int Largeur;
    const char* Precedent;
    const char* Suivant;
    int Bouton;
  };
  // With the container's buttons beside the title, 950 leaves exactly 200 pixels right of 5w + 5.
  const Cas cas[] = {{1400, "< Précédent", "Suivant >", 75}, {1000, "< Précédent", "Suivant >", 75},
                     {951, "< Précédent", "Suivant >", 75}, {950, "<", ">", 25}, {800, "<", ">", 25}};
  ASSERT_EQ(FicheBulletins->PanelBoutonsBulletin->parentWidget(), F()->PanelAppreciationBulletin);
  ASSERT_EQ(FicheBulletins->PanelBoutonsBulletin->width(), 52);
  for (const Cas& c : cas) {
    F()->PanelTitre->resize(c.Largeur, 25);
    F()->PanelTitrePreResize();
    EXPECT_EQ(F()->BtnPrecedent->Caption(), QString::fromUtf8(c.Precedent)) << c.Largeur;
    EXPECT_EQ(F()->BtnSuivant->Caption(), QString::fromUtf8(c.Suivant)) << c.Largeur;
    EXPECT_EQ(F()->BtnSuivant->width(), c.Bouton);
    const int w = (c.Largeur - FicheBulletins->PanelBoutonsBulletin->width()) / 6;
    EXPECT_EQ(F()->BtnPrecedent->x(), 5 * w + 10);
    EXPECT_EQ(F()->LabelService->x(), w + 10);
  }
}

// The main layout: notes 3/5 of the width and 4/7 of the height under the title.
TEST_F(VueParEleve, Disposition) {
  Ouvrir({ClasseA});
  TVekPanel* p = F()->PanelAppreciationBulletin;
  p->resize(1000, 725);
  F()->PanelAppreciationBulletinPreResize();
  const int H = 700;
  EXPECT_EQ(F()->PanelListeNotes->geometry(), QRect(0, 25, 600, H / 7 * 4));
  EXPECT_EQ(F()->PanelGraphe->geometry(), QRect(600, 25, 400, H / 7 * 4));
  EXPECT_EQ(F()->PanelInfosEleve->geometry(), QRect(0, 25 + H / 7 * 4, 110 + 50 + 35 + 8, H / 7 * 3));
  EXPECT_EQ(F()->PanelAppreciation->geometry(), QRect(203, 25 + H / 7 * 4, 797, H / 7 * 3));
  // The comment grid: a 14-pixel title row, the periods sharing the rest; the turned labels at
  // the left, 12 pixels below their row's top.
  TVekStringList* L = F()->ListeAppreciation;
  const int ha = F()->PanelAppreciation->height();
  EXPECT_EQ(F()->PanelRotatedLabel->geometry(), QRect(0, 14, 16, ha - 14));
  EXPECT_EQ(L->geometry(), QRect(16, 0, 797 - 16, ha));
  EXPECT_EQ(L->RowHeights(0), 14);
  EXPECT_EQ(L->RowHeights(1), L->RowHeights(3));
  EXPECT_NEAR(3 * L->RowHeights(1) + 14, L->viewport()->height(), 6);
  EXPECT_EQ(L->ColWidths(0), L->ColWidths(1));
  for (int r = 1; r <= 3; ++r)
    EXPECT_EQ(F()->RotatedLabelPeriode[static_cast<std::size_t>(r - 1)]->y(), L->CellRect(0, r).top() - 14 + 12) << r;
  // The identity: compact below height class 4, where the name panel also carries the first name.
  for (int32_t classe : {4, 3}) {
    ClasseHauteurEcran = classe;
    F()->PanelInfosElevePreResize();
    const int h = classe == 4 ? 18 : 15;
    EXPECT_EQ(F()->ListeInfos->height(), (h + 1) * 5 + 4) << classe;
    EXPECT_EQ(F()->LabelNom->text(), classe == 4 ? QStringLiteral("Nom") : QString::fromUtf8("Elève"));
    const QString prenom = F()->PanelPrenom->Caption();
    EXPECT_FALSE(prenom.isEmpty());
    EXPECT_EQ(F()->PanelNom->Caption(), classe == 4 ? QStringLiteral("Le Gall") : prenom + QStringLiteral(" Le Gall"));
    EXPECT_EQ(F()->PanelPrenom->isHidden(), classe != 4);
  }
  ClasseHauteurEcran = 4;
}

// With semesters: two grids, "Semestre1" first; row 2 is period 5, grey and refused when
// closed; a sub-service's comment goes to its parent; the continuous row is period 6.
TEST_F(VueParEleve, SemestresEtContinu) {
  Notation(ClasseA, 2);
  Ouvrir({ClasseA});
  ChoisirService(QStringLiteral("Oral"));
  EXPECT_EQ(F()->NombrePeriodes, 2);
  EXPECT_TRUE(F()->ListeNotes[1]->isVisible());
  EXPECT_FALSE(F()->ListeNotes[2]->isVisible());
  EXPECT_EQ(NomPeriodeGrille(1), QStringLiteral("Semestre1"));
  EXPECT_EQ(NomPeriodeGrille(2), QStringLiteral("Semestre2"));
  EXPECT_EQ(F()->RotatedLabelPeriode[0]->Caption(), QStringLiteral("Semestre1"));
  EXPECT_EQ(F()->ListeAppreciation->RowCount(), 3);
  const uint32_t eleve = F()->EleveAffiche;
  Taper(0, 2, QStringLiteral("Bon oral."));
  EXPECT_EQ(Commentaire(AnglaisA, eleve, 1, 5), QStringLiteral("Bon oral."));
  EXPECT_EQ(Commentaire(SousOral, eleve, 1, 5), QStringLiteral("<aucune>"));
  // Shown at once, in the second row.
  EXPECT_EQ(F()->LignesCase(0, 2), QStringList{QStringLiteral("Bon oral.")});
  InverserCloturePeriode(5);
  Interaction.Messages.clear();
  EXPECT_EQ(Taper(1, 2, QStringLiteral("Refusé")), QStringLiteral("<pas d'éditeur>"));
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("Saisie impossible: la période est clôturée."));
  EXPECT_EQ(Commentaire(AnglaisA, eleve, 2, 5), QStringLiteral("<aucune>"));
  const QImage image = F()->ListeAppreciation->grab().toImage();
  const QRect r = F()->ListeAppreciation->CellRect(1, 2);
  EXPECT_EQ(image.pixelColor(r.center()), QColor(0xE2, 0xE2, 0xE2));
  InverserCloturePeriode(5);

  Notation(ClasseA, 3);
  ChoisirClasse(QStringLiteral("2nde A"));
  ChoisirService(QStringLiteral("Anglais  2nde A"));
  EXPECT_EQ(F()->ListeAppreciation->RowCount(), 2);
  Taper(0, 1, QStringLiteral("Continu."));
  EXPECT_EQ(Commentaire(AnglaisA, F()->EleveAffiche, 1, 6), QStringLiteral("Continu."));
}

// The cell shows the whole text, the editor opens with the first LongueurMaxAppreciation
// characters; a sub-service's teacher is refused on the parent's comments.
TEST_F(VueParEleve, TexteEntierEtEditeurCoupe) {
  Ouvrir({ClasseA});
  ChoisirService(QStringLiteral("Anglais  2nde A"));
  QString long_;
  while (long_.size() < 250) long_ += QStringLiteral("Travail régulier. ");
  long_ = long_.left(250);
  ASSERT_TRUE(AjouterAppreciation(F()->EleveAffiche, AnglaisA, 1, 1, long_));
  F()->ComboEleveChange();
  const QStringList lignes = F()->LignesCase(0, 1);
  EXPECT_EQ(lignes.join(QLatin1Char(' ')), long_.trimmed());
  // Each line in its 18-pixel band, the last one too, whatever the font.
  {
    TVekStringList* L = F()->ListeAppreciation;
    L->SetRowHeights(1, 18 * static_cast<int32_t>(lignes.size()) + 40);
    const QImage image = L->grab().toImage();
    const QRect r = L->CellRect(0, 1);
    auto encre = [&](int Haut) {
      for (int y = Haut; y < Haut + 18; ++y)
        for (int x = r.left() + 5; x < r.right(); ++x)
          if (image.pixelColor(x, y).lightness() < 100) return true;
      return false;
    };
    ASSERT_GE(lignes.size(), 2);
    for (int i = 0; i < lignes.size(); ++i) EXPECT_TRUE(encre(r.top() + 18 * i)) << i;
    EXPECT_FALSE(encre(r.top() + 18 * static_cast<int>(lignes.size())));
  }
  F()->PanelAppreciationPreResize();
  EXPECT_EQ(Taper(0, 1, QStringLiteral("Court.")), long_.left(210));
  EXPECT_EQ(Commentaire(AnglaisA, F()->EleveAffiche, 1, 1), QStringLiteral("Court."));

  // Martin teaches the geometry part of Durand's maths in 2nde B.
  ChoisirClasse(QStringLiteral("2nde B"));
  ChoisirService(QStringLiteral("Geometrie"));
  ASSERT_EQ(ServiceCourantSelection, SousGeometrie);
  ASSERT_NE(F()->EleveAffiche, 0u);
  EXPECT_EQ(Taper(0, 1, QStringLiteral("Non.")), QStringLiteral("<pas d'éditeur>"));
  EXPECT_EQ(Commentaire(MathsB, Maiwenn, 1, 1), QStringLiteral("<aucune>"));
  TVekStringList* L = F()->ListeAppreciation;
  QTest::mouseMove(L->viewport(), L->CellRect(0, 1).center());
  EXPECT_EQ(L->viewport()->cursor().shape(), Qt::ForbiddenCursor);
}

// A comment typed is there after the area is left and shown again, in the same view.
TEST_F(VueParEleve, RetrouveApresReouverture) {
  Ouvrir({ClasseA});
  ChoisirService(QStringLiteral("Anglais  2nde A"));
  F()->BtnSuivantClick();
  ASSERT_EQ(F()->EleveAffiche, Nolwenn);
  Taper(1, 3, QStringLiteral("Attentive."));
  PermuterOnglet(0, 0);
  EXPECT_FALSE(SaisieAppreciationsAffichee);
  LibererFichesDifferees();
  ViderEnsemble(DescripteursListesRessources[5].Selection);
  AjouterElement(Nolwenn, DescripteursListesRessources[5].Selection);
  Ouvrir({});
  // The service chosen last and the selected student come back.
  EXPECT_EQ(F()->ComboService->currentText(), QStringLiteral("Anglais  2nde A"));
  EXPECT_EQ(F()->ComboEleve->currentText(), QStringLiteral("Nolwenn Le Gall"));
  EXPECT_EQ(F()->LignesCase(1, 3), QStringList{QStringLiteral("Attentive.")});
  EXPECT_EQ(Commentaire(AnglaisA, Nolwenn, 2, 3), QStringLiteral("Attentive."));
}

// Grades of one period in a grid of several columns; a missing grade; the curve's separators;
// the last grid's scrolling; a single assignment column.
TEST_F(VueParEleve, GrillesDeNotesEtCourbe) {
  // Trimester 1: three assignments, Yann graded in the first two; trimester 2: one.
  Devoir(AnglaisA, 1, {Yann, Nolwenn}, 45550);
  Devoir(AnglaisA, 1, {Yann}, 45560);
  Devoir(AnglaisA, 1, {Nolwenn}, 45570);
  Devoir(AnglaisA, 2, {Yann}, 45650);
  for (uint32_t d = 1; d <= NombreDevoirs(); ++d) CalculerStatistiquesDevoirNumero(d);
  DescripteursOnglets[OngletBulletins].Couleur = 0xFFC080;
  AjouterElement(Yann, DescripteursListesRessources[5].Selection);
  Ouvrir({ClasseA});
  ChoisirService(QStringLiteral("Anglais  2nde A"));
  ASSERT_EQ(F()->EleveAffiche, Yann);
  EXPECT_EQ(F()->NombreColonnesDevoirs(), 3);
  EXPECT_EQ(F()->ListeNotes[0]->FixedCols(), 3);
  // Grid 2: one assignment, then blank columns.
  struct Cas {
    int32_t Grille, Colonne;
    bool Existe;
    ValeurNote Eleve;
  };
  const Cas cas[] = {{1, 4, true, 2560}, {1, 5, true, 2560}, {1, 6, true, NoteSansResultat},
                     {2, 4, true, 2560}, {2, 5, false, 0},   {3, 4, false, 0}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.Grille) + "/" + std::to_string(c.Colonne));
    ASSERT_EQ(AllerPointColonne(c.Grille, c.Colonne), c.Existe);
    if (!c.Existe) continue;
    const ValeurNote v = TablePointsProgression->ValeurEleve;
    EXPECT_EQ(v, c.Eleve);
  }
  uint32_t notes = 0, moyennes = 0;
  CompterDevoirsPeriode(1, notes, moyennes);
  EXPECT_EQ(notes, 2u);
  // The curve: four columns titled day and month; Yann has no point at the third.
  EXPECT_EQ(F()->GrapheCourbe->NombreColonnes(), 4);
  const QChar sep = QLocale().dateFormat(QLocale::ShortFormat).contains(QLatin1Char('.')) ? QLatin1Char('.') : QLatin1Char('/');
  EXPECT_EQ(F()->GrapheCourbe->SurTitreColSup(nullptr, 0, 0), QStringLiteral("15") + sep + QStringLiteral("09"));
  EXPECT_EQ(F()->GrapheCourbe->SurValeurCourbe(nullptr, 1, 2), static_cast<uint16_t>(NoteSansResultat));
  EXPECT_EQ(F()->GrapheCourbe->SurCouleurCourbe(nullptr, 1), TCouleur{0x00FFFF});
  EXPECT_EQ(F()->GrapheCourbe->SurTitreLigne(nullptr, 0), QStringLiteral("20"));
  // The separator after the third (last of trimester 1) and after the fourth are red.
  std::vector<TCouleur> couleurs;
  for (int n = 0; n <= 4; ++n) couleurs.push_back(CouleurColonneCourbe(n));
  EXPECT_EQ(couleurs, (std::vector<TCouleur>{0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0x0000FF, 0x0000FF}));

  // Assignment cells are grey in a closed period's grid, white otherwise.
  InverserCloturePeriode(1);
  for (int g = 0; g < 2; ++g) {
    TVekStringList* L = F()->ListeNotes[static_cast<std::size_t>(g)];
    const QImage image = L->grab().toImage();
    const QRect r = L->CellRect(L->FixedCols(), 3);
    EXPECT_EQ(image.pixelColor(r.left() + 2, r.top() + 2), g == 0 ? QColor(0xE2, 0xE2, 0xE2) : QColor(Qt::white)) << g;
  }
  InverserCloturePeriode(1);
  // The last grid carries the scroll bar; scrolling it scrolls the others.
  F()->PanelListeNotes->resize(300, 300);
  F()->PanelListeNotesPreResize();
  EXPECT_EQ(F()->ListeNotes[2]->ScrollBars(), ssHorizontal);
  EXPECT_EQ(F()->ListeNotes[0]->ScrollBars(), ssNone);
  EXPECT_EQ(F()->ListeNotes[0]->height(), (300 - LargeurDefilement) / 3);
  EXPECT_EQ(F()->ListeNotes[0]->RowHeights(0), (300 - LargeurDefilement) / 3 / 5 - 1);
  F()->ListeNotes[2]->SetLeftCol(4);
  EXPECT_EQ(F()->ListeNotes[0]->LeftCol(), 4);
  EXPECT_EQ(F()->ListeNotes[1]->LeftCol(), 4);

  if (qEnvironmentVariableIsSet("ESKOLAN_CAPTURE")) {
    AjouterAppreciation(Yann, AnglaisA, 1, 1, QStringLiteral("Bon trimestre, un travail régulier et sérieux. Continuez ainsi."));
    AjouterAppreciation(Yann, AnglaisA, 2, 2, QStringLiteral("Des progrès à l'oral."));
    F()->ComboEleveChange();
    F()->PanelListeNotesPreResize();
    F()->PanelAppreciationBulletin->resize(1000, 700);
    F()->PanelAppreciationBulletinPreResize();
    F()->PanelAppreciationBulletin->grab().save(qEnvironmentVariable("ESKOLAN_CAPTURE"));
  }
}

// Every assignment in one period: one red separator; one assignment column keeps 2 fixed columns.
TEST_F(VueParEleve, UneSeulePeriodeEtUnSeulDevoir) {
  Notation(ClasseA, 3);
  Devoir(AnglaisA, 6, {Yann}, 45550);
  Ouvrir({ClasseA});
  ChoisirService(QStringLiteral("Anglais  2nde A"));
  EXPECT_EQ(F()->NombreColonnesDevoirs(), 1);
  EXPECT_EQ(F()->ListeNotes[0]->FixedCols(), 2);
  EXPECT_EQ(NomPeriodeGrille(1), QStringLiteral("Continue"));
  EXPECT_EQ(CouleurColonneCourbe(0), TCouleur{0xC0C0C0});
  EXPECT_EQ(CouleurColonneCourbe(1), TCouleur{0x0000FF});
  // Without any assignment the curve has no column and its message.
  Devoir(AnglaisA, 6, {}, 45560);
  F()->ComboEleveChange();
  EXPECT_EQ(F()->GrapheCourbe->NombreColonnes(), 2);
  EXPECT_EQ(F()->GrapheCourbe->SurMessageGrapheVide(nullptr), QStringLiteral("Pas de note"));
}

// The verification tab stays hidden; its page shows the view, which stays once made.
TEST_F(VueParEleve, LaVerificationSAfficheSurSaPage) {
  ProfesseurCourant = 0;
  PermuterOnglet(OngletBulletins, 0);
  ASSERT_NE(FicheBulletins, nullptr);
  EXPECT_FALSE(FicheBulletins->OngletBulletins->isTabVisible(4));
  FicheBulletins->OngletBulletinsChange(4);
  ASSERT_TRUE(VerificationAffichee);
  TFicheVerificationBulletin* v = FicheVerificationBulletin;
  EXPECT_EQ(v->PanelVerificationBulletin->parentWidget(), FicheBulletins->Panneaux[4]);
  PermuterOnglet(0, 0);
  LibererFichesDifferees();
  PermuterOnglet(OngletBulletins, 0);
  FicheBulletins->OngletBulletinsChange(4);
  EXPECT_EQ(FicheVerificationBulletin, v);
  EXPECT_EQ(v->PanelVerificationBulletin->parentWidget(), FicheBulletins->Panneaux[4]);
  PermuterOnglet(0, 0);
  delete FicheVerificationBulletin;
  FicheVerificationBulletin = nullptr;
  VerificationAffichee = false;
  MasquerSelecteurPeriode();
  DetruireTableVerification();
}

}  // namespace
