/*
 * Tests the parameters dialog on its levels and equivalences tabs, which share one list and one
 * panel. Tests either build the dialog with Ouvrir and call its methods, or let AfficherParametres
 * run it while a timer plays the user. Labels and colours are checked in the tables, whose current
 * record moves with each positioning, so a test goes back to its record before reading it. The
 * selection set, the colour hook, the current teacher and the modified flag are globals that
 * outlive a dialog and have to be put back.
 */
#include "EcnParametre.h"

#include "../../model/EcoleDevoirs.h"
#include "MarcheRenommage.h"

#include "EcnInactivite.h"
#include "EcnSelection.h"
#include "KalFichier.h"
#include "KalMetaMatiere.h"
#include "KalNiveau.h"
#include "Saisies.h"

#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// Owns the dialog under test and restores the globals that the tests change. AfficherParametres
// works on FicheParametre instead, so tests that call it leave Fiche null.
class Parametres : public Devoirs {
 protected:
  void SetUp() override {
    Devoirs::SetUp();
    InitialiserEnsemble(ArticlesSelectionnes);
  }
  // The dialog goes before the selection set is released and before the base fixture is torn down.
  // Tests that delete Fiche themselves set it to null, which makes the delete here do nothing.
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
  // The change handler is called by hand because setCurrentIndex emits no signal when the tab is
  // already current. The previous dialog is not deleted here: a test that opens several must
  // delete each one first.
  void Ouvrir(uint8_t Onglet) {
    Fiche = new TFicheParametre;
    Fiche->OngletParametre->setCurrentIndex(Onglet);
    Fiche->OngletParametreChange();
  }
  // Selects the rows of these records.
  static void Choisir(TFicheParametre& F, std::initializer_list<uint32_t> Enregistrements) {
    // Finds the row of each record in Articles, which counts from 0, while the list counts its
    // lines from 1, hence the + 1. A record missing from the list fails the test but leaves only
    // this helper, not its caller.
    F.ListeArticles->ViderSelection();
    for (uint32_t n : Enregistrements) {
      auto it = std::find(F.Articles.begin(), F.Articles.end(), n);
      ASSERT_NE(it, F.Articles.end());
      F.ListeArticles->SelectionnerLigne(static_cast<uint32_t>(it - F.Articles.begin()) + 1);
    }
    // Lets the dialog take up the new selection; the deletion and colour commands are called after
    // this.
    F.ListeArticlesSurSelection();
  }
  // The labels of the rows, in order.
  std::vector<QString> Libelles() const {
    // Turns the record numbers held by the dialog into labels, in display order. It moves the
    // current record of the level or equivalence table, so callers must position again before
    // reading a field.
    std::vector<QString> r;
    for (uint32_t n : Fiche->Articles) {
      if (Fiche->Equivalences()) {
        AllerAEnregistrement(TableMetaMatieres, n);
        r.push_back(TableMetaMatieres->Nom.EnQString());
      } else {
        AllerAEnregistrement(TableNiveaux, n);
        r.push_back(TableNiveaux->Nom.EnQString());
      }
    }
    return r;
  }
  TFicheParametre* Fiche = nullptr;
  // Read when the fixture is built, before a test body can replace the hook; googletest builds a
  // new fixture for each test.
  const TChoixCouleurArticle CouleurParDefaut = ChoisirCouleurArticles;
};

// Zero gives the plural without a number, one the singular, and a larger count appears in the
// text.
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
    // Counts from what the base already holds, so entries left unused by the base fixture do not
    // disturb the check: three new names that nothing refers to must add exactly 3.
    const uint32_t avant = NombreArticlesInutilises(equivalences);
    for (const char* nom : {"XA", "XB", "XC"})
      EXPECT_TRUE(equivalences ? CreerMetaMatiereNommee(nom) : CreerNiveauNomme(nom));
    EXPECT_EQ(NombreArticlesInutilises(equivalences), avant + 3);
  }
  Ouvrir(OngletEquivalences);
  EXPECT_EQ(Fiche->BtnPurgerArticles->text(), LegendePurge(true, NombreArticlesInutilises(true)));
  EXPECT_TRUE(Fiche->BtnPurgerArticles->isEnabled());
  // Uses isHidden because the dialog is never shown here: isVisible would be false on both tabs
  // and prove nothing.
  EXPECT_FALSE(Fiche->ModifierCouleurEquivalences->isHidden());
  // The handler is not called this time, so the tab change alone must refresh the button and its
  // caption.
  Fiche->OngletParametre->setCurrentIndex(OngletNiveaux);
  EXPECT_TRUE(Fiche->ModifierCouleurEquivalences->isHidden());
  EXPECT_EQ(Fiche->BtnPurgerArticles->text(), LegendePurge(false, NombreArticlesInutilises(false)));
}

