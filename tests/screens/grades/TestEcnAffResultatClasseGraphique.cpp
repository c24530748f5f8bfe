/*
 * Checks the graphs of class and student averages, from the rules on which of four kinds may be
 * shown to the docked view, the subject options and the curves dialog. Plain rules are run through
 * tables of cases; the rest opens real widgets over a small graded school. Shown kinds,
 * selections, subjects and curves live in globals, so view tests write their choice first, then
 * open or refresh the view, and TearDown resets what they share. Subject choices are stored in
 * links of the class level, which feed both the histogram and the averages table. Dialogs opened
 * by a click are handled from a timer queued beforehand.
 */
#include "EcoleProfesseurs.h"

#include "EcnAffResultatClasseGraphique.h"
#include "EcnAffResultatGroupeClasse.h"
#include "EcnAffResultatGroupeClasseMoyenne.h"
#include "EcnGrapheCourbe.h"
#include "EcnInactivite.h"
#include "KalAffNote.h"
#include "KalPeriode.h"
#include "EcnLstClasse.h"
#include "EcnLstEleveSelection.h"
#include "EcnOptionGraphe.h"
#include "KalAffResultat.h"
#include "KalFichier.h"
#include "KalTables.h"
#include "KalRelationNiveauMetaMatiere.h"
#include "EcnOnglets.h"
#include "KalAffResultatClasseGraphique.h"
#include "KalAffResultatClasseMoyenne.h"
#include "KalAffService.h"
#include "KalEleve.h"
#include "KalProfesseur.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Kind g sets bit g and bit 0 stays clear: Bits({1, 2, 3}) is 2 + 4 + 8 = 14.
uint8_t Bits(std::initializer_list<uint8_t> Genres) {
  uint8_t b = 0;
  for (uint8_t g : Genres) b = static_cast<uint8_t>(b | (1u << g));
  return b;
}

// Slots and count are reset together, then the kinds are appended in the order given, which
// becomes the display order. Montrer({}) leaves nothing shown.
void Montrer(std::initializer_list<uint8_t> Genres) {
  GraphesAffiches = {0, 0, 0, 0};
  NombreGraphesAffiches = 0;
  for (uint8_t g : Genres) AjouterGraphe(g);
}

// Slots past the count are not part of the result.
std::vector<uint8_t> Affiches() { return {GraphesAffiches.begin(), GraphesAffiches.begin() + NombreGraphesAffiches}; }

