/*
 * Exercises the settings dialog, whose tabs share one article list, title, purge button and
 * selection, and the levels' pick list that can open it. Most tests build the form directly and
 * call its handlers, reading refusals from the scripted messages of the base fixture. The tests
 * that go through a blocking call start a timer first, which acts on the dialog once it is
 * visible. Globals such as the current teacher, the modified flag and the colour chooser are
 * changed on the way and have to be put back for the next test.
 */
#include "EcnParametre.h"

#include "../model/EcoleDevoirs.h"

#include "EcnInactivite.h"
#include "EcnSelection.h"
#include "KalFichier.h"
#include "KalMetaMatiere.h"
#include "KalNiveau.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace {

// Owns one form at a time through Fiche: a test that opens a second one must delete the first and
// reset the pointer, because Ouvrir overwrites it without freeing and TearDown deletes whatever is
// left.
class Parametres : public Devoirs {
 protected:
  void SetUp() override {
    Devoirs::SetUp();
    InitialiserEnsemble(ArticlesSelectionnes);
  }
  // The form goes first, while the tables and the selection set still exist; the globals a test
  // may have changed are then reset before the base fixture tears down its data.
  void TearDown() override {
    delete Fiche;
    Fiche = nullptr;
    LibererFichesDifferees();
    LibererEnsemble(ArticlesSelectionnes);
    ChoisirCouleurArticles = CouleurParDefaut;
    OngletParametreCourant = 2;
    FichierKAL.FixerModifie(false);
    Devoirs::TearDown();
  }
  void Ouvrir(uint8_t Onglet) {
    Fiche = new TFicheParametre;
    // setCurrentIndex emits no change signal when the tab is already current, so the handler is
    // also called by hand to fill the list in that case.
    Fiche->OngletParametre->setCurrentIndex(Onglet);
    Fiche->OngletParametreChange();
  }
  // Selects the rows of these records.
  static void Choisir(TFicheParametre& F, std::initializer_list<uint32_t> Enregistrements) {
    // Rows are numbered from 1 while Articles is indexed from 0, hence the + 1: the record found
    // at index 0 is row 1. The handler is called at the end so that the form takes the new
    // selection into account.
    F.ListeArticles->ViderSelection();
    for (uint32_t n : Enregistrements) {
      auto it = std::find(F.Articles.begin(), F.Articles.end(), n);
      ASSERT_NE(it, F.Articles.end());
      F.ListeArticles->SelectionnerLigne(static_cast<uint32_t>(it - F.Articles.begin()) + 1);
    }
    F.ListeArticlesSurSelection();
  }
  TFicheParametre* Fiche = nullptr;
  // Read when the fixture is constructed, before a test body can replace the chooser, so TearDown
  // can restore the real one.
  const TChoixCouleurArticle CouleurParDefaut = ChoisirCouleurArticles;
};

// Zero takes the plural without a number, one takes the singular, and from there the number is
// part of the text: 3 gives "les 3 niveaux".
TEST(LegendePurge, SelonLeNombreInutilise) {
  struct Cas {
    bool Equivalences;
    uint32_t Nombre;
    const char* Legende;
  };
  const Cas cas[] = {
      {false, 0, "Supprimer les niveaux non utilisés"},
      {false, 1, "Supprimer le niveau non utilisé"},
      {false, 3, "Supprimer les 3 niveaux non utilisés"},
      {true, 0, "Supprimer les équivalences non utilisées"},
      {true, 1, "Supprimer l'équivalence non utilisée"},
      {true, 3, "Supprimer les 3 équivalences non utilisées"},
  };
  for (const Cas& c : cas) EXPECT_EQ(LegendePurge(c.Equivalences, c.Nombre), QString::fromUtf8(c.Legende)) << c.Nombre;
}