TEST_F(Parametres, LibellesEntres) {
  struct Cas {
    uint8_t Onglet;
    const char* Texte;
    bool Accepte;
    const char* Message = nullptr;  // of a refusal
  };
  const char* const doublon = "Ce libellé est déjà dans la liste !";
  const char* const vide = "Le libellé ne peut pas être vide !";
  // The order matters, as accepted names stay in the base from one case to the next: "ts" is a
  // duplicate because "TS" was accepted just before. Labels made of spaces count as empty, and "
  // TES " is stored without its spaces.
  const Cas cas[] = {
      {OngletNiveaux, "TS", true},       {OngletNiveaux, "ts", false, doublon},  // case ignored
      {OngletNiveaux, "   ", false, vide}, {OngletNiveaux, " TES ", true},
      {OngletNiveaux, "2NDE", false, doublon}, {OngletEquivalences, "Sciences", true},
      {OngletEquivalences, "LANGUES", false, doublon}, {OngletEquivalences, "  ", false, vide},
  };
  for (const Cas& c : cas) {
    Ouvrir(c.Onglet);
    // Emptied for each case so that a refusal can be checked for exactly one message.
    Interaction.Messages.clear();
    EXPECT_EQ(Fiche->EnregistrerLibelleArticle(0, QString::fromUtf8(c.Texte)), c.Accepte) << c.Texte;
    if (!c.Accepte) {
      ASSERT_EQ(Interaction.Messages.size(), 1u) << c.Texte;
      EXPECT_EQ(Interaction.Messages.front(), QString::fromUtf8(c.Message)) << c.Texte;
    }
    delete Fiche;
    Fiche = nullptr;
  }
  // Looks the level up by label: clear the record, set the key field, then search index 2, which
  // reports through StatutTable.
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
    // The tab opens on a base without visible entries, and the title must pass from 0 / 0 to 1 / 1
    // as part of storing the label, since the dialog is not opened again in between.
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
  // Seconde is used by classes. Deleting the current entry and deleting a selection give different
  // messages, and the count of messages grows from 1 to 3 as the list is not emptied between the
  // attempts.
  Choisir(*Fiche, {Seconde});
  Fiche->SupprimerArticleCourant();
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages.back(), "Ce niveau étant utilisé par des classes, il ne peut être supprimé !");
  Choisir(*Fiche, {Seconde, Premiere});
  Fiche->SupprimerArticlesSelectionnes();
  ASSERT_EQ(Interaction.Messages.size(), 2u);
  EXPECT_EQ(Interaction.Messages.back(), "Ces niveaux ne peuvent être supprimés car ils sont utilisés par des classes !");
  Fiche->OngletParametre->setCurrentIndex(OngletEquivalences);
  Choisir(*Fiche, {Langues});
  Fiche->SupprimerArticleCourant();
  ASSERT_EQ(Interaction.Messages.size(), 3u);
  EXPECT_EQ(Interaction.Messages.back(), "Cette équivalence étant utilisée par des matières, elle ne peut être supprimée !");
  // Finding the record again shows that the refusal left it in the table.
  AllerAEnregistrement(TableMetaMatieres, Langues);
  EXPECT_EQ(StatutTable, StatutTrouve);
}

