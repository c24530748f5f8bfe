/*
 * These tests exercise the list of subjects: its columns and sorting, creation by typing,
 * duplicate refusal, equivalences and colours, and deletion. The fixture creates the list form,
 * installs it as resource list 1 and opens it through PermuterListeRessource. Tests then select
 * rows and call SurSelection themselves before using functions that act on the selection. Dialogs
 * and entry fields block in their own event loops, so a QTimer started beforehand plays the user,
 * while simple choices are replaced through the function variables ChoisirMetaMatiereMatieres and
 * ChoisirCouleurMatieres.
 */
#include "EcnLstMatiere.h"

#include "../model/EcoleDevoirs.h"

#include "EcnInactivite.h"
#include "EcnOnglets.h"
#include "EcnParametre.h"
#include "EcnSelection.h"
#include "KalMetaMatiere.h"
#include "KalSousMatiere.h"
#include "Saisies.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class ListeMatieres : public Devoirs {
 protected:
  void SetUp() override {
    Devoirs::SetUp();
    FicheListeMatieres = new TFicheListeMatieres;
    InstallerListeMatieres();
    // Read after the installation, which is what gives zone 1 its list.
    DescripteursListesRessources[1].Liste = ZoneListeRessource(1)->Liste();
    InitialiserEnsemble(DescripteursListesRessources[1].Selection);
    OngletCourant = OngletRessources;
    Hote.resize(600, 400);
  }
  void TearDown() override {
    FermerListeRessource();
    // The set is released before the descriptor holding it is overwritten.
    LibererEnsemble(DescripteursListesRessources[1].Selection);
    DescripteursListesRessources[1] = DescripteurListeRessource{};
    delete FicheListeMatieres;
    FicheListeMatieres = nullptr;
    OngletCourant = 0;
    ProfesseurCourant = 0;
    // The chosen sort column outlives the closing of the list, so without this the next test would
    // not start sorted on the code.
    ColonneTriMatieres.Affecter(QString());
    ViderMatiere(MatiereCreation);
    ChoisirMetaMatiereMatieres = MetaMatiereParDefaut;
    ChoisirCouleurMatieres = CouleurParDefaut;
    Devoirs::TearDown();
  }
  void Ouvrir() { PermuterListeRessource(1, &Hote, 0); }
  std::vector<QString> Lignes() const {
    std::vector<QString> n;
    // Reading the lines moves TableMatieres; a test that needs a given subject afterwards must
    // position the table again.
    for (uint32_t m : FicheListeMatieres->Lignes) {
      AllerAEnregistrement(TableMatieres, m);
      n.push_back(TableMatieres->Code.EnQString() + "/" + TableMatieres->Libelle.EnQString());
    }
    return n;
  }
  TVekPanel Hote;
  // Captured when the fixture is constructed, before a test body can replace them, and put back by
  // TearDown.
  const TChoixMetaMatiere MetaMatiereParDefaut = ChoisirMetaMatiereMatieres;
  const TChoixCouleur CouleurParDefaut = ChoisirCouleurMatieres;
};

TEST_F(ListeMatieres, ColonnesTriEtTitre) {
  Ouvrir();
  TVekSortedStringList* l = FicheListeMatieres->Liste;
  EXPECT_EQ(l->NumeroColonne("ColMatiereCode"), 1);
  EXPECT_EQ(l->NumeroColonne("ColMatiereLibelle"), 2);
  EXPECT_EQ(l->NumeroColonne("ColMatiereEquivalence"), 3);
  EXPECT_EQ(l->ColonneTri(1), "ColMatiereCode");
  EXPECT_EQ(Lignes(), (std::vector<QString>{"ANG/Anglais"}));
  EXPECT_EQ(FicheListeMatieres->LabelTitre->text(), "Matières : 1");
  EXPECT_EQ(l->Liste()->FixedRows(), 2);  // titles and the creation row
}

// Sorted on the label, re-sorted on the code; the column is kept for the next activation.
TEST_F(ListeMatieres, TriSurLaColonneChoisie) {
  TypeMatiere m;
  // The codes order the subjects differently from the labels: AAL, ANG, ZAL by code, but Allemand,
  // Anglais, Latin by label. A sort on the wrong column therefore shows.
  for (auto [libelle, code] : {std::pair{"Allemand", "ZAL"}, {"Latin", "AAL"}}) {
    ViderMatiere(m);
    m.Libelle = libelle;
    m.Code = code;
    ASSERT_TRUE(CreerMatiere(m));
  }
  Ouvrir();
  EXPECT_EQ(Lignes(), (std::vector<QString>{"AAL/Latin", "ANG/Anglais", "ZAL/Allemand"}));
  FicheListeMatieres->Liste->PlacerTri(1, "ColMatiereLibelle");
  FicheListeMatieres->TrierLesMatieres();
  EXPECT_EQ(Lignes(), (std::vector<QString>{"ZAL/Allemand", "ANG/Anglais", "AAL/Latin"}));
  EXPECT_EQ(ColonneTriMatieres.EnQString(), "ColMatiereLibelle");
  FermerListeRessource();
  Ouvrir();
  EXPECT_EQ(FicheListeMatieres->Liste->ColonneTri(1), "ColMatiereLibelle");
}