TEST_F(Parametres, LaPurgeCompteLesInutilises) {
  for (bool equivalences : {false, true}) {
    // The school's data may already hold unused entries, so the count is compared with its value
    // beforehand: three creations must add exactly 3.
    const uint32_t avant = NombreArticlesInutilises(equivalences);
    for (const char* nom : {"XA", "XB", "XC"})
      EXPECT_TRUE(equivalences ? CreerMetaMatiereNommee(nom) : CreerNiveauNomme(nom));
    EXPECT_EQ(NombreArticlesInutilises(equivalences), avant + 3);
  }
  Ouvrir(OngletEquivalences);
  EXPECT_EQ(Fiche->BtnPurgerArticles->text(), LegendePurge(true, NombreArticlesInutilises(true)));
  EXPECT_TRUE(Fiche->BtnPurgerArticles->isEnabled());
  EXPECT_FALSE(Fiche->ModifierCouleurEquivalences->isHidden());
  // Only the tab index changes here, without calling the handler, so this also checks that the
  // change signal refreshes the caption and hides the colour button.
  Fiche->OngletParametre->setCurrentIndex(OngletNiveaux);
  EXPECT_TRUE(Fiche->ModifierCouleurEquivalences->isHidden());
  EXPECT_EQ(Fiche->BtnPurgerArticles->text(), LegendePurge(false, NombreArticlesInutilises(false)));
}

TEST_F(Parametres, LibellesEntres) {
  struct Cas {
    uint8_t Onglet;
    const char* Texte;
    bool Accepte;
  };
  // The cases share one database and their order counts: "ts" is refused because "TS" was accepted
  // just before. A label of spaces is refused with the same message as a duplicate.
  const Cas cas[] = {
      {OngletNiveaux, "TS", true},       {OngletNiveaux, "ts", false},  // case ignored
      {OngletNiveaux, "   ", false},     {OngletNiveaux, " TES ", true},
      {OngletNiveaux, "2NDE", false},    {OngletEquivalences, "Sciences", true},
      {OngletEquivalences, "LANGUES", false},
  };
  for (const Cas& c : cas) {
    Ouvrir(c.Onglet);
    // Emptied for each case, so that a refusal must have produced exactly one message of its own.
    Interaction.Messages.clear();
    EXPECT_EQ(Fiche->EnregistrerLibelleArticle(0, QString::fromUtf8(c.Texte)), c.Accepte) << c.Texte;
    if (!c.Accepte) {
      ASSERT_EQ(Interaction.Messages.size(), 1u) << c.Texte;
      EXPECT_EQ(Interaction.Messages.front(), "Ce libellé est déjà dans la liste !");
    }
    delete Fiche;
    Fiche = nullptr;
  }
  // Index 2 finds a level by its name. Looking up "TES" succeeds only if the spaces of " TES "
  // were dropped before storing.
  ViderNiveau(*TableNiveaux);
  TableNiveaux->Nom = "TES";
  ChercherCle(TableNiveaux, 2);
  EXPECT_EQ(StatutTable, StatutTrouve);  // trimmed
  // A rename to another's label, case aside, is refused as well.
  EXPECT_FALSE(RenommerNiveau(Premiere, QStringLiteral("2nDe")));
}

TEST_F(Parametres, LesTitresDUneNouvelleBaseComptentZero) {
  ASSERT_TRUE(NouvelleBase());
  struct Cas {
    uint8_t Onglet;
    const char* Vide;
    const char* Nom;
    const char* Apres;
  };
  const Cas cas[] = {
      {OngletNiveaux, "Niveaux : 0 / 0", "TS", "Niveaux : 1 / 1"},  // the hidden level not counted
      {OngletEquivalences, "Equivalences matières : 0 / 0", "Sciences", "Equivalences matières : 1 / 1"},
  };
  for (const Cas& c : cas) {
    // The title is read twice on the same form: once for the empty base, then after the entry,
    // which must refresh it without reopening the dialog.
    Ouvrir(c.Onglet);
    EXPECT_EQ(Fiche->LabelArticles->text(), QString::fromUtf8(c.Vide));
    EXPECT_TRUE(Fiche->EnregistrerLibelleArticle(0, QString::fromUtf8(c.Nom)));
    EXPECT_EQ(Fiche->LabelArticles->text(), QString::fromUtf8(c.Apres));
    delete Fiche;
    Fiche = nullptr;
  }
}

