#include "EcnAffDonneeMatiere.h"

#include "../../model/EcoleDevoirs.h"

#include "EcnInactivite.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "KalMatiere.h"
#include "KalSousMatiere.h"
#include "KalTables.h"
#include "Saisies.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

class SousMatieresAffichees : public Devoirs {
 protected:
  void SetUp() override {
    Devoirs::SetUp();
    InitialiserEnsemble(DescripteursListesRessources[1].Selection);
    // Allemand: Ecrit and Oral; Latin: Ecrit only; Anglais (the school's): Oral.
    Allemand = NouvelleMatiere("Allemand", "ALL", {"Ecrit", "Oral"});
    Latin = NouvelleMatiere("Latin", "LAT", {"Ecrit"});
  }
  void TearDown() override {
    MasquerSousMatieres();
    LibererFichesDifferees();
    LibererEnsemble(DescripteursListesRessources[1].Selection);
    DescripteursListesRessources[1] = DescripteurListeRessource{};
    ProfesseurCourant = 0;
    DerniersIdentifiantsOrigine = {};
    Devoirs::TearDown();
  }
  static uint32_t NouvelleMatiere(const char* Libelle, const char* Code, std::initializer_list<const char*> Noms) {
    return EcoleServices::MatiereAvecSousMatieres(Libelle, Code, Noms);
  }
  static void Selectionner(std::initializer_list<uint32_t> Matieres) {
    ViderEnsemble(DescripteursListesRessources[1].Selection);
    for (uint32_t m : Matieres) AjouterElement(m, DescripteursListesRessources[1].Selection);
  }
  // The work rows as "name" or "name*" for a name found under one subject only.
  static std::vector<QString> Lignes() {
    RemplirNomsSousMatieres();
    std::vector<QString> r;
    for (const LigneNomSousMatiere& l : TableNomsSousMatieres) r.push_back(l.Nom + (l.NomUnique ? "*" : ""));
    return r;
  }
  static std::vector<QString> NomsDe(uint32_t Matiere) {
    std::vector<QString> r;
    AllerAEnregistrement(TableMatieres, Matiere);
    ParcourirSousMatieres(
        [](void* d) {
          static_cast<std::vector<QString>*>(d)->push_back(TableSousMatieres->Libelle.EnQString());
          return false;
        },
        &r);
    return r;
  }
  uint32_t Allemand = 0, Latin = 0;
  TVekPanel Hote;
};

TEST_F(SousMatieresAffichees, NomsFusionnesEtTitres) {
  struct Cas {
    std::vector<uint32_t> Selection;
    std::vector<QString> Lignes;
    const char* Titre;
  };
  const Cas cas[] = {
      {{}, {}, "Sélectionnez une matière "},
      {{Allemand}, {"Ecrit*", "Oral*"}, "Sous-matières de la matière Allemand"},
      // Oral is under Allemand only: shown in silver.
      {{Allemand, Latin}, {"Ecrit", "Oral*"}, "Sous-matières de la sélection "},
      {{Allemand, Latin, Anglais}, {"Ecrit", "Oral"}, "Sous-matières de la sélection "},
  };
  for (const Cas& c : cas) {
    ViderEnsemble(DescripteursListesRessources[1].Selection);
    for (uint32_t m : c.Selection) AjouterElement(m, DescripteursListesRessources[1].Selection);
    EXPECT_EQ(Lignes(), c.Lignes) << c.Titre;
    EXPECT_EQ(TitreSousMatieres(), QString::fromUtf8(c.Titre));
  }
  // A subject without sub-subjects empties the list.
  const uint32_t vide = NouvelleMatiere("Grec", "GRE", {});
  Selectionner({vide});
  EXPECT_TRUE(Lignes().empty());
}