TEST_F(ListeMatieres, UnProfesseurNeModifiePasLaListe) {
  ProfesseurCourant = 2;
  Ouvrir();
  TVekStringList* l = FicheListeMatieres->Liste->Liste();
  EXPECT_EQ(l->FixedRows(), 1);  // no creation row
  bool champ = false;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    // Should a field open, it is recorded and cancelled, so the test fails on its check instead of
    // blocking in the entry loop.
    if (!ChampSimpleEnCours) return;
    champ = true;
    QTest::keyClick(ChampSimpleEnCours, Qt::Key_Escape);
  });
  pilote.start(10);
  l->ModifierLigne({1, l->FixedRows()});
  // Leaves time for several ticks, to catch a field that opens only after the call has returned.
  QTest::qWait(50);
  pilote.stop();
  EXPECT_FALSE(champ);
}

// Typed as a user types it: the label, then the proposed code accepted; nothing selected, the
// subject gets its own yellow equivalence and the sub-subjects "Ecrit" and "Oral".
TEST_F(ListeMatieres, UneMatiereCreeeEnTapant) {
  Ouvrir();
  TVekStringList* l = FicheListeMatieres->Liste->Liste();
  std::vector<QString> proposes;
  QPointer<QWidget> dernier;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    // Each field is handled once, so the size of proposes tells which one is open: the label
    // first, then the code, and further ones are cancelled.
    if (!ChampSimpleEnCours || ChampSimpleEnCours == dernier) return;
    dernier = ChampSimpleEnCours;
    proposes.push_back(ChampSimpleEnCours->text());
    if (proposes.size() == 1) {
      QTest::keyClicks(ChampSimpleEnCours, "Histoire");
      QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
    } else if (proposes.size() == 2) {
      QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
    } else {
      QTest::keyClick(ChampSimpleEnCours, Qt::Key_Escape);
    }
  });
  pilote.start(10);
  l->SaisirLigneCreation({1, 1});
  pilote.stop();
  ASSERT_GE(proposes.size(), 2u);
  // The proposed code is the first six letters of the label in capitals: Histoire gives HISTOI.
  EXPECT_EQ(proposes[1], "HISTOI");
  EXPECT_EQ(Lignes(), (std::vector<QString>{"ANG/Anglais", "HISTOI/Histoire"}));
  AllerAEnregistrement(TableMatieres, FicheListeMatieres->Lignes.back());
  const uint32_t meta = TableMatieres->MetaMatiere;
  AllerAEnregistrement(TableMetaMatieres, meta);
  EXPECT_EQ(TableMetaMatieres->Nom.EnQString(), "Histoire");
  // Red is in the lowest byte and green in the next, so 0x0000FFFF is full red plus full green,
  // yellow.
  EXPECT_EQ(TableMetaMatieres->Couleur, 0x0000FFFFu);
  EXPECT_EQ(NombreSousMatieres(), 3u);  // Oral of Anglais, Ecrit and Oral
  const QString image = QString::fromLocal8Bit(qgetenv("ESKOLAN_CAPTURE"));
  // Writes a picture only when the variable names a file; grab renders the panel even if it isn't
  // on screen.
  if (!image.isEmpty()) {
    FicheListeMatieres->PanelFenetre->setGeometry(0, 0, 420, 160);
    FicheListeMatieres->PanelFenetre->grab().save(image);
  }
}

TEST_F(ListeMatieres, UnePaireRepeteeEstRefusee) {
  Ouvrir();
  // MatiereCreation holds the label typed in the creation row until its code arrives. The pair is
  // complete only then, so the refusal comes from saving the code.
  ViderMatiere(MatiereCreation);
  MatiereCreation.Libelle = "Anglais";
  Interaction.Messages.clear();
  EXPECT_FALSE(EnregistrerCodeMatiere(0, QStringLiteral("ANG")));
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages.front(), "Ce nom est déjà dans la liste.");
  EXPECT_EQ(Lignes(), (std::vector<QString>{"ANG/Anglais"}));
}

TEST_F(ListeMatieres, EquivalenceEtCouleurDeLaSelection) {
  Ouvrir();
  FicheListeMatieres->Liste->SelectionnerLigne(1);
  FicheListeMatieres->SurSelection();
  ViderMetaMatiere(*TableMetaMatieres);
  TableMetaMatieres->Nom = "Sciences";
  ASSERT_TRUE(AjouterMetaMatiere());
  // Static, so that the lambda can use it without a capture; it is assigned separately because a
  // static initialiser would run only once.
  static uint32_t choisie;
  choisie = NumeroEnregistrement(TableMetaMatieres);
  ChoisirMetaMatiereMatieres = [](QWidget*) { return choisie; };
  ChoisirCouleurMatieres = [](uint32_t& c) {
    c = 0x00ABCDEFu;
    return true;
  };
  EXPECT_TRUE(AffecterEquivalenceMatieres(nullptr));
  EXPECT_TRUE(AffecterCouleurMatieres());
  AllerAEnregistrement(TableMatieres, Anglais);
  EXPECT_EQ(TableMatieres->MetaMatiere, choisie);
  AllerAEnregistrement(TableMetaMatieres, choisie);
  // The colour is stored in the equivalence, not in the subject, so it lands in the record
  // assigned just before.
  EXPECT_EQ(TableMetaMatieres->Couleur, 0x00ABCDEFu);
  ChoisirCouleurMatieres = [](uint32_t&) { return false; };
  EXPECT_FALSE(AffecterCouleurMatieres());
}