TEST_F(Parametres, LesEntreesUtiliseesSontRefusees) {
  Ouvrir(OngletNiveaux);
  // One selected record goes through the single deletion and its singular message, two go through
  // the group deletion and its plural one. Messages are not cleared between the steps, so the
  // expected size grows from 1 to 3.
  Choisir(*Fiche, {Seconde});
  Fiche->SupprimerArticleCourant();
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages.back(), "Ce niveau étant utilisé par des classes, il ne peut être supprimé !");
  Choisir(*Fiche, {Seconde, Premiere});
  Fiche->SupprimerArticlesSelectionnes();
  ASSERT_EQ(Interaction.Messages.size(), 2u);
  EXPECT_EQ(Interaction.Messages.back(), "Ces niveaux ne peuvent être supprimés car ils sont utilisés par des classes !");
  // Articles holds the records of the tab shown, so the tab has to change before Langues can be
  // looked up and selected.
  Fiche->OngletParametre->setCurrentIndex(OngletEquivalences);
  Choisir(*Fiche, {Langues});
  Fiche->SupprimerArticleCourant();
  ASSERT_EQ(Interaction.Messages.size(), 3u);
  EXPECT_EQ(Interaction.Messages.back(), "Cette équivalence étant utilisée par des matières, elle ne peut être supprimée !");
  AllerAEnregistrement(TableMetaMatieres, Langues);
  EXPECT_EQ(StatutTable, StatutTrouve);
}

TEST_F(Parametres, SuppressionSimpleEtCouleurMarquentLaBase) {
  ASSERT_TRUE(CreerNiveauNomme("TL"));
  // Read at once, while the new level is still the current record of the table; opening the form
  // may move it.
  const uint32_t tl = NumeroEnregistrement(TableNiveaux);
  Ouvrir(OngletNiveaux);
  Choisir(*Fiche, {tl});
  // Cleared right before the deletion, and again before the colour change, so that a true flag can
  // come only from the operation being checked and not from creating the level.
  FichierKAL.FixerModifie(false);
  Fiche->SupprimerArticleCourant();
  EXPECT_TRUE(FichierKAL.Modifie());
  EXPECT_EQ(std::find(Fiche->Articles.begin(), Fiche->Articles.end(), tl), Fiche->Articles.end());
  Fiche->OngletParametre->setCurrentIndex(OngletEquivalences);
  Choisir(*Fiche, {Langues});
  // Replaces the colour dialog: it fills in the colour and returns true as if the user had
  // accepted, so no window opens. TearDown restores the default.
  ChoisirCouleurArticles = [](uint32_t& c) {
    c = 0x00112233u;
    return true;
  };
  FichierKAL.FixerModifie(false);
  Fiche->ModifierCouleurEquivalencesClick();
  EXPECT_TRUE(FichierKAL.Modifie());
  AllerAEnregistrement(TableMetaMatieres, Langues);
  EXPECT_EQ(TableMetaMatieres->Couleur, 0x00112233u);
}

// The position of the one level left selected; 0 for two, or once another tab was shown.
TEST_F(Parametres, AfficherParametresRendLaPosition) {
  struct Cas {
    // These are indexes into the niveaux array below, not record numbers: 0 is Seconde and 1 is
    // Premiere.
    std::vector<uint32_t> Niveaux;
    bool ChangerDOnglet;
    bool Position;
  };
  const Cas cas[] = {{{1}, false, true}, {{0, 1}, false, false}, {{1}, true, false}};
  for (const Cas& c : cas) {
    // AfficherParametres blocks until the dialog closes, so this timer has to be running
    // beforehand. Its slot captures the loop's locals by reference, which holds because the call
    // returns within the same iteration.
    QTimer pilote;
    QObject::connect(&pilote, &QTimer::timeout, [&] {
      if (FicheParametre == nullptr || !FicheParametre->isVisible()) return;
      pilote.stop();
      const uint32_t niveaux[2] = {Seconde, Premiere};
      FicheParametre->ListeArticles->ViderSelection();
      for (uint32_t i : c.Niveaux) {
        auto it = std::find(FicheParametre->Articles.begin(), FicheParametre->Articles.end(), niveaux[i]);
        FicheParametre->ListeArticles->SelectionnerLigne(static_cast<uint32_t>(it - FicheParametre->Articles.begin()) + 1);
      }
      FicheParametre->ListeArticlesSurSelection();
      if (c.ChangerDOnglet) FicheParametre->OngletParametre->setCurrentIndex(2);
      FicheParametre->BtnFermer1->click();
    });
    pilote.start(10);
    const int32_t position = AfficherParametres(OngletNiveaux);
    // PositionDansIndex works on the current record, so Premiere is made current first. The check
    // that the position is above 0 keeps a real answer distinct from the 0 returned for no choice.
    AllerAEnregistrement(TableNiveaux, Premiere);
    EXPECT_EQ(position, c.Position ? static_cast<int32_t>(PositionDansIndex(TableNiveaux, 2)) : 0);
    if (c.Position) {
      EXPECT_GT(position, 0);
    }
  }
}