TEST_F(SousMatieresAffichees, CreerEtRenommerSousChaqueMatiere) {
  Selectionner({Allemand, Latin});
  // Oral exists under Allemand: created under Latin, nothing said.
  EXPECT_TRUE(EnregistrerNomSousMatiere(true, {}, QStringLiteral("Oral")));
  EXPECT_TRUE(Interaction.Messages.empty());
  EXPECT_EQ(NomsDe(Latin), (std::vector<QString>{"Ecrit", "Oral"}));
  // Under every selected subject already: refused.
  EXPECT_FALSE(EnregistrerNomSousMatiere(true, {}, QStringLiteral("Ecrit")));
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages.back(), "Ce nom est déjà dans la liste");
  // Renaming Oral where only Anglais has it among the selected.
  const uint32_t grec = NouvelleMatiere("Grec", "GRE", {"Ecrit"});
  Selectionner({Anglais, grec});
  EXPECT_TRUE(EnregistrerNomSousMatiere(false, QStringLiteral("Oral"), QStringLiteral("TP")));
  EXPECT_EQ(NomsDe(Anglais), (std::vector<QString>{"TP"}));
  // A renaming refused under one of them counts as refused.
  Selectionner({Allemand, Latin});
  EXPECT_FALSE(EnregistrerNomSousMatiere(false, QStringLiteral("Oral"), QStringLiteral("Ecrit")));
  EXPECT_EQ(NomsDe(Allemand), (std::vector<QString>{"Ecrit", "Oral"}));
}

TEST_F(SousMatieresAffichees, SuppressionParNomExact) {
  TypeTableauIndices s;
  InitialiserEnsemble(s);
  Selectionner({Allemand, Latin, Anglais});
  SousMatieresNommees(DescripteursListesRessources[1].Selection, QStringLiteral("Ecrit"), s);
  EXPECT_EQ(s.Nombre, 2u);
  ViderEnsemble(s);
  SousMatieresNommees(DescripteursListesRessources[1].Selection, QStringLiteral("ecrit"), s);
  EXPECT_EQ(s.Nombre, 0u);
  LibererEnsemble(s);
}

TEST_F(SousMatieresAffichees, SuppressionDepuisLaListeSousChaqueMatiere) {
  // Grec has "ecrit": not the same name.
  const uint32_t grec = NouvelleMatiere("Grec", "GRE", {"ecrit", "Oral"});
  Selectionner({Allemand, Latin, grec});
  Hote.resize(600, 400);
  AfficherSousMatieres(&Hote);
  ASSERT_EQ(Lignes(), (std::vector<QString>{"Ecrit", "Oral", "ecrit*"}));
  TVekSortedStringList* l = FicheAffichageDonneeMatiere->ListeDonneeMatiere;
  struct Cas {
    int32_t Reponse;
    std::vector<QString> Allemand, Latin, Grec;
  };
  const Cas cas[] = {
      {mrCancel, {"Ecrit", "Oral"}, {"Ecrit"}, {"ecrit", "Oral"}},  // nothing deleted
      {mrYes, {"Oral"}, {}, {"ecrit", "Oral"}},
  };
  for (const Cas& c : cas) {
    l->ViderSelection();
    l->SelectionnerLigne(1);  // "Ecrit"
    Interaction.Reponses.push_back(c.Reponse);
    l->SurSuppression(l);
    EXPECT_EQ(NomsDe(Allemand), c.Allemand) << c.Reponse;
    EXPECT_EQ(NomsDe(Latin), c.Latin) << c.Reponse;
    EXPECT_EQ(NomsDe(grec), c.Grec) << c.Reponse;
  }
  // Typed text: the first name at or after it, else the last row.
  for (auto [texte, ligne] : {std::pair{"O", 1}, {"E", 1}, {"z", 2}}) EXPECT_EQ(l->SurParseur(l, texte), ligne) << texte;
  // The list shows what is left; the school's Anglais kept its own.
  EXPECT_EQ(l->Liste()->RowCount() - l->Liste()->FixedRows(), 2);
  EXPECT_EQ(NomsDe(Anglais), (std::vector<QString>{"Oral"}));
}

