#include "EcnLstMatiere.h"

#include "../../model/EcoleDevoirs.h"

#include "EcnInactivite.h"
#include "EcnMenus.h"
#include "EcnOnglets.h"
#include "EcnParametre.h"
#include "EcnSelection.h"
#include "EcnVide.h"
#include "KalMetaMatiere.h"
#include "KalSousMatiere.h"
#include "Saisies.h"

#include <QApplication>
#include <QKeyEvent>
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
    DescripteursListesRessources[1].Liste = ZoneListeRessource(1)->Liste();
    InitialiserEnsemble(DescripteursListesRessources[1].Selection);
    OngletCourant = OngletRessources;
    Hote.resize(600, 400);
  }
  void TearDown() override {
    FermerListeRessource();
    LibererEnsemble(DescripteursListesRessources[1].Selection);
    DescripteursListesRessources[1] = DescripteurListeRessource{};
    delete FicheListeMatieres;
    FicheListeMatieres = nullptr;
    OngletCourant = 0;
    ProfesseurCourant = 0;
    ColonneTriMatieres.Affecter(QString());
    ViderMatiere(MatiereCreation);
    ChoisirMetaMatiereMatieres = MetaMatiereParDefaut;
    ChoisirCouleurMatieres = CouleurParDefaut;
    Devoirs::TearDown();
  }
  void Ouvrir() { PermuterListeRessource(1, &Hote, 0); }
  std::vector<QString> Lignes() const {
    std::vector<QString> n;
    for (uint32_t m : FicheListeMatieres->Lignes) {
      AllerAEnregistrement(TableMatieres, m);
      n.push_back(TableMatieres->Code.EnQString() + "/" + TableMatieres->Libelle.EnQString());
    }
    return n;
  }
  static uint32_t NouvelleMatiere(const char* Libelle, const char* Code) {
    TypeMatiere m;
    ViderMatiere(m);
    m.Libelle = Libelle;
    m.Code = Code;
    EXPECT_TRUE(CreerMatiere(m));
    return NumeroEnregistrement(TableMatieres);
  }
  // A modification walk from that cell: each field opened gets the next text and Enter, the one
  // after the last text gets Escape. The rows as listed when each field opened.
  std::vector<std::vector<QString>> Marcher(const QString& Colonne, int32_t Ligne, std::vector<QString> Textes) {
    TVekSortedStringList* l = FicheListeMatieres->Liste;
    std::vector<std::vector<QString>> vus;
    QPointer<QWidget> dernier;
    QTimer pilote;
    QObject::connect(&pilote, &QTimer::timeout, [&] {
      if (!ChampSimpleEnCours || ChampSimpleEnCours == dernier) return;
      dernier = ChampSimpleEnCours;
      vus.push_back(Lignes());
      if (vus.size() <= Textes.size()) {
        ChampSimpleEnCours->setText(Textes[vus.size() - 1]);
        QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
      } else {
        QTest::keyClick(ChampSimpleEnCours, Qt::Key_Escape);
      }
    });
    pilote.start(5);
    l->Liste()->ModifierLigne({l->RangColonneNommee(Colonne) - 1, l->Liste()->FixedRows() + Ligne - 1});
    pilote.stop();
    return vus;
  }
  TVekPanel Hote;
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
    if (!ChampSimpleEnCours) return;
    champ = true;
    QTest::keyClick(ChampSimpleEnCours, Qt::Key_Escape);
  });
  pilote.start(10);
  l->ModifierLigne({1, l->FixedRows()});
  QTest::qWait(50);
  pilote.stop();
  EXPECT_FALSE(champ);
}