// The pick list's extra button: an equivalence created in the settings dialog and left selected
// comes back selected in the pick list, ready to be validated.
TEST_F(ListeMatieres, UneEquivalenceCreeeDepuisLaListeDeChoix) {
  FicheSelection = new TFicheSelection;
  InitialiserReglagesSelection();
  Ouvrir();
  FicheListeMatieres->Liste->SelectionnerLigne(1);
  FicheListeMatieres->SurSelection();
  // Steps: 0 waits for the pick list and clicks its extra button, 1 waits for the settings dialog,
  // 2 waits for the pick list again and validates, 3 is done. The settings dialog is tested first
  // because the pick list may still be visible beneath it.
  int etape = 0;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    if (FicheParametre != nullptr && FicheParametre->isVisible() && etape == 1) {
      etape = 2;
      ASSERT_TRUE(FicheParametre->EnregistrerLibelleArticle(0, QStringLiteral("Sciences")));
      ViderMetaMatiere(*TableMetaMatieres);
      TableMetaMatieres->Nom = "Sciences";
      // Finds the new equivalence by its name, to get the record number looked up in Articles. Its
      // position there counts from 0 and list rows from 1, hence the + 1.
      ChercherCle(TableMetaMatieres, 2);
      const uint32_t n = NumeroEnregistrement(TableMetaMatieres);
      auto& a = FicheParametre->Articles;
      FicheParametre->ListeArticles->ViderSelection();
      FicheParametre->ListeArticles->SelectionnerLigne(
          static_cast<uint32_t>(std::find(a.begin(), a.end(), n) - a.begin()) + 1);
      FicheParametre->ListeArticlesSurSelection();
      FicheParametre->BtnFermer1->click();
    } else if (FicheSelection->isVisible() && etape == 0) {
      etape = 1;
      // Clicked from the event loop: the settings dialog runs its own loop, in which this timer goes on.
      QMetaObject::invokeMethod(static_cast<QPushButton*>(FicheSelection->PanelNouveau), &QPushButton::click,
                                Qt::QueuedConnection);
    } else if (FicheSelection->isVisible() && etape == 2) {
      etape = 3;
      EXPECT_TRUE(FicheSelection->BoutonValider->isEnabled());
      FicheSelection->BoutonValider->click();
    }
  });
  pilote.start(10);
  // Blocks until the timer has led both dialogs to their end.
  const bool applique = AffecterEquivalenceMatieres(FicheListeMatieres->Liste);
  pilote.stop();
  EXPECT_EQ(etape, 3);
  EXPECT_TRUE(applique);
  AllerAEnregistrement(TableMatieres, Anglais);
  AllerAEnregistrement(TableMetaMatieres, TableMatieres->MetaMatiere);
  EXPECT_EQ(TableMetaMatieres->Nom.EnQString(), "Sciences");
  delete FicheSelection;
  FicheSelection = nullptr;
  LibererFichesDifferees();
}

// Deleting the selection: the subject taught in a service stays, selected; the other goes.
TEST_F(ListeMatieres, SuppressionDeLaSelection) {
  TypeMatiere m;
  ViderMatiere(m);
  m.Libelle = "Histoire";
  m.Code = "HIST";
  ASSERT_TRUE(CreerMatiere(m));
  // Creating a subject leaves the table on it, so its number can be kept for the check after
  // deletion.
  const uint32_t histoire = NumeroEnregistrement(TableMatieres);
  Ouvrir();
  for (uint32_t l = 1; l <= 2; ++l) FicheListeMatieres->Liste->SelectionnerLigne(l);
  FicheListeMatieres->SurSelection();
  // One answer is enough: a single confirmation covers the two selected subjects.
  Interaction.Reponses = {mrYes};
  EXPECT_TRUE(SupprimerMatieresSelectionnees());
  EXPECT_FALSE(Interaction.Messages.empty());
  EXPECT_EQ(Lignes(), (std::vector<QString>{"ANG/Anglais"}));
  AllerAEnregistrement(TableMatieres, histoire);
  EXPECT_NE(StatutTable, StatutTrouve);
  // The subject that stayed is still selected, although the list was rebuilt with one line fewer.
  EXPECT_EQ(FicheListeMatieres->Liste->NombreLignesSelectionnees(), 1u);
}

}  // namespace