// Suppr on a clicked row asks what a drag of the row out of the list asks, and deletes the same.
TEST_F(SousMatieresAffichees, SupprFaitCeQueFaitLeGlisserHorsDeLaListe) {
  Selectionner({Allemand, Latin});
  Hote.resize(600, 400);
  Hote.show();
  AfficherSousMatieres(&Hote);
  FicheAffichageDonneeMatiere->PanelDonneeMatiere->setGeometry(0, 0, 600, 400);
  QApplication::processEvents();
  ASSERT_EQ(Lignes(), (std::vector<QString>{"Ecrit", "Oral*"}));
  TVekStringList* g = FicheAffichageDonneeMatiere->ListeDonneeMatiere->Liste();
  ASSERT_GT(g->viewport()->height(), g->CellRect(0, g->FixedRows() + 1).bottom());
  const auto point = [g](int Ligne) { return QPoint(10, g->CellRect(0, g->FixedRows() + Ligne - 1).top() + 5); };
  const auto suppr = [&](int Ligne) {
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, point(Ligne));
    QTest::keyClick(g, Qt::Key_Delete);
  };
  // The row pressed, dragged and dropped out of the list.
  const auto glisser = [&](int Ligne) {
    const QPoint dehors(g->viewport()->width() + 40, point(Ligne).y());
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, point(Ligne));
    QTest::mouseMove(g->viewport(), point(Ligne) + QPoint(8, 0));
    QTest::mouseMove(g->viewport(), dehors);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, dehors);
  };
  struct Cas {
    const char* Nom;
    std::function<void(int)> Geste;
    int Ligne;
    int32_t Reponse;
    std::vector<QString> Allemand, Latin;
  };
  const Cas cas[] = {
      {"Ecrit glissé, refusé", glisser, 1, mrCancel, {"Ecrit", "Oral"}, {"Ecrit"}},
      {"Ecrit et Suppr, refusé", suppr, 1, mrCancel, {"Ecrit", "Oral"}, {"Ecrit"}},
      {"Ecrit et Suppr, accepté", suppr, 1, mrYes, {"Oral"}, {}},
      {"Oral et Suppr, accepté", suppr, 1, mrYes, {}, {}},
  };
  std::vector<QString> questions;
  for (const Cas& c : cas) {
    Interaction.Messages.clear();
    Interaction.Reponses.push_back(c.Reponse);
    c.Geste(c.Ligne);
    ASSERT_EQ(Interaction.Messages.size(), 1u) << c.Nom;
    questions.push_back(Interaction.Messages.front());
    EXPECT_EQ(NomsDe(Allemand), c.Allemand) << c.Nom;
    EXPECT_EQ(NomsDe(Latin), c.Latin) << c.Nom;
  }
  EXPECT_EQ(questions[0], questions[1]) << "la même question";
  EXPECT_EQ(g->RowCount() - g->FixedRows(), 0);
  // No row left to select: Suppr does nothing.
  Interaction.Messages.clear();
  QTest::keyClick(g, Qt::Key_Delete);
  EXPECT_TRUE(Interaction.Messages.empty());
}

TEST_F(SousMatieresAffichees, LaSelectionRendCouranteLaSousMatiereDeLaDerniereMatiere) {
  struct Cas {
    std::vector<uint32_t> Selection;
    uint32_t Ligne;
    const char* Nom;
    uint32_t Matiere;  // owner of the current sub-subject
  };
  const Cas cas[] = {
      {{Allemand, Latin}, 1, "Ecrit", 0},  // both have it: Latin's, found last
      {{Allemand, Latin}, 2, "Oral", 1},   // only Allemand has Oral
  };
  Hote.resize(600, 400);
  for (const Cas& c : cas) {
    ViderEnsemble(DescripteursListesRessources[1].Selection);
    for (uint32_t m : c.Selection) AjouterElement(m, DescripteursListesRessources[1].Selection);
    MasquerSousMatieres();
    AfficherSousMatieres(&Hote);
    TVekSortedStringList* l = FicheAffichageDonneeMatiere->ListeDonneeMatiere;
    PremierEnregistrement(TableSousMatieres, 0);
    l->SelectionnerLigne(c.Ligne);
    l->SurSelection(l);
    EXPECT_EQ(TableSousMatieres->Libelle.EnQString(), QString::fromUtf8(c.Nom)) << c.Nom;
    TypeTableauIndices proprietaire, attendue;
    InitialiserEnsemble(proprietaire);
    InitialiserEnsemble(attendue);
    AjouterElement(c.Matiere == 0 ? Latin : Allemand, proprietaire);
    SousMatieresNommees(proprietaire, QString::fromUtf8(c.Nom), attendue);
    ASSERT_EQ(attendue.Nombre, 1u);
    EXPECT_EQ(NumeroEnregistrement(TableSousMatieres), attendue[1]) << c.Nom;
    LibererEnsemble(proprietaire);
    LibererEnsemble(attendue);
  }
}