TEST_F(Parametres, SuppressionSimpleEtCouleurMarquentLaBase) {
  ASSERT_TRUE(CreerNiveauNomme("TL"));
  // The number is read straight after the creation, while the new level is still the current
  // record.
  const uint32_t tl = NumeroEnregistrement(TableNiveaux);
  Ouvrir(OngletNiveaux);
  Choisir(*Fiche, {tl});
  // Cleared once the level has been created and the dialog opened, so that the flag found
  // afterwards comes from the deletion. The same is done below before the colour change.
  FichierKAL.FixerModifie(false);
  Fiche->SupprimerArticleCourant();
  EXPECT_TRUE(FichierKAL.Modifie());
  EXPECT_EQ(std::find(Fiche->Articles.begin(), Fiche->Articles.end(), tl), Fiche->Articles.end());
  Fiche->OngletParametre->setCurrentIndex(OngletEquivalences);
  Choisir(*Fiche, {Langues});
  // Stands in for the colour dialog: it writes the choice through the reference and returns true,
  // as if the user had accepted.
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
  // Niveaux holds indexes into the local array {Seconde, Premiere}, not record numbers: {1}
  // selects Premiere and {0, 1} selects both.
  struct Cas {
    std::vector<uint32_t> Niveaux;
    bool ChangerDOnglet;
    bool Position;
  };
  const Cas cas[] = {{{1}, false, true}, {{0, 1}, false, false}, {{1}, true, false}};
  for (const Cas& c : cas) {
    QTimer pilote;
    // Runs inside the event loop of AfficherParametres, so it must be started before that call. It
    // does nothing until the dialog shows, then stops itself before closing it.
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
    // PositionDansIndex is given no record, so the table must stand on Premiere before its place
    // in index 2 is asked for.
    AllerAEnregistrement(TableNiveaux, Premiere);
    EXPECT_EQ(position, c.Position ? static_cast<int32_t>(PositionDansIndex(TableNiveaux, 2)) : 0);
    if (c.Position) {
      // Rules out two zeros comparing equal, which would make the case that expects a position
      // meaningless.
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
  // Teacher 0 sees the six tabs, teacher 1 only tabs 2 and 5, teacher 2 only tab 2.
  const Cas cas[] = {{0, {true, true, true, true, true, true}},
                     {1, {false, false, true, false, false, true}},
                     {2, {false, false, true, false, false, false}}};
  for (const Cas& c : cas) {
    ProfesseurCourant = c.Professeur;
    // Built anew for each case, after ProfesseurCourant is set, so that the constructor sees the
    // right teacher.
    TFicheParametre f;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f.OngletParametre->isTabVisible(i), c.Visibles[static_cast<std::size_t>(i)]) << i;
  }
  // The TearDown above does not restore this global, and the other tests of this fixture need the
  // tabs.
  ProfesseurCourant = 0;
}

// The levels' pick list (class list): no row for the empty level; a level created through its
// extra button and left selected comes back chosen.
TEST_F(Parametres, ListeDeChoixDesNiveaux) {
  FicheSelection = new TFicheSelection;
  InitialiserReglagesSelection();
  // etape orders the two dialogs, one opened from the other: 0 waits for the pick list, 1 for the
  // parameters dialog, 2 for the return to the list, and 3 is the end. It advances before each
  // action, so a later tick cannot repeat a step.
  int etape = 0, lignes = 0;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    if (FicheParametre != nullptr && FicheParametre->isVisible() && etape == 1) {
      etape = 2;
      ASSERT_TRUE(FicheParametre->EnregistrerLibelleArticle(0, QStringLiteral("TS")));
      // Fetches the record number of the level just created, which Choisir needs to find its row.
      ViderNiveau(*TableNiveaux);
      TableNiveaux->Nom = "TS";
      ChercherCle(TableNiveaux, 2);
      Choisir(*FicheParametre, {NumeroEnregistrement(TableNiveaux)});
      FicheParametre->BtnFermer1->click();
    } else if (FicheSelection->isVisible() && etape == 0) {
      etape = 1;
      lignes = FicheSelection->NombreLignesSelection();
      // The click is queued so that this timer handler returns first. A direct call would open the
      // parameters dialog from inside the handler, which has to run again to drive that dialog.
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
  // With 1ere, 2nde, the empty level and TS in the table, 4 - 2 leaves the two rows seen at the
  // first step.
  EXPECT_EQ(lignes, static_cast<int>(NombreNiveaux()) - 2);  // TS created since, the empty level hidden
  AllerAEnregistrement(TableNiveaux, niveau);
  EXPECT_EQ(TableNiveaux->Nom.EnQString(), "TS");
  // This dialog was created by the test itself, and the fixture does not delete it.
  delete FicheSelection;
  FicheSelection = nullptr;
}

// Each tab: its rows (the empty level hidden), title counts, explanations, columns and the list's
// width (columns with their lines and frame, a scroll bar once the rows do not fit).
TEST_F(Parametres, LesDeuxOnglets) {
  // Asked of the style, since the width of a scroll bar depends on the platform.
  const int barre = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  struct Cas {
    uint8_t Onglet;
    std::vector<QString> Libelles;
    const char* Titre;
    std::vector<int32_t> Colonnes;
    int32_t Largeur;
    const char* Explication3;
  };
  // One column of 120 gives a list 126 wide; columns of 30 and 120 give 150 + 8 = 158. The narrow
  // first column exists only for equivalences and holds their colour.
  const Cas cas[] = {
      {OngletNiveaux, {"1ere", "2nde"}, "Niveaux : 2 / 2", {120}, 126,
       "Le niveau mis par défaut aux classes de 6EME regroupe  automatiquement les classes équivalentes puisque "
       "elles ont en général les mêmes matières principales."},
      {OngletEquivalences, {"Langues"}, "Equivalences matières : 1 / 1", {30, 120}, 158, ""},
  };
  for (const Cas& c : cas) {
    Ouvrir(c.Onglet);
    EXPECT_EQ(Libelles(), c.Libelles) << int(c.Onglet);
    // The title rows are included in RowCount, so they are taken off before comparing with the
    // labels.
    EXPECT_EQ(Fiche->ListeArticles->Liste()->RowCount() - Fiche->ListeArticles->Liste()->FixedRows(),
              static_cast<int>(c.Libelles.size()));
    EXPECT_EQ(Fiche->LabelArticles->text(), QString::fromUtf8(c.Titre));
    // The single panel moves to the page of the tab shown, so its parent tells which tab it
    // serves.
    EXPECT_EQ(Fiche->PanelArticles->parentWidget(), Fiche->Onglets[c.Onglet]);
    std::vector<int32_t> colonnes;
    for (int32_t i = 0; i < Fiche->ListeArticles->Liste()->ColCount(); ++i)
      colonnes.push_back(Fiche->ListeArticles->ColWidths(i));
    EXPECT_EQ(colonnes, c.Colonnes) << int(c.Onglet);
    EXPECT_EQ(Fiche->ListeArticles->width(), c.Largeur) << int(c.Onglet);
    EXPECT_EQ(Fiche->Explications[2]->text(), QString::fromUtf8(c.Explication3)) << int(c.Onglet);
    EXPECT_EQ(Fiche->Explications[4]->text().isEmpty(), c.Onglet == OngletEquivalences);
    EXPECT_EQ(Fiche->ModifierCouleurEquivalences->isHidden(), c.Onglet == OngletNiveaux);
    delete Fiche;
    Fiche = nullptr;
  }
  // More levels than the list shows: room for the scroll bar.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(CreerNiveauNomme(QStringLiteral("N%1").arg(i)));
  Ouvrir(OngletNiveaux);
  // The 20 new levels join 1ere and 2nde, which makes 22; the column keeps its width and only the
  // scroll bar is added.
  EXPECT_EQ(Fiche->LabelArticles->text(), "Niveaux : 22 / 22");
  EXPECT_EQ(Fiche->ListeArticles->width(), 126 + barre);
}

// The colour cell opens the colour dialog on the equivalence's colour, stores the one chosen and
// marks the base; the cell is painted with it.
TEST_F(Parametres, LaColonneDesCouleurs) {
  Ouvrir(OngletEquivalences);
  // The cell is read from a grabbed image below, so the dialog needs a real size and has to be
  // shown.
  Fiche->resize(632, 453);
  Fiche->show();
  // Static so that the lambda can reach it without a capture.
  static uint32_t proposee;
  ChoisirCouleurArticles = [](uint32_t& c) {
    proposee = c;
    c = 0x000080FFu;  // orange
    return true;
  };
  FichierKAL.FixerModifie(false);
  TVekStringList* l = Fiche->ListeArticles->Liste();
  // Column 0 of the first row under the titles, which is the colour cell of Langues.
  l->ModifierLigne({0, l->FixedRows()});
  EXPECT_EQ(proposee, 0x00FF00u);
  EXPECT_TRUE(FichierKAL.Modifie());
  AllerAEnregistrement(TableMetaMatieres, Langues);
  EXPECT_EQ(TableMetaMatieres->Couleur, 0x000080FFu);
  const QRect cellule = l->CellRect(0, l->FixedRows());
  const QImage image = l->viewport()->grab().toImage();
  // Colours are stored with red in the low byte: 0x000080FF is red FF, green 80, blue 00, hence
  // QColor(255, 128, 0).
  EXPECT_EQ(image.pixelColor(cellule.center()), QColor(255, 128, 0));
  // Saves a picture of the dialog when this environment variable gives a path; otherwise the step
  // is skipped.
  const QString capture = QString::fromLocal8Bit(qgetenv("ESKOLAN_CAPTURE"));
  if (!capture.isEmpty()) Fiche->grab().save(capture);
  // Cancelled: nothing changes.
  ChoisirCouleurArticles = [](uint32_t&) { return false; };
  l->ModifierLigne({0, l->FixedRows()});
  AllerAEnregistrement(TableMetaMatieres, Langues);
  EXPECT_EQ(TableMetaMatieres->Couleur, 0x000080FFu);
}

// The purge asks first; Annuler keeps everything, Oui deletes the unused entries (in red) and
// clears the selection.
TEST_F(Parametres, LaPurgeDemandeAvant) {
  struct Cas {
    uint8_t Onglet;
    const char* Question;
    std::vector<QString> Restants;
    const char* Legende;
  };
  const Cas cas[] = {
      {OngletNiveaux, "Voulez-vous vraiment supprimer les niveaux non utilisés (en rouge) ?", {"1ere", "2nde"},
       "Supprimer les niveaux non utilisés"},
      {OngletEquivalences, "Voulez-vous vraiment supprimer les équivalences non utilisées (en rouge) ?", {"Langues"},
       "Supprimer les équivalences non utilisées"},
  };
  for (const Cas& c : cas) {
    const bool e = c.Onglet == OngletEquivalences;
    // Nothing refers to these two entries, so they are what the purge must remove. They are
    // created before the dialog opens so that its list includes them.
    for (const char* nom : {"XA", "XB"}) ASSERT_TRUE(e ? CreerMetaMatiereNommee(nom) : CreerNiveauNomme(nom));
    Ouvrir(c.Onglet);
    const std::vector<QString> avant = Libelles();
    ASSERT_EQ(avant.size(), c.Restants.size() + 2);
    // The last row, XB, is one of those to be purged. Selecting it gives the purge something to
    // clear, otherwise the check for an empty selection would pass by itself.
    Choisir(*Fiche, {Fiche->Articles.back()});
    Interaction.Messages.clear();
    // The scripted answer has to be set before the click, because the question is asked during it.
    Interaction.Reponses = {mrCancel};
    Fiche->BtnPurgerArticles->click();
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    EXPECT_EQ(Interaction.Messages.front(), QString::fromUtf8(c.Question));
    EXPECT_EQ(Libelles(), avant);
    Interaction.Reponses = {mrYes};
    Fiche->BtnPurgerArticles->click();
    EXPECT_EQ(Libelles(), c.Restants);
    EXPECT_EQ(ArticlesSelectionnes.Nombre, 0u);
    EXPECT_EQ(Fiche->BtnPurgerArticles->text(), QString::fromUtf8(c.Legende));
    EXPECT_FALSE(Fiche->BtnPurgerArticles->isEnabled());
    delete Fiche;
    Fiche = nullptr;
  }
}

// Keys of the list: Ctrl+A selects every row (Ctrl alone), Delete deletes the selection after its
// question and keeps the used entries selected, a letter finds the first label at or after it.
TEST_F(Parametres, LesTouchesDeLaListe) {
  for (const char* nom : {"TS", "TL"}) ASSERT_TRUE(CreerNiveauNomme(nom));
  Ouvrir(OngletNiveaux);
  TVekStringList* l = Fiche->ListeArticles->Liste();
  ASSERT_EQ(Libelles(), (std::vector<QString>{"1ere", "2nde", "TL", "TS"}));
  QTest::keyClick(l, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  // With Shift held as well, the shortcut must not select the four rows.
  EXPECT_LT(ArticlesSelectionnes.Nombre, 4u);
  QTest::keyClick(l, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(ArticlesSelectionnes.Nombre, 4u);
  EXPECT_EQ(Fiche->TitreSelectionListeArticles->text(), "4");

  struct Touche {
    const char* Texte;
    QString Libelle;  // of the row found, and the table's current level
  };
  // "t" stops at TL, the first label from T onwards in the order 1ere, 2nde, TL, TS. The search
  // also goes back up the list, as "1" follows "t".
  for (const Touche& t : {Touche{"2", "2nde"}, Touche{"t", "TL"}, Touche{"1", "1ere"}}) {
    QTest::keyClicks(l, t.Texte);
    ASSERT_EQ(Fiche->ListeArticles->NombreLignesSelectionnees(), 1u) << t.Texte;
    // Both the selection index and the line it returns count from 1, hence the - 1 to index the
    // labels.
    EXPECT_EQ(Libelles()[Fiche->ListeArticles->LigneSelectionnee(1) - 1], t.Libelle) << t.Texte;
  }

  Choisir(*Fiche, {Seconde, Fiche->Articles[2]});  // 2nde is used, TL is not
  EXPECT_EQ(Fiche->ListeArticles->SurAccederInfoFantome(Fiche->ListeArticles, 0, 0), "2nde");  // dragged text
  Interaction.Messages.clear();
  Interaction.Reponses = {mrYes};
  // Cleared just before the key so that only the deletion can set it.
  FichierKAL.FixerModifie(false);
  QTest::keyClick(l, Qt::Key_Delete);
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages.front(),
            QString::fromUtf8("1 niveau utilisé ne sera pas supprimé.\r\nVoulez-vous supprimer le reste de la sélection ?"));
  EXPECT_EQ(Libelles(), (std::vector<QString>{"1ere", "2nde", "TS"}));
  EXPECT_TRUE(FichierKAL.Modifie());
  ASSERT_EQ(ArticlesSelectionnes.Nombre, 1u);
  // The set is indexed from 1, so this is its single element: the used level stays selected while
  // TL has gone.
  EXPECT_EQ(ArticlesSelectionnes[1], Seconde);
  EXPECT_EQ(Fiche->ListeArticles->NombreLignesSelectionnees(), 1u);
}

// Renaming a row in a walk: the next row edited is the one below the renamed row's new place.
TEST_F(Parametres, LaMarcheSuitLaLigneRenommee) {
  for (const char* nom : {"4EME", "5EME"}) ASSERT_TRUE(CreerNiveauNomme(nom));
  Ouvrir(OngletNiveaux);
  ASSERT_EQ(Libelles(), (std::vector<QString>{"1ere", "2nde", "4EME", "5EME"}));
  struct Cas {
    int32_t Ligne;
    const char* Nouveau;
    std::vector<QString> Apres;
    const char* Suivant;  // the text the next field opened on
  };
  // Each case starts from the order the previous one left. Renaming 1ere to 3EME puts it on row 2,
  // so the walk goes on at row 3, 4EME. "1ERE" is free in the second case only because the first
  // renamed 1ere, as duplicates are compared without case.
  const Cas cas[] = {
      {1, "3EME", {"2nde", "3EME", "4EME", "5EME"}, "4EME"},  // moved down
      {4, "1ERE", {"1ERE", "2nde", "3EME", "4EME"}, "2nde"},  // moved up
      {2, "2de", {"1ERE", "2de", "3EME", "4EME"}, "3EME"},    // stayed
  };
  TVekStringList* l = Fiche->ListeArticles->Liste();
  for (const Cas& c : cas) {
    // Returns the texts on which the entry fields opened; the second one is the row the walk moved
    // to after the rename.
    const std::vector<QString> ouverts = RenommerDansLaMarche(l, c.Ligne, QString::fromUtf8(c.Nouveau));
    EXPECT_EQ(Libelles(), c.Apres) << c.Nouveau;
    ASSERT_EQ(ouverts.size(), 2u) << c.Nouveau;
    EXPECT_EQ(ouverts[1], QString::fromUtf8(c.Suivant)) << c.Nouveau;
  }
}

// The list has the focus at opening; Escape in an open entry cancels the entry, not the dialog.
TEST_F(Parametres, EchapDansUneSaisieNeFermePasLeDialogue) {
  // Each tick takes one step: open an entry, send it Escape, then close the dialog. If Escape
  // closed the dialog too, the visibility test would stop every later tick and visible would stay
  // false.
  bool champ = false, visible = false;
  int focus = -1;  // the list had it when the dialog showed
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    if (FicheParametre == nullptr || !FicheParametre->isVisible()) return;
    TVekStringList* l = FicheParametre->ListeArticles->Liste();
    // Read on the first tick that sees the dialog, before an entry can take the focus; -1 means
    // not read yet.
    if (focus < 0) focus = FicheParametre->focusWidget() == l ? 1 : 0;
    if (ChampSimpleEnCours) {
      champ = true;
      QTest::keyClick(ChampSimpleEnCours, Qt::Key_Escape);
    } else if (!champ) {
      // Queued so that the tick ends before the entry opens, and a later tick can find the field
      // and send it the key.
      QMetaObject::invokeMethod(l, [l] { l->ModifierLigne({0, l->FixedRows()}); }, Qt::QueuedConnection);
    } else {
      pilote.stop();
      visible = FicheParametre->isVisible();
      FicheParametre->BtnFermer1->click();
    }
  });
  pilote.start(10);
  AfficherParametres(OngletNiveaux);
  pilote.stop();
  EXPECT_TRUE(champ);
  EXPECT_TRUE(visible);
  EXPECT_EQ(focus, 1);
  // The cancelled entry must have left the label as it was.
  AllerAEnregistrement(TableNiveaux, Premiere);
  EXPECT_EQ(TableNiveaux->Nom.EnQString(), "1ere");
}

// The main window's colour dialog: it opens on the first selected equivalence's colour; OK stores
// the colour chosen, Cancel nothing.
TEST_F(Parametres, LeDialogueDesCouleurs) {
  Ouvrir(OngletEquivalences);
  Choisir(*Fiche, {Langues});
  // Cancel comes first: the colour is then still green when the dialog opens the second time, so
  // both rounds expect QColor(0, 255, 0).
  for (bool valider : {false, true}) {
    QColor ouverte;
    QTimer pilote;
    QObject::connect(&pilote, &QTimer::timeout, [&] {
      // The cast gives null until a colour dialog is the active modal window, so earlier ticks do
      // nothing.
      auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
      if (d == nullptr) return;
      pilote.stop();
      // The opening colour has to be read before the next line replaces it.
      ouverte = d->currentColor();
      d->setCurrentColor(QColor(0x12, 0x34, 0x56));
      if (valider)
        d->accept();
      else
        d->reject();
    });
    pilote.start(10);
    Fiche->ModifierCouleurEquivalencesClick();
    pilote.stop();
    EXPECT_EQ(ouverte, QColor(0, 255, 0)) << valider;
    AllerAEnregistrement(TableMetaMatieres, Langues);
    // Red 12 goes to the low byte and blue 56 to the third, giving 0x00563412; after Cancel the
    // stored green 0x0000FF00 remains.
    EXPECT_EQ(TableMetaMatieres->Couleur, valider ? 0x00563412u : 0x0000FF00u) << valider;
  }
}

}  // namespace