// Creates a subject on the creation row as a user types it: the label, one key per character
// (é as its own key of the AZERTY keyboard), then the proposed code accepted. Gives the text each
// field opened with.
std::vector<QString> CreerEnTapant(const QString& Libelle) {
  TVekStringList* l = FicheListeMatieres->Liste->Liste();
  std::vector<QString> proposes;
  QPointer<QWidget> dernier;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    if (!ChampSimpleEnCours || ChampSimpleEnCours == dernier) return;
    dernier = ChampSimpleEnCours;
    proposes.push_back(ChampSimpleEnCours->text());
    if (proposes.size() == 1) {
      for (QChar c : Libelle) {
        QKeyEvent e(QEvent::KeyPress, c == u'é' ? Qt::Key_Eacute : Qt::Key_A + (c.toUpper().unicode() - u'A'),
                    c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
        QApplication::sendEvent(ChampSimpleEnCours, &e);
      }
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
  return proposes;
}

// Typed as a user types it: the label, then the proposed code accepted; nothing selected, the
// subject gets its own yellow equivalence and the sub-subjects "Ecrit" and "Oral".
TEST_F(ListeMatieres, UneMatiereCreeeEnTapant) {
  Ouvrir();
  const std::vector<QString> proposes = CreerEnTapant(QStringLiteral("Histoire"));
  ASSERT_GE(proposes.size(), 2u);
  EXPECT_EQ(proposes[1], "HISTOI");
  EXPECT_EQ(Lignes(), (std::vector<QString>{"ANG/Anglais", "HISTOI/Histoire"}));
  AllerAEnregistrement(TableMatieres, FicheListeMatieres->Lignes.back());
  const uint32_t meta = TableMatieres->MetaMatiere;
  AllerAEnregistrement(TableMetaMatieres, meta);
  EXPECT_EQ(TableMetaMatieres->Nom.EnQString(), "Histoire");
  EXPECT_EQ(TableMetaMatieres->Couleur, 0x0000FFFFu);
  EXPECT_EQ(NombreSousMatieres(), 3u);  // Oral of Anglais, Ecrit and Oral
  const QString image = QString::fromLocal8Bit(qgetenv("ESKOLAN_CAPTURE"));
  if (!image.isEmpty()) {
    FicheListeMatieres->PanelFenetre->setGeometry(0, 0, 420, 160);
    FicheListeMatieres->PanelFenetre->grab().save(image);
  }
}

// An accented label typed: the proposed code is in capitals, the accented letter too.
TEST_F(ListeMatieres, LeCodeProposeMetLesAccentsEnCapitales) {
  Ouvrir();
  const std::vector<QString> proposes = CreerEnTapant(QString::fromUtf8("Mathématiques"));
  ASSERT_GE(proposes.size(), 2u);
  EXPECT_EQ(proposes[1], QString::fromUtf8("MATHÉM"));
  EXPECT_EQ(Lignes(), (std::vector<QString>{"ANG/Anglais", QString::fromUtf8("MATHÉM/Mathématiques")}));
}

TEST_F(ListeMatieres, UnePaireRepeteeEstRefusee) {
  Ouvrir();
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
  int etape = 0;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    if (FicheParametre != nullptr && FicheParametre->isVisible() && etape == 1) {
      etape = 2;
      ASSERT_TRUE(FicheParametre->EnregistrerLibelleArticle(0, QStringLiteral("Sciences")));
      ViderMetaMatiere(*TableMetaMatieres);
      TableMetaMatieres->Nom = "Sciences";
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
  const uint32_t histoire = NumeroEnregistrement(TableMatieres);
  Ouvrir();
  for (uint32_t l = 1; l <= 2; ++l) FicheListeMatieres->Liste->SelectionnerLigne(l);
  FicheListeMatieres->SurSelection();
  Interaction.Reponses = {mrYes};
  EXPECT_TRUE(SupprimerMatieresSelectionnees());
  EXPECT_FALSE(Interaction.Messages.empty());
  EXPECT_EQ(Lignes(), (std::vector<QString>{"ANG/Anglais"}));
  AllerAEnregistrement(TableMatieres, histoire);
  EXPECT_NE(StatutTable, StatutTrouve);
  EXPECT_EQ(FicheListeMatieres->Liste->NombreLignesSelectionnees(), 1u);
}

// The widths, font and row height of each width class, at activation and at a resize.
TEST_F(ListeMatieres, TaillesParClasse) {
  struct Cas {
    uint8_t Indice;
    bool Petites;
    int32_t ClasseHauteur;
    int32_t Code, Libelle, Equivalence, Points, Ligne;
  };
  const Cas cas[] = {
      {0, true, 1, 62, 120, 138, 8, 16},  {1, true, 2, 72, 160, 182, 8, 17}, {2, false, 3, 72, 100, 122, 7, 18},
      {3, true, 4, 80, 150, 180, 9, 19},  {3, false, 1, 80, 150, 180, 7, 16}, {0, false, 2, 62, 120, 138, 6, 17},
  };
  auto verifier = [](const Cas& c, const char* Quand) {
    TVekSortedStringList* l = FicheListeMatieres->Liste;
    EXPECT_EQ(l->LargeurColonneNommee("ColMatiereCode"), c.Code) << Quand << int(c.Indice);
    EXPECT_EQ(l->LargeurColonneNommee("ColMatiereLibelle"), c.Libelle) << Quand << int(c.Indice);
    EXPECT_EQ(l->LargeurColonneNommee("ColMatiereEquivalence"), c.Equivalence) << Quand << int(c.Indice);
    EXPECT_EQ(l->Liste()->font().pointSize(), c.Points) << Quand << int(c.Indice);
    EXPECT_EQ(l->Liste()->DefaultRowHeight(), c.Ligne) << Quand << int(c.Indice);
  };
  for (const Cas& c : cas) {
    IndiceLargeurEcran = c.Indice;
    PetitesPolices = c.Petites;
    ClasseHauteurEcran = c.ClasseHauteur;
    Ouvrir();
    verifier(c, "activation ");
    FermerListeRessource();
  }
  // The widths follow a change of class while the list is shown.
  Ouvrir();
  for (const Cas& c : cas) {
    IndiceLargeurEcran = c.Indice;
    PetitesPolices = c.Petites;
    ClasseHauteurEcran = c.ClasseHauteur;
    FicheListeMatieres->Retailler();
    verifier(c, "resize ");
  }
  IndiceLargeurEcran = 0;
  PetitesPolices = true;
  ClasseHauteurEcran = 1;
}

// Sorted on the label: a code edited leaves the order (the code only orders equal labels); a label
// edited re-sorts once the walk ends, not while it goes on to the next row.
TEST_F(ListeMatieres, ReTriSeulementApresUneEditionDeLaColonneTriee) {
  NouvelleMatiere("Anglais", "BBB");
  NouvelleMatiere("Latin", "LAT");
  ColonneTriMatieres.Affecter(QStringLiteral("ColMatiereLibelle"));
  Ouvrir();
  ASSERT_EQ(Lignes(), (std::vector<QString>{"ANG/Anglais", "BBB/Anglais", "LAT/Latin"}));
  Marcher("ColMatiereCode", 1, {"ZZZ"});
  EXPECT_EQ(Lignes(), (std::vector<QString>{"ZZZ/Anglais", "BBB/Anglais", "LAT/Latin"}));
  const auto vus = Marcher("ColMatiereLibelle", 1, {"Zoulou"});
  ASSERT_EQ(vus.size(), 2u);
  EXPECT_EQ(vus[1], (std::vector<QString>{"ZZZ/Zoulou", "BBB/Anglais", "LAT/Latin"}));  // walk going on
  EXPECT_EQ(Lignes(), (std::vector<QString>{"BBB/Anglais", "LAT/Latin", "ZZZ/Zoulou"}));
  // Sorted on the code: the code edited on the last row re-sorts at once.
  FicheListeMatieres->Liste->PlacerTri(1, "ColMatiereCode");
  FicheListeMatieres->TrierLesMatieres();
  ASSERT_EQ(Lignes(), (std::vector<QString>{"BBB/Anglais", "LAT/Latin", "ZZZ/Zoulou"}));
  Marcher("ColMatiereCode", 3, {"AAA"});
  EXPECT_EQ(Lignes(), (std::vector<QString>{"AAA/Zoulou", "BBB/Anglais", "LAT/Latin"}));
}

// Typed letters seek by code when the list is sorted on the code, else by label; the dragged
// text is the first selected subject's label.
TEST_F(ListeMatieres, RechercheAuClavierEtTexteGlisse) {
  NouvelleMatiere("Allemand", "ZAL");
  NouvelleMatiere("Latin", "LAT");
  Ouvrir();
  TVekSortedStringList* l = FicheListeMatieres->Liste;
  struct Cas {
    const char* Tri;
    const char* Selectionnee;
  };
  for (const Cas& c : {Cas{"ColMatiereCode", "LAT/Latin"}, Cas{"ColMatiereLibelle", "LAT/Latin"},
                       Cas{"ColMatiereEquivalence", "LAT/Latin"}}) {
    l->PlacerTri(1, c.Tri);
    FicheListeMatieres->TrierLesMatieres();
    l->ViderSelection();
    // "B": by code ANG < B <= LAT; by label Anglais < B <= ... none, so the last, Latin.
    QTest::keyClicks(l->Liste(), "B");
    ASSERT_EQ(l->NombreLignesSelectionnees(), 1u) << c.Tri;
    const uint32_t m = FicheListeMatieres->Lignes[l->LigneSelectionnee(1) - 1];
    AllerAEnregistrement(TableMatieres, m);
    EXPECT_EQ(TableMatieres->Code.EnQString() + "/" + TableMatieres->Libelle.EnQString(), c.Selectionnee) << c.Tri;
  }
  l->PlacerTri(1, "ColMatiereCode");
  FicheListeMatieres->TrierLesMatieres();
  l->ViderSelection();
  QTest::keyClicks(l->Liste(), "Z");  // by code: ZAL, Allemand
  l->SelectionnerLigne(1);             // ANG, Anglais
  EXPECT_EQ(l->SurAccederInfoFantome(l, 0, 0), "Anglais");
  l->ViderSelection();
  EXPECT_EQ(l->SurAccederInfoFantome(l, 0, 0), "");
}

// The "Editer" menu's items of the subject list: shown and enabled for the school with a selection,
// and each reaches its operation through the list's commands.
TEST_F(ListeMatieres, LesCommandesDuMenuEditer) {
  NouvelleMatiere("Latin", "LAT");
  Ouvrir();
  const char* items[] = {"CmdSupprimerSelection", "CmdToutSelectionner", "CmdAffecterMetaMatiere", "Affecterunecouleur1"};
  EtatProgramme e;
  e.Onglet = OngletRessources;
  e.Liste = 1;
  e.NombreSelection = 1;
  EtatsElements r;
  EtatsMenuEditer(e, r);
  for (const char* n : items) EXPECT_TRUE(r[n].Visible && r[n].Actif) << n;
  e.Professeur = 2;
  EtatsMenuEditer(e, r);
  for (const char* n : {"CmdSupprimerSelection", "CmdAffecterMetaMatiere", "Affecterunecouleur1"}) EXPECT_FALSE(r[n].Actif) << n;

  ASSERT_TRUE(ExecuterCommandeListe("CmdToutSelectionner"));
  EXPECT_EQ(DescripteursListesRessources[1].Selection.Nombre, 2u);
  ViderMetaMatiere(*TableMetaMatieres);
  TableMetaMatieres->Nom = "Sciences";
  ASSERT_TRUE(AjouterMetaMatiere());
  static uint32_t sciences;
  sciences = NumeroEnregistrement(TableMetaMatieres);
  ChoisirMetaMatiereMatieres = [](QWidget*) { return sciences; };
  ChoisirCouleurMatieres = [](uint32_t& c) {
    c = 0x00445566u;
    return true;
  };
  ASSERT_TRUE(ExecuterCommandeListe("CmdAffecterMetaMatiere"));
  ASSERT_TRUE(ExecuterCommandeListe("Affecterunecouleur1"));
  for (uint32_t m : FicheListeMatieres->Lignes) {
    AllerAEnregistrement(TableMatieres, m);
    EXPECT_EQ(TableMatieres->MetaMatiere, sciences);
  }
  AllerAEnregistrement(TableMetaMatieres, sciences);
  EXPECT_EQ(TableMetaMatieres->Couleur, 0x00445566u);
  // Anglais is taught in a service: Latin goes, Anglais stays selected.
  Interaction.Reponses = {mrYes};
  ASSERT_TRUE(ExecuterCommandeListe("CmdSupprimerSelection"));
  EXPECT_EQ(Lignes(), (std::vector<QString>{"ANG/Anglais"}));
}

// A press in the colour square asks for colours for the rest of the walk; a new press elsewhere
// in the cell decides again: the equivalence pick list.
TEST_F(ListeMatieres, CouleurChoisieDecideeAChaqueClic) {
  NouvelleMatiere("Latin", "LAT");
  Ouvrir();
  FicheListeMatieres->PanelFenetre->setGeometry(0, 0, 420, 160);
  Hote.show();
  Hote.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Hote));
  static int couleurs, equivalences;
  couleurs = equivalences = 0;
  static uint32_t langues;
  langues = Langues;
  ChoisirCouleurMatieres = [](uint32_t& c) {
    ++couleurs;
    c = 0x00102030u;
    return true;
  };
  ChoisirMetaMatiereMatieres = [](QWidget*) {
    ++equivalences;
    return langues;
  };
  TVekStringList* l = FicheListeMatieres->Liste->Liste();
  const int32_t colonne = FicheListeMatieres->Liste->RangColonneNommee("ColMatiereEquivalence") - 1;
  const QRect cellule = l->CellRect(colonne, l->FixedRows());
  struct Cas {
    int32_t X;  // from the cell's left
    int Couleurs, Equivalences;
  };
  for (const Cas& c : {Cas{3, 2, 0}, Cas{40, 2, 2}, Cas{3, 4, 2}}) {
    // The press selects the row, as the double click that starts the walk would.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(cellule.left() + c.X, cellule.center().y()));
    EXPECT_FALSE(CouleurChoisie) << c.X;
    ASSERT_EQ(DescripteursListesRessources[1].Selection.Nombre, 1u);
    l->ModifierLigne({colonne, l->FixedRows()});  // both rows, the last ends the walk
    EXPECT_EQ(couleurs, c.Couleurs) << c.X;
    EXPECT_EQ(equivalences, c.Equivalences) << c.X;
  }
  EXPECT_TRUE(CouleurChoisie);
  AllerAEnregistrement(TableMetaMatieres, Langues);
  EXPECT_EQ(TableMetaMatieres->Couleur, 0x00102030u);
}

}  // namespace