// Before a resize: the sizes of the width class; the window centred in the upper half, as wide as
// the list panel with its scroll bar; the title on top, the list 3 pixels below it.
TEST_F(SousMatieresAffichees, DispositionAvantUnRetaillage) {
  Selectionner({Allemand});
  Hote.resize(700, 500);
  Hote.show();
  AfficherSousMatieres(&Hote);
  TFicheAffichageDonneeMatiere& f = *FicheAffichageDonneeMatiere;
  LargeurDefilement = 20;
  struct Cas {
    uint8_t Indice;
    bool Petites;
    int32_t ClasseHauteur;
    QSize Panneau;
    int32_t Colonne, Points, Ligne;
    QRect Fenetre;  // the list panel as wide, 24 lower and 24 shorter
  };
  const Cas cas[] = {
      {0, true, 1, {600, 301}, 100, 8, 16, {238, 0, 124, 148}},
      {1, false, 2, {601, 300}, 200, 7, 17, {188, 0, 224, 148}},
      {2, true, 3, {600, 400}, 300, 8, 18, {138, 0, 324, 198}},
      {3, true, 4, {640, 401}, 400, 9, 19, {108, 0, 424, 198}},
      {3, false, 4, {300, 240}, 400, 7, 19, {0, 0, 300, 118}},  // narrower than the column
      {3, false, 4, {300, 5}, 400, 7, 19, {0, 0, 300, 118}},    // too low: the window stays
  };
  // The list tall enough for its rows: no scroll bar counted in its width.
  f.PanelDonneeMatiere->setGeometry(0, 0, 640, 400);
  for (const Cas& c : cas) {
    IndiceLargeurEcran = c.Indice;
    PetitesPolices = c.Petites;
    ClasseHauteurEcran = c.ClasseHauteur;
    f.PanelDonneeMatiere->setGeometry(QRect(QPoint(0, 0), c.Panneau));
    TVekSortedStringList* l = f.ListeDonneeMatiere;
    EXPECT_EQ(l->LargeurColonneNommee("1"), c.Colonne) << c.Panneau.width();
    EXPECT_EQ(l->Liste()->font().pointSize(), c.Points) << c.Panneau.width();
    EXPECT_EQ(l->Liste()->DefaultRowHeight(), c.Ligne) << c.Panneau.width();
    EXPECT_EQ(f.PanelFenetreDonneeMatiere->geometry(), c.Fenetre) << c.Panneau.width();
    EXPECT_EQ(f.PanelTitreDonneeMatiere->geometry(), QRect(0, 1, c.Fenetre.width(), 20)) << c.Panneau.width();
    EXPECT_EQ(f.PanelListeDonneeMatiere->geometry(), QRect(0, 24, c.Colonne + 24, c.Fenetre.height() - 24))
        << c.Panneau.width();
  }
  // The resize entry: the view's width by class, at the right of the client area.
  LargeurClient = 1000;
  HauteurUtile = 600;
  // The page spans the client area, as in the program.
  f.PanelDonneeMatiere->parentWidget()->resize(1000, 600);
  for (auto [indice, largeur] : {std::pair{0, 240}, {1, 310}, {2, 430}, {3, 585}}) {
    IndiceLargeurEcran = static_cast<uint8_t>(indice);
    RetaillerSousMatieres();
    EXPECT_EQ(f.PanelDonneeMatiere->geometry(), QRect(1000 - largeur, 30, largeur, 570)) << indice;
    EXPECT_EQ(f.ListeDonneeMatiere->LargeurColonneNommee("1"), 100 * (indice + 1)) << indice;
  }
  LargeurClient = 0;
  HauteurUtile = 0;
  const QString capture = QString::fromLocal8Bit(qgetenv("ESKOLAN_CAPTURE"));
  if (!capture.isEmpty()) {
    f.PanelDonneeMatiere->setGeometry(0, 0, 430, 400);
    f.PanelDonneeMatiere->grab().save(capture);
  }
  IndiceLargeurEcran = 0;
  PetitesPolices = true;
  ClasseHauteurEcran = 1;
}