TEST_F(Parametres, CadreDuDialogue) {
  Ouvrir(OngletNiveaux);
  EXPECT_EQ(Fiche->windowTitle(), "Paramétres");
  EXPECT_EQ(Fiche->BtnFermer1->text(), "Fermer");
  EXPECT_EQ(Fiche->OngletParametre->count(), 6);
  EXPECT_EQ(Fiche->OngletParametre->tabText(5), "Matières d'équivalence");
  delete Fiche;
  Fiche = nullptr;
  struct Cas {
    uint32_t Professeur;
    std::array<bool, 6> Visibles;
  };
  // With teacher 0 all six tabs show; teacher 1 keeps tabs 2 and 5, and teacher 2 only tab 2. A
  // new form is built for each case after ProfesseurCourant is set, so the visibility is the one
  // decided for that teacher.
  const Cas cas[] = {{0, {true, true, true, true, true, true}},
                     {1, {false, false, true, false, false, true}},
                     {2, {false, false, true, false, false, false}}};
  for (const Cas& c : cas) {
    ProfesseurCourant = c.Professeur;
    TFicheParametre f;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f.OngletParametre->isTabVisible(i), c.Visibles[static_cast<std::size_t>(i)]) << i;
  }
  ProfesseurCourant = 0;
}

// The levels' pick list (class list): no row for the empty level; a level created through its
// extra button and left selected comes back chosen.
TEST_F(Parametres, ListeDeChoixDesNiveaux) {
  FicheSelection = new TFicheSelection;
  InitialiserReglagesSelection();
  // etape orders the timer's actions across two dialogs: 0 waits for the list, 1 for the settings
  // dialog, 2 for the return to the list, and 3 means validated. It advances before each action,
  // so a tick arriving during that action cannot repeat it.
  int etape = 0, lignes = 0;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    if (getenv("DBG")) fprintf(stderr, "e%d sel%d par%d\n", etape, FicheSelection->isVisible(), FicheParametre != nullptr && FicheParametre->isVisible());
    if (FicheParametre != nullptr && FicheParametre->isVisible() && etape == 1) {
      etape = 2;
      ASSERT_TRUE(FicheParametre->EnregistrerLibelleArticle(0, QStringLiteral("TS")));
      ViderNiveau(*TableNiveaux);
      TableNiveaux->Nom = "TS";
      ChercherCle(TableNiveaux, 2);
      Choisir(*FicheParametre, {NumeroEnregistrement(TableNiveaux)});
      FicheParametre->BtnFermer1->click();
    } else if (FicheSelection->isVisible() && etape == 0) {
      etape = 1;
      lignes = FicheSelection->NombreLignesSelection();
      // Queued so that this slot returns before the click is handled. The settings dialog then
      // opens outside the slot, and the same timer can keep firing to drive it.
      QMetaObject::invokeMethod(static_cast<QPushButton*>(FicheSelection->PanelNouveau), &QPushButton::click,
                                Qt::QueuedConnection);
    } else if (FicheSelection->isVisible() && etape == 2) {
      etape = 3;
      FicheSelection->BoutonValider->click();
    }
  });
  pilote.start(10);
  const uint32_t niveau = ChoisirArticleSelection(false, QRect(100, 100, 10, 10));
  pilote.stop();
  EXPECT_EQ(etape, 3);
  EXPECT_EQ(lignes, static_cast<int>(NombreNiveaux()) - 2);  // TS created since, the empty level hidden
  AllerAEnregistrement(TableNiveaux, niveau);
  EXPECT_EQ(TableNiveaux->Nom.EnQString(), "TS");
  delete FicheSelection;
  FicheSelection = nullptr;
}

}  // namespace