// User x selection x notation: the kinds enabled and what stays shown.
TEST(AjusterBoutonsGraphes, Table) {
  struct Cas {
    const char* Nom;
    ContexteBoutonsGraphes Contexte;
    std::vector<uint8_t> Avant;
    uint8_t Permis;
    std::vector<uint8_t> Apres;
  };
  constexpr uint32_t Prof = 7;
  // A kind no longer allowed is dropped and the others keep their order: a main teacher without a
  // student goes from {3, 2} to {2}. When nothing is left, the direction falls back on the
  // histogram ({2, 3} becomes {1} for two classes), while a teacher who is not main teacher ends
  // with no graph, and so does an empty choice.
  const Cas cas[] = {
      {"direction, une classe", {1, 0, 0, false, 1}, {}, Bits({1, 2, 3}), {1}},
      {"direction, un eleve, trimestres", {1, 1, 0, false, 1}, {2, 4}, Bits({1, 2, 3, 4}), {2, 4}},
      {"direction, un eleve, continue", {1, 1, 0, false, 3}, {1, 4}, Bits({1, 2, 3}), {1}},
      {"deux classes", {2, 0, 0, false, 1}, {2, 3}, Bits({1}), {1}},
      {"deux eleves", {1, 2, 0, false, 2}, {4}, Bits({1}), {1}},
      {"professeur non principal", {1, 0, Prof, false, 1}, {2, 3}, Bits({1}), {}},
      {"professeur non principal, un eleve", {1, 1, Prof, false, 2}, {1, 2, 4}, Bits({1, 4}), {1, 4}},
      {"principal sans eleve", {1, 0, Prof, true, 1}, {3, 2}, Bits({1, 2}), {2}},
      {"principal, un eleve", {1, 1, Prof, true, 1}, {3, 2}, Bits({1, 2, 3, 4}), {3, 2}},
      {"rien de choisi", {0, 0, 0, false, 1}, {}, Bits({1, 2, 3}), {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    GraphesAffiches = {0, 0, 0, 0};
    NombreGraphesAffiches = 0;
    for (uint8_t g : c.Avant) AjouterGraphe(g);
    // The call returns the mask of allowed kinds and alters the shown ones in place, so it has to
    // run before Affiches is read.
    EXPECT_EQ(AjusterGraphesAffiches(c.Contexte), c.Permis);
    EXPECT_EQ(Affiches(), c.Apres);
  }
}

// "+" appends a kind not shown while a slot is free; "-" moves the later ones up.
TEST(GraphesAffiches, PlusEtMoins) {
  Montrer({1, 2, 3, 4});
  EXPECT_FALSE(AjouterGraphe(2));  // already shown: nothing changes
  EXPECT_EQ(Affiches(), (std::vector<uint8_t>{1, 2, 3, 4}));
  // Removing 2 closes the gap, so when it is added back it lands at the end: {1, 3, 4, 2}, not its
  // old place.
  EXPECT_TRUE(RetirerGraphe(2));
  EXPECT_EQ(Affiches(), (std::vector<uint8_t>{1, 3, 4}));
  EXPECT_FALSE(RetirerGraphe(2));
  EXPECT_TRUE(AjouterGraphe(2));
  EXPECT_EQ(Affiches(), (std::vector<uint8_t>{1, 3, 4, 2}));
  AfficherGrapheSeul(3);
  EXPECT_EQ(Affiches(), (std::vector<uint8_t>{3}));
  EXPECT_TRUE(RetirerGraphe(3));
  EXPECT_TRUE(Affiches().empty());
  // The slots themselves must be back to 0, not just the count.
  EXPECT_EQ(GraphesAffiches, (std::array<uint8_t, 4>{0, 0, 0, 0}));
  // Slots are free here, so these two are refused for their number: kinds run from 1 to 4.
  EXPECT_FALSE(AjouterGraphe(5));
  EXPECT_FALSE(AjouterGraphe(0));
}

TEST(TitreGraphesClasse, Table) {
  struct Cas {
    std::vector<uint8_t> Graphes;
    ContexteTitreGraphes Contexte;
    const char* Titre;
  };
  const ContexteTitreGraphes classe{1, QStringLiteral("2nde A"), QStringLiteral("2nde"), 0, {}};
  const ContexteTitreGraphes eleve{1, QStringLiteral("2nde A"), QStringLiteral("2nde"), 1, QStringLiteral("Yann Le Goff")};
  // The number of classes is looked at first: none gives the prompt, several the comparison title.
  // Then comes the number of students, where several again give a comparison. With one class and
  // at most one student, a single graph has its own title, while several graphs share a general
  // one. No graph at all takes the general title too.
  const Cas cas[] = {
      {{1}, {0, {}, {}, 0, {}}, "Sélectionnez une classe"},
      {{1}, classe, "Histogramme des moyennes : 2nde A"},
      {{2}, classe, "Profil de la classe 2nde A"},
      {{3}, classe, "Ecart avec la moyenne du niveau : 2nde A / niveau 2nde"},
      {{4}, classe, "Evolution de la classe : 2nde A"},
      {{1, 2}, classe, "Graphes des moyennes de la classe 2nde A"},
      {{}, classe, "Graphes des moyennes de la classe 2nde A"},
      {{1}, {2, QStringLiteral("2nde A"), {}, 0, {}}, "Moyennes comparées des classes sélectionnées"},
      {{1}, eleve, "Histogramme des moyennes de Yann Le Goff"},
      {{2}, eleve, "Profil de Yann Le Goff"},
      {{3}, eleve, "Ecart des moyennes : Yann Le Goff / 2nde A"},
      {{4}, eleve, "Evolution annuelle de : Yann Le Goff"},
      {{1, 4}, eleve, "Graphes de Yann Le Goff"},
      {{1}, {1, QStringLiteral("2nde A"), {}, 2, QStringLiteral("Yann Le Goff")}, "Moyennes comparées des élèves sélectionnés"},
  };
  for (const Cas& c : cas) {
    // Montrer takes an initializer list and cannot be given a vector, hence the clearing here and
    // the loop below.
    Montrer({});
    for (uint8_t g : c.Graphes) AjouterGraphe(g);
    EXPECT_EQ(TitreGraphesClasse(c.Contexte), QString::fromUtf8(c.Titre));
  }
}

// The view docked into a test panel for 2nde A.
class EcranGraphesClasse : public EcoleProfesseurs {
 protected:
  // The selection sets are initialised before any test can empty or fill them through Choisir.
  // Yann and Anne get one grade each in English and in maths; 2nde B gets none, which a test below
  // relies on.
  void SetUp() override {
    EcoleProfesseurs::SetUp();
    FixerMaintenantAppartenances(45600);
    for (DescripteurListeRessource& d : DescripteursListesRessources) InitialiserEnsemble(d.Selection);
    InitialiserEnsemble(SelectionOrdonneeEleves);
    ListeRessourceCourante = 3;
    ProfesseurCourant = 0;
    Montrer({});
    Hote.resize(800, 600);
    Noter(S, {{Yann, N(12)}, {Anne, N(16)}});
    Noter(MathsA, {{Yann, N(8)}, {Anne, N(11)}});
  }
  void TearDown() override {
    // The view goes first, since it reads the selections and forms released after it.
    MasquerVueGraphesClasse();
    LibererFichesDifferees();
    for (DescripteurListeRessource& d : DescripteursListesRessources) {
      LibererEnsemble(d.Selection);
      d = DescripteurListeRessource{};
    }
    LibererEnsemble(SelectionOrdonneeEleves);
    OrdreSelectionClasses.clear();
    ListeRessourceCourante = 0;
    ProfesseurCourant = 0;
    EstProfesseurPrincipal = false;
    Montrer({});
    FixerMaintenantAppartenances(0);
    EcoleProfesseurs::TearDown();
  }

  // The chosen classes are kept twice, as a set and as an ordered list, and both must hold the
  // same classes. Students are appended at the end, so their order is the order given. Nothing is
  // redrawn: open or refresh the view afterwards.
  static void Choisir(std::initializer_list<uint32_t> Classes, std::initializer_list<uint32_t> Eleves = {}) {
    ViderEnsemble(DescripteursListesRessources[3].Selection);
    OrdreSelectionClasses.clear();
    for (uint32_t c : Classes) {
      AjouterElement(c, DescripteursListesRessources[3].Selection);
      OrdreSelectionClasses.push_back(c);
    }
    ViderEnsemble(SelectionOrdonneeEleves);
    for (uint32_t e : Eleves) AjouterElementEnFin(e, SelectionOrdonneeEleves);
  }

  static TFicheAffichageResultatClasseGraphique* F() { return FicheAffichageResultatClasseGraphique; }

  static void Cliquer(TVekSpeedButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(3, 3)); }

  // Outlives TearDown, which hides the view docked in it before this panel is destroyed.
  QWidget Hote;
};

TEST_F(EcranGraphesClasse, QuatreGenresEtRetour) {
  Choisir({ClasseA}, {Yann});
  VueResultatGroupeClasse = 0;
  AfficherVueGraphesClasse(&Hote, 0);
  ASSERT_NE(F(), nullptr);
  Hote.show();
  // Nothing shown: the histogram comes alone.
  EXPECT_EQ(Affiches(), (std::vector<uint8_t>{1}));
  // One column per subject: English and maths.
  EXPECT_EQ(F()->GrapheBarre->NombreColonnes(), 2);
  EXPECT_TRUE(F()->GrapheBarre->isVisible());
  EXPECT_FALSE(F()->GrapheBloc->isVisible());
  // Starts at 1 because the histogram, index 0, is already shown.
  for (std::size_t i = 1; i < 4; ++i) Cliquer(F()->BtnPlus[i]);
  EXPECT_EQ(Affiches(), (std::vector<uint8_t>{1, 2, 3, 4}));
  // The quarters, each graph in its panel.
  const QSize fond = F()->PanelFondGraphe->size();
  // The last quarter takes what halving leaves over, so an odd size loses no pixel: a width of 801
  // gives a left edge at 400 and a width of 401.
  EXPECT_EQ(F()->PanelsGraphe[3]->geometry(), QRect(fond.width() / 2, fond.height() / 2, fond.width() - fond.width() / 2,
                                                     fond.height() - fond.height() / 2));
  // Kind g is found in panel g - 1 just because the kinds were added in the order 1 to 4; panels
  // follow the slots, not the kinds.
  for (uint8_t g = 1; g <= 4; ++g) {
    EXPECT_TRUE(F()->Graphe(g)->isVisible()) << int(g);
    EXPECT_EQ(F()->Graphe(g)->parentWidget(), F()->PanelsGraphe[g - 1]) << int(g);
    EXPECT_TRUE(F()->BtnGraphes[g - 1]->Down()) << int(g);
  }
  // Yann's English and maths: two gap columns, one evolution column per equivalence.
  EXPECT_EQ(F()->GrapheBloc->NombreColonnes(), 2);
  EXPECT_EQ(F()->GrapheSecteur->NombreSecteurs(), 2);
  EXPECT_EQ(F()->GrapheEvolution->NombreColonnes(), 2);
  EXPECT_TRUE(F()->LabelTitre->text().startsWith(QStringLiteral("Graphes de "))) << F()->LabelTitre->text().toStdString();
  F()->PanelAffichageResultatClasseGraphique->grab().save(QStringLiteral("/tmp/k50-graphes-quatre.png"));
  // A double-click on Yann's English bar opens the curves of that service.
  ASSERT_FALSE(F()->GrapheBarre->ObjetsFils().empty());
  ASSERT_FALSE(F()->GrapheBarre->ObjetsFils()[0]->ListeObjetsNote.empty());
  QString titre;
  std::size_t courbes = 0;
  // Queued before the double-click, which does not return until the dialog is closed. The timer
  // fires inside the dialog, copies what is to be checked and closes it. If no dialog came up,
  // titre stays empty and the checks below fail.
  QTimer::singleShot(0, [&titre, &courbes] {
    if (FicheGrapheCourbe == nullptr) return;
    titre = FicheGrapheCourbe->windowTitle();
    courbes = TableCourbes.size();
    FicheGrapheCourbe->reject();
  });
  QTest::mouseDClick(F()->GrapheBarre->ObjetsFils()[0]->ListeObjetsNote[0], Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_TRUE(titre.startsWith(QStringLiteral("Evolution de l'élève "))) << titre.toStdString();
  EXPECT_TRUE(titre.endsWith(QStringLiteral(" en Anglais"))) << titre.toStdString();
  // The curve of the service and Yann's own.
  EXPECT_EQ(courbes, 2u);
  // On the evolution: Yann's curve over the trimesters, red where the second and third begin.
  ASSERT_FALSE(F()->GrapheEvolution->ObjetsFils().empty());
  ASSERT_FALSE(F()->GrapheEvolution->ObjetsFils()[0]->ListeObjetsNote.empty());
  std::vector<int32_t> debuts;
  // Emptied so that the title of the first dialog cannot satisfy the check on the second.
  titre.clear();
  QTimer::singleShot(0, [&titre, &debuts] {
    if (FicheGrapheCourbe == nullptr) return;
    titre = FicheGrapheCourbe->windowTitle();
    if (!TableCourbes.empty()) debuts = TableCourbes[0].DebutsPeriodes;
    FicheGrapheCourbe->reject();
  });
  QTest::mouseDClick(F()->GrapheEvolution->ObjetsFils()[0]->ListeObjetsNote[0], Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_TRUE(titre.startsWith(QStringLiteral("Evolution de l'élève "))) << titre.toStdString();
  // Each entry counts the columns up to the end of its trimester, which is where the next one
  // begins. The one assignment lies in the first trimester, so the count stays at 1.
  EXPECT_EQ(debuts, (std::vector<int32_t>{1, 1, 1}));
  // A fifth is refused: the "+" of a kind shown is released at once.
  Cliquer(F()->BtnPlus[0]);
  EXPECT_FALSE(F()->BtnPlus[0]->Down());
  EXPECT_EQ(NombreGraphesAffiches, 4);
  // Buttons go by kind, not by slot. By slot, the second click would take 3 out of {2, 3, 4} and
  // the loop would not end on zero.
  for (std::size_t i = 0; i < 4; ++i) Cliquer(F()->BtnMoins[i]);
  EXPECT_EQ(NombreGraphesAffiches, 0);
  for (TGraphicPanel* p : F()->PanelsGraphe) EXPECT_FALSE(p->isVisible());
  EXPECT_TRUE(F()->LabelTitre->text().startsWith(QStringLiteral("Graphes de "))) << F()->LabelTitre->text().toStdString();
  // The main button shows its kind alone.
  Cliquer(F()->BtnGraphes[2]);
  // Kind 3 is now in the first slot, so its graph fills the first panel rather than the third.
  EXPECT_EQ(Affiches(), (std::vector<uint8_t>{3}));
  EXPECT_EQ(F()->GrapheBloc->geometry().size(), F()->PanelsGraphe[0]->size());
}

TEST_F(EcranGraphesClasse, DeuxClassesEtClasseSansNote) {
  Choisir({ClasseA, ClasseB});
  // Neither kind is allowed for two classes, so opening the view replaces both with the histogram.
  Montrer({2, 3});
  VueResultatGroupeClasse = 0;
  AfficherVueGraphesClasse(&Hote, 0);
  ASSERT_NE(F(), nullptr);
  EXPECT_EQ(Affiches(), (std::vector<uint8_t>{1}));
  EXPECT_EQ(F()->LabelTitre->text(), QStringLiteral("Moyennes comparées des classes sélectionnées"));
  for (std::size_t i = 1; i < 4; ++i) EXPECT_FALSE(F()->BtnGraphes[i]->isEnabled()) << i;
  EXPECT_TRUE(F()->BtnGraphes[0]->isEnabled());
  // 2nde B has no grade: no column, the graph tells why.
  Choisir({ClasseB});
  // Choisir changed just the globals; this call brings the open view in line with them.
  RafraichirVueGraphesClasse();
  EXPECT_EQ(F()->GrapheBarre->NombreColonnes(), 0);
  // The message comes from a callback, which must be set before it can be called directly here.
  ASSERT_TRUE(F()->GrapheBarre->SurMessageGrapheVide);
  EXPECT_EQ(F()->GrapheBarre->SurMessageGrapheVide(nullptr), QStringLiteral("Aucune note saisie pour la période sélectionnée"));
  EXPECT_EQ(F()->LabelTitre->text(), QStringLiteral("Histogramme des moyennes : 2nde B"));
  // The kinds stay for the run: the view reopens with them.
  MasquerVueGraphesClasse();
  // Hiding the view leaves the list of shown kinds as it was.
  EXPECT_EQ(Affiches(), (std::vector<uint8_t>{1}));
}

// A service entry without a student entry while students are chosen keeps one (empty) bar, so
// that the bars linked to the distributions are the bars made.
TEST_F(EcranGraphesClasse, BarresLieesEgalesAuxBarres) {
  Choisir({ClasseA}, {Yann});
  VueResultatGroupeClasse = 0;
  AfficherVueGraphesClasse(&Hote, 0);
  ASSERT_NE(F(), nullptr);
  for (TypeGrapheMatiere& m : TableGrapheMatieres)
    if (m.Equivalence == Langues) {
      ASSERT_FALSE(m.Ressources.empty());
      // A copy of Yann's English entry is emptied of students and put in front of the original, so
      // English now has two entries, one without a student and one with Yann.
      TypeGrapheService sans = m.Ressources[0].Matieres[0].Services[0];
      sans.Eleves.clear();
      m.Ressources[0].Matieres[0].Services.insert(m.Ressources[0].Matieres[0].Services.begin(), sans);
    }
  // Rebuilds the bars from the table just altered; the inserted entry is still there in the checks
  // below.
  RafraichirObjetsGraphes();
  TVekGrapheBarre* g = F()->GrapheBarre;
  ASSERT_EQ(g->NombreColonnes(), 2);
  for (int c = 0; c < g->NombreColonnes(); ++c) {
    // The graph gets its counts through callbacks. For each column, the bars linked to the
    // distributions are added up and must equal both the number announced and the number of bar
    // objects really made. Were the empty entry counted on one side alone, the links would slip
    // onto the wrong bars.
    const TypeDecompteObjets d = g->SurInitialiserObjetFils(nullptr, c);
    int liees = 0;
    for (int o = 0; o < d.NombreObjetsMultiNote; ++o) liees += g->SurNObjetNoteLie(nullptr, c, o);
    EXPECT_EQ(liees, d.NombreObjetsNote) << c;
    EXPECT_EQ(static_cast<int>(g->ObjetsFils()[static_cast<std::size_t>(c)]->ListeObjetsNote.size()), d.NombreObjetsNote) << c;
  }
  // English: the entry without students has an empty bar, then Yann's.
  const int anglais = ColonnesGrapheClasse()[0]->Equivalence == Langues ? 0 : 1;
  // The column of English depends on the subject order, hence the index worked out above. Bar 0
  // belongs to the entry without students and holds the empty value 0xFFFE; bar 1 is Yann's.
  EXPECT_EQ(g->SurInitialiserObjetFils(nullptr, anglais).NombreObjetsNote, 2);
  EXPECT_EQ(g->SurValeurEleveColonne(nullptr, anglais, 0), 0xFFFE);
  EXPECT_EQ(g->SurValeurEleveColonne(nullptr, anglais, 1), static_cast<uint16_t>(N(12)));
}

// A teacher sees the profile and gap buttons only as a main teacher.
TEST_F(EcranGraphesClasse, BoutonsDuProfesseur) {
  // A teacher who is not main teacher, with one student chosen, is left with kinds 1 and 4, as in
  // the table of cases above. The buttons between them are hidden, not greyed as they are for two
  // classes.
  ProfesseurCourant = Martin;
  EstProfesseurPrincipal = false;
  Choisir({ClasseA}, {Yann});
  VueResultatGroupeClasse = 0;
  AfficherVueGraphesClasse(&Hote, 0);
  ASSERT_NE(F(), nullptr);
  EXPECT_TRUE(F()->BtnGraphes[1]->isHidden());
  EXPECT_TRUE(F()->BtnGraphes[2]->isHidden());
  EXPECT_FALSE(F()->BtnGraphes[3]->isHidden());
  EXPECT_TRUE(F()->BtnGraphes[3]->isEnabled());
  EXPECT_EQ(F()->BtnGraphes[3]->x(), 42);
}


// Counts the calls to Marquer, which tests install as the hook run when the base is marked as
// changed. Set it to 0 before the action to be checked.
int Marques = 0;
void Marquer() { ++Marques; }

// The link (level, equivalence) as stored: shown flag and order, or nothing.
std::pair<int, int32_t> Lien(uint32_t Niveau, uint32_t Equivalence) {
  // Stops on the matching record and leaves the table there, which lets a caller delete that link
  // straight after. A missing link gives {-1, -1}, distinct from a hidden one, {0, 0}.
  for (PremierEnregistrement(TableRelationsNiveauMetaMatiere, 0); StatutTable > 0;
       EnregistrementSuivant(TableRelationsNiveauMetaMatiere, 0))
    if (TableRelationsNiveauMetaMatiere->Niveau == Niveau && TableRelationsNiveauMetaMatiere->MetaMatiere == Equivalence)
      return {TableRelationsNiveauMetaMatiere->Affichee, static_cast<int32_t>(TableRelationsNiveauMetaMatiere->Position)};
  return {-1, -1};
}

// Hiding a subject makes its link and marks the base; showing it again puts it after the last.
TEST_F(EcranGraphesClasse, OptionsMatieresDansLesLiens) {
  Choisir({ClasseA});
  VueResultatGroupeClasse = 0;
  AfficherVueGraphesClasse(&Hote, 0);
  ASSERT_NE(F(), nullptr);
  ASSERT_EQ(F()->GrapheBarre->NombreColonnes(), 2);
  const uint32_t niveau = NiveauDesClassesSelectionnees(DescripteursListesRessources[3].Selection);
  ASSERT_NE(niveau, 0u);
  // The services made the level's links: maths loses its own.
  if (Lien(niveau, Sciences).first != -1) SupprimerEnregistrement(TableRelationsNiveauMetaMatiere);
  ASSERT_EQ(Lien(niveau, Sciences).first, -1);
  const uint32_t autre = niveau == Seconde ? Premiere : Seconde;
  // Read before any change, to be compared once maths has been hidden and shown again.
  const std::pair<int, int32_t> lienAutre = Lien(autre, Sciences);
  Marques = 0;
  FixerMarquageBase(Marquer);
  TFicheOptionGraphe fiche;
  // The destination list holds the shown subjects and the origin list the hidden ones.
  EXPECT_EQ(fiche.SelectionMatiere->ElementsDestination.Nombre, 2u);
  EXPECT_EQ(fiche.SelectionMatiere->ElementsOrigine.Nombre, 0u);
  // With its link deleted above, maths can be hidden just by creating a new link, with the shown
  // flag at 0.
  PasserMatieresGraphe({Sciences}, false, 0);
  EXPECT_EQ(Lien(niveau, Sciences), (std::pair<int, int32_t>{0, 0}));
  EXPECT_GT(Marques, 0);
  // The link alone does not redraw the histogram; this call makes it drop the column.
  RafraichirObjetsGraphes();
  EXPECT_EQ(F()->GrapheBarre->NombreColonnes(), 1);
  PasserMatieresGraphe({Sciences}, true, Langues);
  EXPECT_EQ(Lien(niveau, Sciences), (std::pair<int, int32_t>{1, 1}));
  // The other level's links are left alone.
  EXPECT_EQ(Lien(autre, Sciences), lienAutre);
  PasserMatieresGraphe({Langues}, false, 0);
  // Saved and read again, the links keep the choice.
  MasquerVueGraphesClasse();
  std::vector<uint8_t> octets;
  TFluxEcriture ecriture(octets);
  EcrireTablesBase(ecriture);
  // Flushes the writer, so that octets holds the whole base before it is read back.
  ecriture.Vider();
  // Wipes the tables, so the links checked at the end can come from the saved bytes alone. The
  // header is then read first, as it fills the context that the table reading and the final step
  // take.
  CreerToutesTables();
  TFluxLecture lecture(octets.data(), octets.size());
  uint32_t erreurs = 0;
  ContexteLecture contexte;
  ASSERT_TRUE(LireEnteteBase(lecture, contexte, true, erreurs));
  ASSERT_TRUE(LireTablesBase(lecture, contexte));
  ApresLectureBase(contexte);
  EXPECT_EQ(Lien(niveau, Sciences), (std::pair<int, int32_t>{1, 1}));
  EXPECT_EQ(Lien(niveau, Langues), (std::pair<int, int32_t>{0, 0}));
  // The hook is global and would stay in place for the tests that follow.
  FixerMarquageBase(nullptr);
}

// "< Aucune" hides every subject and empties the histogram; "Toutes >" shows them again in turn.
TEST_F(EcranGraphesClasse, OptionsToutesEtAucune) {
  Choisir({ClasseA});
  VueResultatGroupeClasse = 0;
  AfficherVueGraphesClasse(&Hote, 0);
  ASSERT_NE(F(), nullptr);
  const uint32_t niveau = NiveauDesClassesSelectionnees(DescripteursListesRessources[3].Selection);
  FixerMarquageBase(Marquer);
  TFicheOptionGraphe fiche;
  // Takes effect at once, with the dialog still open: links and histogram are checked without
  // closing it.
  fiche.SelectionMatiere->Aucun();
  EXPECT_EQ(fiche.SelectionMatiere->ElementsDestination.Nombre, 0u);
  EXPECT_EQ(F()->GrapheBarre->NombreColonnes(), 0);
  EXPECT_EQ(Lien(niveau, Langues).first, 0);
  EXPECT_EQ(Lien(niveau, Sciences).first, 0);
  fiche.SelectionMatiere->Tous();
  EXPECT_EQ(F()->GrapheBarre->NombreColonnes(), 2);
  // Sorted because the order in which the two subjects come back is left open. With none shown
  // before, the positions start again at 1.
  std::vector<int32_t> ordres = {Lien(niveau, Langues).second, Lien(niveau, Sciences).second};
  std::sort(ordres.begin(), ordres.end());
  EXPECT_EQ(ordres, (std::vector<int32_t>{1, 2}));
  FixerMarquageBase(nullptr);
}

// The averages table's columns: equivalence and the value of the row of a student or class.
std::vector<std::pair<uint32_t, ValeurNote>> ColonnesMoyennes(uint32_t Enregistrement) {
  std::vector<std::pair<uint32_t, ValeurNote>> v;
  // Stays in scope to the end, so that the rows and columns below are read in the context of the
  // averages table.
  GardeContexteResultats garde(ContexteTableauMoyennes());
  // Rows and columns count from 1, so 0 means that no row matches the record.
  uint32_t ligne = 0;
  for (uint32_t p = 1; p <= NombreLignesResultats(); ++p)
    if (AllerLigneResultats(p) && ContexteResultats->Lignes->Enregistrement == Enregistrement) ligne = p;
  for (uint32_t i = 1; i <= NombreColonnesResultats(); ++i) {
    if (!AllerColonneResultats(i)) continue;
    const uint32_t e = ContexteResultats->Services.Lignes->Equivalence;
    // The value is asked for by column alone, so the row has to be the current one each time.
    AllerLigneResultats(ligne);
    v.emplace_back(e, MoyenneColonneResultats(i));
  }
  return v;
}

// From the averages table, by service (one class) and by equivalence (two classes): the shorter
// dialog; hiding a subject drops its column and writes its link; showing it again puts it last;
// moving it up brings its column and values first again.
TEST_F(EcranGraphesClasse, OptionsDuTableauDesMoyennes) {
  struct Cas {
    std::vector<uint32_t> Classes;
    uint32_t Ligne;
  };
  // With one class the rows are students, so Yann's is followed; with two classes the rows are the
  // classes, so ClasseA's is.
  const Cas cas[] = {{{ClasseA}, Yann}, {{ClasseA, ClasseB}, ClasseA}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Classes.size());
    ViderEnsemble(DescripteursListesRessources[3].Selection);
    for (uint32_t classe : c.Classes) AjouterElement(classe, DescripteursListesRessources[3].Selection);
    VueResultatGroupeClasse = 1;
    OuvrirTableauMoyennes(&Hote);
    // A destructor does the closing so that it also runs when an ASSERT leaves the test early. It
    // runs at each turn of the loop, so the second case opens a fresh table.
    struct Fermeture {
      ~Fermeture() {
        FermerTableauMoyennes();
        LibererFichesDifferees();
        VueResultatGroupeClasse = 0;
        FixerMarquageBase(nullptr);
      }
    } fermeture;
    const uint32_t niveau = NiveauDesClassesSelectionnees(DescripteursListesRessources[3].Selection);
    ASSERT_NE(niveau, 0u);
    // Known starting positions, 1 and 2, on which the numbers expected further down depend.
    ASSERT_TRUE(FixerEquivalenceNiveau(Langues, niveau, true, 1));
    ASSERT_TRUE(FixerEquivalenceNiveau(Sciences, niveau, true, 2));
    RafraichirTableauMoyennes();
    TFicheAffichageResultatGroupeClasseMoyenne* t = FicheAffichageResultatGroupeClasseMoyenne;
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->BtnParam->isEnabled());
    using Colonnes = std::vector<std::pair<uint32_t, ValeurNote>>;
    const Colonnes avant = ColonnesMoyennes(c.Ligne);
    ASSERT_EQ(avant.size(), 2u);
    ASSERT_EQ(avant[0].first, Langues);
    ASSERT_EQ(avant[1].first, Sciences);
    ASSERT_TRUE(EstNote(avant[0].second) && EstNote(avant[1].second));
    // Two equal averages would hide a swap of columns, so they have to differ.
    ASSERT_NE(avant[0].second, avant[1].second);
    const int colonnes = t->ListeEleves->Liste()->ColCount();
    Marques = 0;
    FixerMarquageBase(Marquer);

    // Set inside the timer and checked after the click. Without it, a dialog that did not open
    // would skip all the checks in the timer unnoticed.
    bool vu = false;
    QTimer::singleShot(0, [&] {
      TFicheOptionGraphe* f = FicheOptionGraphe;
      if (f == nullptr) return;
      // Closes the dialog however the timer's function ends. An ASSERT in there leaves that
      // function alone, and an open dialog would keep the click below from returning.
      struct Fermer {
        TFicheOptionGraphe* F;
        ~Fermer() { F->BtnFermer->click(); }
      } fermer{f};
      vu = true;
      EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Paramètres des moyennes"));
      EXPECT_EQ(f->height(), 360);
      EXPECT_EQ(f->BtnFermer->y(), 300);
      EXPECT_TRUE(f->GroupOptions->isHidden());
      const QString image = qEnvironmentVariable("ESKOLAN_CAPTURE_OPTIONS_MOYENNES");
      if (!image.isEmpty()) f->grab().save(image);
      TVekSelection* s = f->SelectionMatiere;
      ASSERT_EQ(s->ElementsDestination.Nombre, 2u);
      // The list counts from 1.
      EXPECT_EQ(s->ElementsDestination[1], Langues);
      EXPECT_EQ(s->ElementsDestination[2], Sciences);

      s->ListeDestination->ViderSelection();
      // Row 1 is English. Taking it out writes its link and leaves the table with the maths column
      // alone, before the dialog is closed.
      s->ListeDestination->SelectionnerLigne(1);
      s->Enlever();
      EXPECT_EQ(Lien(niveau, Langues), (std::pair<int, int32_t>{0, 0}));
      EXPECT_GT(Marques, 0);
      EXPECT_EQ(FicheAffichageResultatGroupeClasseMoyenne->ListeEleves->Liste()->ColCount(), colonnes - 1);
      EXPECT_EQ(ColonnesMoyennes(c.Ligne), (Colonnes{avant[1]}));

      s->Tous();
      // English comes back one after the highest position: maths has 2, so it gets 3 and its
      // column moves to the end.
      EXPECT_EQ(Lien(niveau, Langues), (std::pair<int, int32_t>{1, 3}));
      EXPECT_EQ(ColonnesMoyennes(c.Ligne), (Colonnes{avant[1], avant[0]}));

      s->ListeDestination->ViderSelection();
      // English is now on row 2. Once moved up, what counts is that its position is below that of
      // maths, not the exact numbers; columns and values are then as at the start.
      s->ListeDestination->SelectionnerLigne(2);
      s->Monter();
      EXPECT_LT(Lien(niveau, Langues).second, Lien(niveau, Sciences).second);
      EXPECT_EQ(FicheAffichageResultatGroupeClasseMoyenne->ListeEleves->Liste()->ColCount(), colonnes);
      EXPECT_EQ(ColonnesMoyennes(c.Ligne), avant);
    });
    // Returns once the timer queued above has closed the dialog, so the locals it captured by
    // reference are still alive while it runs.
    Cliquer(t->BtnParam);
    EXPECT_TRUE(vu);
  }
}

// Moving up and down renumbers the shown subjects as they stand in the list.
TEST(OrdreMatieresGraphe, MonterDescendre) {
  struct Cas {
    bool Monter;
    uint32_t Premiere, Seconde;
    std::vector<uint32_t> Liste;
    std::vector<int32_t> Ordres;  // of 1, 2, 3 after
  };
  // Orders start at 1, 2, 3 and the results are read per subject. {4, 2, 7} puts subject 2 first,
  // then 1, then 3, as in the list {2, 1, 3}; gaps do not matter. In the last case the list still
  // reads {1, 2, 3}, and subjects 1 and 2 trade their orders.
  const Cas cas[] = {
      {true, 2, 1, {2, 1, 3}, {4, 2, 7}},   // 2 moved up over 1
      {false, 2, 1, {2, 1, 3}, {3, 2, 4}},  // 1 moved down under 2
      {false, 1, 2, {1, 2, 3}, {2, 1, 3}},  // the first below the second: exchanged
  };
  for (const Cas& c : cas) {
    TableMatieresGraphe.clear();
    for (uint32_t e = 1; e <= 3; ++e) TableMatieresGraphe.push_back({static_cast<int32_t>(e), e, 0, 1});
    if (c.Monter)
      MonterMatiereGraphe(c.Premiere, c.Seconde, c.Liste);
    else
      DescendreMatiereGraphe(c.Premiere, c.Seconde, c.Liste);
    std::vector<int32_t> ordres(3);
    // Filed by subject number, so the result does not depend on how the table itself is sorted.
    for (const TypeMatiereGraphe& m : TableMatieresGraphe) ordres[m.Equivalence - 1] = m.Ordre;
    EXPECT_EQ(ordres, c.Ordres);
  }
  // The table is global; leftovers would reach the tests that follow.
  TableMatieresGraphe.clear();
}

// A teacher never sees the level option, and the level band is off for him.
TEST_F(EcranGraphesClasse, OptionsDuProfesseur) {
  Choisir({ClasseA});
  VueResultatGroupeClasse = 0;
  AfficherVueGraphesClasse(&Hote, 0);
  ProfesseurCourant = Martin;
  // Switched on beforehand, so that the 0 found below shows that building the dialog turned it off
  // for the teacher.
  AvecMoyenneNiveau = 1;
  {
    TFicheOptionGraphe fiche;
    EXPECT_TRUE(fiche.CheckBoxMoyenneNiveau->isHidden());
    EXPECT_TRUE(fiche.CheckBoxMoyenneClasse->isHidden());  // no student chosen
    EXPECT_FALSE(fiche.CheckBoxRepartition->isHidden());
    EXPECT_EQ(AvecMoyenneNiveau, 0);
  }
  ProfesseurCourant = 0;
  // Set again because the teacher's dialog cleared it. That dialog is already destroyed, its block
  // having ended.
  AvecMoyenneNiveau = 1;
  TFicheOptionGraphe fiche;
  EXPECT_FALSE(fiche.CheckBoxMoyenneNiveau->isHidden());
  // The full dialog, taller than the 360 of the one opened from the averages table, where the
  // options group is hidden.
  EXPECT_EQ(fiche.height(), 461);
}


TEST(TitreCourbes, Table) {
  struct Cas {
    ContexteTitreCourbes Contexte;
    const char* Titre;
  };
  // Students come first: one is named, several get a general title even though a class is given.
  // Without students, several classes get a general title, and a single one is named as a group or
  // as a class according to the flag.
  const Cas cas[] = {
      {{1, QStringLiteral("Le Gall"), 1, false, QStringLiteral("2nde A"), QStringLiteral("Anglais")},
       "Evolution de l'élève Le Gall en Anglais"},
      {{2, QStringLiteral("Le Gall"), 1, false, QStringLiteral("2nde A"), QStringLiteral("Anglais")},
       "Evolution des élèves sélectionnés en Anglais"},
      {{0, {}, 2, false, QStringLiteral("2nde A"), QStringLiteral("Anglais")}, "Evolution des classes sélectionnées en Anglais"},
      {{0, {}, 1, true, QStringLiteral("Latin"), QStringLiteral("Anglais")}, "Evolution du groupe Latin en Anglais"},
      {{0, {}, 1, false, QStringLiteral("2nde A"), QStringLiteral("Anglais")}, "Evolution de la classe 2nde A en Anglais"},
  };
  for (const Cas& c : cas) EXPECT_EQ(TitreCourbes(c.Contexte), QString::fromUtf8(c.Titre));
}

// Adds grades in a chosen period to the graded class. Each call makes a new assignment with one
// grade, so a grade given to Anne also makes an assignment in which Yann has none. A failed ASSERT
// leaves the helper, not the test that called it.
class Courbes : public EcranGraphesClasse {
 protected:
  void NoterPeriode(uint32_t Service, uint32_t Periode, TypeDate Date, uint32_t Eleve, ValeurNote Note) {
    const PaireServicePeriode lien{Service, Periode};
    ViderDevoir(*TableDevoirs);
    TableDevoirs->Date = Date;
    TableDevoirs->Coefficient = 256;
    ASSERT_TRUE(CreerDevoir(Service, std::span<const PaireServicePeriode>(&lien, 1)));
    ViderNoteDEleve(*TableNotesDEleve);
    TableNotesDEleve->Note = Note;
    TableNotesDEleve->Eleve = Eleve;
    TableNotesDEleve->Devoir = NumeroEnregistrement(TableDevoirs);
    ASSERT_TRUE(AjouterNoteDEleve());
  }
};

// A chosen student outside the service has no curve; the others keep their numbers; the
// screen's grid comes back.
TEST_F(Courbes, DUnService) {
  Choisir({ClasseA}, {Maiwenn, Yann});
  ContexteGrilleNotes ecran;
  // Points at a local context to show that the calculation, which needs a grid of its own, gives
  // back the one it found and leaves it unfilled. It is set to null again below, before the local
  // goes away.
  ContexteGrille = &ecran;
  TypeInfosRessource r;
  r.Nom = QStringLiteral("2nde A");
  TypeInfosMatiere m;
  m.Texte = QStringLiteral("Anglais");
  TypeGrapheService s;
  s.ServiceRacine = S;
  s.Eleves = {{QStringLiteral("Maiwenn"), 0x0000FFFF, Maiwenn, N(9)}, {QStringLiteral("Yann"), 0x0000FF00, Yann, N(12)}};
  CalculerCourbesService({&r, &m, &s, nullptr});
  EXPECT_EQ(ContexteGrille, &ecran);
  EXPECT_EQ(ecran.Lignes, nullptr);
  ContexteGrille = nullptr;
  ASSERT_EQ(TableCourbes.size(), 2u);
  EXPECT_EQ(TableCourbes[0].Numero, 0);
  EXPECT_EQ(TableCourbes[0].Nom, QStringLiteral("2nde A"));
  EXPECT_EQ(TableCourbes[0].Valeurs.size(), 1u);
  // The single English assignment made in SetUp.
  EXPECT_EQ(DevoirsCourbes.size(), 1u);
  // Yann was chosen second and keeps number 2, although his curve is now the second entry and no
  // curve has number 1. Number 0 is the curve of the service, named after the class.
  EXPECT_EQ(TableCourbes[1].Numero, 2);
  EXPECT_EQ(TableCourbes[1].Couleur, 0x0000FF00u);
  EXPECT_EQ(TableCourbes[1].Valeurs, (std::vector<ValeurNote>{N(12)}));
  ViderCourbes();
}

// One student over the trimesters: a red column where the second and third begin, the period
// choice given back.
TEST_F(Courbes, DUnEleveParTrimestre) {
  Choisir({ClasseA}, {Yann});
  // English now has one assignment in the first trimester, from SetUp, and two in the second.
  NoterPeriode(S, 2, 45650, Yann, N(15));
  NoterPeriode(S, 2, 45660, Anne, N(10));
  // A stored choice and a current period that differ, so that giving back the wrong one would
  // show.
  PeriodeChoisieParType[1] = 3;
  PeriodeCourante = 2;
  CalculerCourbesEleve(Yann, S, 0x0000FF00);
  EXPECT_EQ(PeriodeChoisieParType[1], 3);
  EXPECT_EQ(PeriodeCourante, 2);
  EXPECT_EQ(ModeSelectionPeriode, 2);
  ASSERT_EQ(TableCourbes.size(), 2u);
  // Running count of assignments at the end of each trimester: 1, then 1 + 2 = 3, then still 3 as
  // the third has none.
  EXPECT_EQ(TableCourbes[0].DebutsPeriodes, (std::vector<int32_t>{1, 3, 3}));
  EXPECT_EQ(DevoirsCourbes.size(), 3u);
  // Yann has no grade in the second assignment of the second trimester.
  ASSERT_EQ(TableCourbes[1].Valeurs.size(), 3u);
  EXPECT_EQ(TableCourbes[1].Valeurs[0], N(12));
  // One of the two values must be empty, whichever of the two assignments comes first.
  EXPECT_FALSE(EstNote(TableCourbes[1].Valeurs[1]) && EstNote(TableCourbes[1].Valeurs[2]));
  TFicheGrapheCourbe fiche;
  CalculerCourbesEleve(Yann, S, 0x0000FF00);
  // The form draws the curves held in the global table, so they are calculated before this call.
  fiche.Preparer(QStringLiteral("titre"));
  EXPECT_EQ(fiche.GrapheCourbe->NombreColonnes(), 3);
  EXPECT_EQ(fiche.GrapheCourbe->NombreCourbes(), 2);
  std::vector<TCouleur> couleurs;
  // Columns count from 0. The second trimester begins at column 1, which is red; the third would
  // begin at 3, past the last column, so no other column turns red.
  for (int i = 0; i < 3; ++i) couleurs.push_back(fiche.GrapheCourbe->SurCouleurColonne(nullptr, i));
  EXPECT_EQ(couleurs, (std::vector<TCouleur>{0x00C0C0C0, 0x000000FF, 0x00C0C0C0}));
  fiche.resize(793, 576);
  fiche.grab().save(QStringLiteral("/tmp/k50-courbes.png"));
}

}  // namespace