TEST_F(SousMatieresAffichees, UnProfesseurNEditePasLesSousMatieresDeLEtablissement) {
  ProfesseurCourant = 2;
  DerniersIdentifiantsOrigine[SlotDeSection(SectionSousMatieres)] = 95;  // Oral of Anglais came with the copy
  Selectionner({Anglais});
  Hote.resize(600, 400);
  AfficherSousMatieres(&Hote);
  TVekStringList* l = FicheAffichageDonneeMatiere->ListeDonneeMatiere->Liste();
  ASSERT_EQ(l->FixedRows(), 2);
  bool champ = false;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    if (!ChampSimpleEnCours) return;
    champ = true;
    QTest::keyClick(ChampSimpleEnCours, Qt::Key_Escape);
  });
  pilote.start(10);
  l->ModifierLigne({0, 2});
  pilote.stop();
  EXPECT_FALSE(champ);
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages.front(), "Cette sous-matière ne peut être éditée qu'avec Eskolan !");
  // With nothing selected: no creation row.
  Selectionner({});
  RafraichirSousMatieres();
  EXPECT_EQ(l->FixedRows(), 1);
}

// A teacher renaming "Ecrit" with two subjects selected renames his own and leaves the school's,
// telling him so, as deleting does.
TEST_F(SousMatieresAffichees, UnProfesseurNeRenommePasLaSousMatiereProtegeeDUneAutreMatiere) {
  // His "Ecrit" under Anglais, made in his copy after the school's (Allemand's came with it).
  ViderSousMatiere(*TableSousMatieres);
  TableSousMatieres->Libelle = "Ecrit";
  ASSERT_TRUE(AjouterSousMatiere(Anglais));
  ProfesseurCourant = 2;
  DerniersIdentifiantsOrigine[SlotDeSection(SectionSousMatieres)] = static_cast<int32_t>(TableSousMatieres->Identifiant) - 1;
  Selectionner({Allemand, Anglais});
  Hote.resize(600, 400);
  AfficherSousMatieres(&Hote);
  ASSERT_EQ(Lignes(), (std::vector<QString>{"Ecrit", "Oral"}));
  TVekStringList* l = FicheAffichageDonneeMatiere->ListeDonneeMatiere->Liste();
  int champs = 0;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    if (!ChampSimpleEnCours) return;
    TChampsSaisieSimple* champ = ChampSimpleEnCours;
    if (champs++ == 0) {
      champ->selectAll();
      QTest::keyClicks(champ, QStringLiteral("Examen"));
      QTest::keyClick(champ, Qt::Key_Return);
    } else {
      QTest::keyClick(champ, Qt::Key_Escape);
    }
  });
  pilote.start(10);
  l->ModifierLigne({0, 2});  // "Ecrit"
  pilote.stop();
  EXPECT_GE(champs, 1);
  EXPECT_EQ(NomsDe(Anglais), (std::vector<QString>{"Examen", "Oral"}));
  EXPECT_EQ(NomsDe(Allemand), (std::vector<QString>{"Ecrit", "Oral"}));
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages.front(),
            "Une des sous-matières n'a pas été renommée : elle ne peut être éditée qu'avec Eskolan !");
}

}  // namespace
