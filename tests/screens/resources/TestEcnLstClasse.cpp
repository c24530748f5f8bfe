#include "EcnLstClasse.h"

#include "../../model/EcoleDevoirs.h"

#include "ClavierAzerty.h"
#include "EcnOnglets.h"
#include "EcnSelection.h"
#include "EcnVide.h"
#include "KalColon.h"
#include "KalNiveau.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationDevoirService.h"
#include "Saisies.h"
#include "TextesDessines.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

class ListeClasses : public Devoirs {
 protected:
  void SetUp() override {
    Devoirs::SetUp();
    for (uint32_t c : {ClasseA, ClasseB, ClasseC}) {
      AllerAEnregistrement(TableClasses, c);
      TableClasses->Visible = 1;
      TableClasses->Extraite = 1;
      ModifierEnregistrement(TableClasses);
    }
    FicheListeClasses = new TFicheListeClasses;
    InstallerListeClasses();
    DescripteursListesRessources[3].Liste = ZoneListeRessource(3)->Liste();
    InitialiserEnsemble(DescripteursListesRessources[3].Selection);
    InitialiserEnsemble(DescripteursListesRessources[5].Selection);
    OngletCourant = OngletRessources;
    Hote.resize(600, 400);
    PermuterListeRessource(3, &Hote, 0);
  }
  void TearDown() override {
    FermerListeRessource();
    LibererEnsemble(DescripteursListesRessources[3].Selection);
    LibererEnsemble(DescripteursListesRessources[5].Selection);
    DescripteursListesRessources[3] = DescripteurListeRessource{};
    delete FicheListeClasses;
    FicheListeClasses = nullptr;
    OngletCourant = 0;
    ColonneTriClasses = QStringLiteral("ColClasseNom");
    Devoirs::TearDown();
  }
  std::vector<QString> Noms() const {
    std::vector<QString> n;
    for (uint32_t c : FicheListeClasses->Lignes) {
      AllerAEnregistrement(TableClasses, c);
      n.push_back(TableClasses->Nom.EnQString());
    }
    return n;
  }
  void Selectionner(std::initializer_list<uint32_t> Classes) {
    FicheListeClasses->Liste->ViderSelection();
    for (uint32_t c : Classes)
      FicheListeClasses->Liste->SelectionnerLigne(static_cast<uint32_t>(FicheListeClasses->LigneEnregistrement(c)));
    FicheListeClasses->SurSelection();
  }
  TVekPanel Hote;
};

TEST_F(ListeClasses, LesClassesParNomSansLaReservee) {
  EXPECT_EQ(Noms(), (std::vector<QString>{"1ere C", "2nde A", "2nde B"}));
  EXPECT_EQ(FicheListeClasses->LabelTitre->text(), "Classes : 3 / 3");
  EXPECT_EQ(FicheListeClasses->Liste->ColonneTri(1), "ColClasseNom");
}

// The "Eff." column as a paint of the list shows it, by class name (the size follows the name).
std::map<std::string, std::string> EffectifsPeints() {
  FicheListeClasses->PanelFenetre->setGeometry(0, 30, 600, 370);
  FicheListeClasses->Liste->setGeometry(0, 0, 600, 370);
  const TextesDessines peints(FicheListeClasses->Liste->Liste()->viewport());
  const std::vector<TextesDessines::Texte>& t = peints.Textes;
  std::map<std::string, std::string> effectifs;
  for (std::size_t i = 0; i + 1 < t.size(); ++i)
    if (t[i].Chaine == u"1ere C" || t[i].Chaine == u"2nde A" || t[i].Chaine == u"2nde B")
      effectifs[t[i].Chaine.toStdString()] = t[i + 1].Chaine.toStdString();
  return effectifs;
}

// The sizes a fill counted are painted until the memberships change: the next paint, with no
// fill in between, shows the class's new size.
TEST_F(ListeClasses, LEffectifPeintSuitLesAppartenances) {
  Membre(121, ClasseB, Maiwenn);
  Membre(122, ClasseB, Loic);
  FicheListeClasses->Rafraichir();
  const std::map<std::string, std::string> avant = EffectifsPeints();
  ASSERT_EQ(avant.size(), 3u);
  // As the model counts the current class's students.
  AllerAEnregistrement(TableClasses, ClasseB);
  EXPECT_EQ(avant.at("2nde B"), std::to_string(NombreElevesDeLaClasse()));
  EXPECT_EQ(EffectifsPeints(), avant);
  Membre(123, ClasseB, Yann);
  std::map<std::string, std::string> apres = avant;
  apres["2nde B"] = std::to_string(std::stoi(avant.at("2nde B")) + 1);
  EXPECT_EQ(EffectifsPeints(), apres);
}

TEST_F(ListeClasses, ClesDeTri) {
  Membre(121, ClasseB, Maiwenn);
  Membre(122, ClasseB, Loic);
  struct Cas {
    const char* Colonne;
    std::vector<QString> Ordre;
  };
  const Cas cas[] = {
      // Larger classes first, then the name.
      {"ColClasseEffectif", {"2nde B", "2nde A", "1ere C"}},
      {"ColClasseNiveau", {"1ere C", "2nde A", "2nde B"}},
      // The council date column orders by name.
      {"ColClasseDateConseil", {"1ere C", "2nde A", "2nde B"}},
      {"ColClasseNom", {"1ere C", "2nde A", "2nde B"}},
  };
  for (const Cas& c : cas) {
    FicheListeClasses->Liste->PlacerTri(1, QString::fromLatin1(c.Colonne));
    FicheListeClasses->TrierLesClasses();
    EXPECT_EQ(ColonneTriClasses, QString::fromLatin1(c.Colonne));
    EXPECT_EQ(Noms(), c.Ordre) << c.Colonne;
  }
}

// A typed character reaches the class at or after it in name order (the last one past every
// name), wherever the sort puts it.
TEST_F(ListeClasses, UnCaractereTapeMeneALaClasseQuiLeSuitParLeNom) {
  Membre(121, ClasseB, Maiwenn);
  Membre(122, ClasseB, Loic);
  FicheListeClasses->Liste->PlacerTri(1, QStringLiteral("ColClasseEffectif"));
  FicheListeClasses->TrierLesClasses();
  ASSERT_EQ(Noms(), (std::vector<QString>{"2nde B", "2nde A", "1ere C"}));
  struct Cas {
    const char* Texte;
    uint32_t Classe;
  };
  const Cas cas[] = {{"2", ClasseA}, {"1", ClasseC}, {"3", ClasseB}};
  TVekStringList* l = FicheListeClasses->Liste->Liste();
  for (const Cas& c : cas) {
    Selectionner({ClasseC});
    TaperAzerty(l, QString::fromLatin1(c.Texte));
    const TypeTableauIndices& s = DescripteursListesRessources[3].Selection;
    ASSERT_EQ(s.Nombre, 1u) << c.Texte;
    EXPECT_EQ(s[1], c.Classe) << c.Texte;
  }
}

TEST_F(ListeClasses, CreationSurLaClasseChoisie) {
  Selectionner({ClasseC});
  ASSERT_TRUE(CreerClasseListe(QStringLiteral("1ere D")));
  const uint32_t d = NumeroEnregistrement(TableClasses);
  EXPECT_EQ(TableClasses->Niveau, Premiere);  // inherited from the selected class
  EXPECT_EQ(TableClasses->TypeNotation, TypeNotationParDefaut);
  EXPECT_GT(d, ClasseC);
  // Names are unique whatever the case.
  EXPECT_FALSE(CreerClasseListe(QStringLiteral("2NDE a")));
  EXPECT_FALSE(CreerClasseListe(QStringLiteral("  ")));
  FicheListeClasses->Rafraichir();
  EXPECT_EQ(Noms(), (std::vector<QString>{"1ere C", "1ere D", "2nde A", "2nde B"}));
}

// A new class without level gets the level named after its initial, made when missing.
TEST_F(ListeClasses, UneClasseSansNiveauPrendCeluiDeSonInitiale) {
  std::memset(static_cast<void*>(&ClasseCreation), 0, sizeof ClasseCreation);
  const uint32_t niveaux = NombreNiveaux();
  ASSERT_TRUE(CreerClasseListe(QStringLiteral("terminale S")));
  const uint32_t niveau = TableClasses->Niveau;
  ASSERT_NE(niveau, 0u);
  EXPECT_EQ(NombreNiveaux(), niveaux + 1);
  AllerAEnregistrement(TableNiveaux, niveau);
  EXPECT_EQ(TableNiveaux->Nom.EnQString(), QStringLiteral("T"));
  // A second class of that initial takes the same level.
  ASSERT_TRUE(CreerClasseListe(QStringLiteral("Terminale L")));
  EXPECT_EQ(TableClasses->Niveau, niveau);
  EXPECT_EQ(NombreNiveaux(), niveaux + 1);
}

// A new class asks only its name, typed as a user types it (Shift for the digit and the capital);
// the walk then offers a new creation row, which Escape ends. No pick list opens.
TEST_F(ListeClasses, LaCreationNeDemandeQueLeNom) {
  TVekStringList* l = FicheListeClasses->Liste->Liste();
  int champs = 0;
  bool autreFenetre = false;
  QPointer<QWidget> dernier;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    if (QApplication::activeModalWidget() != nullptr) {
      autreFenetre = true;
      QApplication::activeModalWidget()->close();
      return;
    }
    if (!ChampSimpleEnCours || ChampSimpleEnCours == dernier) return;
    dernier = ChampSimpleEnCours;
    if (champs++ == 0) {
      for (auto [cle, texte] : {std::pair{Qt::Key_Shift, ""}, {Qt::Key_6, "6"}, {Qt::Key_B, "B"}}) {
        QKeyEvent appui(QEvent::KeyPress, cle, Qt::ShiftModifier, QString::fromLatin1(texte));
        QApplication::sendEvent(ChampSimpleEnCours, &appui);
      }
      QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
    } else {
      QTest::keyClick(ChampSimpleEnCours, Qt::Key_Escape);
    }
  });
  pilote.start(10);
  l->SaisirLigneCreation({0, 1});
  pilote.stop();
  EXPECT_EQ(champs, 2);
  EXPECT_FALSE(autreFenetre);
  EXPECT_EQ(Noms(), (std::vector<QString>{"1ere C", "2nde A", "2nde B", "6B"}));
}

// A class name typed is kept without the blanks around it; a name of blanks is refused with
// its own message, not as a duplicate, and the cell is edited again.
TEST_F(ListeClasses, UnNomDeBlancsEstRefuseEtLesBlancsAutourOtes) {
  TVekStringList* l = FicheListeClasses->Liste->Liste();
  const QStringList tapes = {QStringLiteral("   "), QStringLiteral("  2nde C  ")};
  int champs = 0;
  QPointer<QWidget> dernier;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    if (!ChampSimpleEnCours || ChampSimpleEnCours == dernier) return;
    dernier = ChampSimpleEnCours;
    if (champs < tapes.size()) {
      TaperAzerty(ChampSimpleEnCours, tapes[champs]);
      QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
    } else {
      QTest::keyClick(ChampSimpleEnCours, Qt::Key_Escape);
    }
    ++champs;
  });
  pilote.start(10);
  l->SaisirLigneCreation({0, 1});
  pilote.stop();
  EXPECT_EQ(champs, 3);
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{QString::fromUtf8("Le nom ne peut pas être vide !")});
  EXPECT_EQ(Noms(), (std::vector<QString>{"1ere C", "2nde A", "2nde B", "2nde C"}));
}

TEST_F(ListeClasses, RenommerEnDoublonEstRefuse) {
  TVekStringList* l = FicheListeClasses->Liste->Liste();
  ASSERT_EQ(l->FixedRows(), 2);  // title and creation rows in area 1
  int etape = 0;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    if (!ChampSimpleEnCours) return;
    if (etape == 0) {
      ChampSimpleEnCours->setText(QStringLiteral("2nde A"));
      QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
    } else {
      QTest::keyClick(ChampSimpleEnCours, Qt::Key_Escape);
    }
    ++etape;
  });
  pilote.start(20);
  l->ModifierLigne({0, 2});  // the name of "1ere C"
  pilote.stop();
  EXPECT_EQ(etape, 2);  // refused, then edited again and cancelled
  ASSERT_FALSE(Interaction.Messages.empty());
  EXPECT_EQ(Interaction.Messages.front(), "Ce nom est déjà dans la liste !");
  AllerAEnregistrement(TableClasses, ClasseC);
  EXPECT_EQ(TableClasses->Nom.EnQString(), "1ere C");
  EXPECT_FALSE(RenommerClasse(ClasseC, QStringLiteral("2nde B")));
  EXPECT_TRUE(RenommerClasse(ClasseC, QStringLiteral("1ere E")));
}

TEST_F(ListeClasses, SuppressionDUneClasseUtiliseeRefusee) {
  Membre(121, ClasseB, Maiwenn);
  Selectionner({ClasseA});  // it has a service
  EXPECT_FALSE(SupprimerClassesSelectionnees());
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], "Cette classe étant utilisée, elle ne peut être supprimée !");
  Selectionner({ClasseA, ClasseB});
  Interaction.Reponses.push_back(mrYes);
  EXPECT_TRUE(SupprimerClassesSelectionnees());
  EXPECT_EQ(Interaction.Messages.back(),
            "1 classe utilisée ne sera pas supprimée.\r\nVoulez-vous supprimer le reste de la sélection ?");
  EXPECT_EQ(Noms(), (std::vector<QString>{"1ere C", "2nde A"}));
  AllerAEnregistrement(TableEleves, Maiwenn);
  EXPECT_EQ(TableEleves->Annees[1].Classe, 0u);  // she left the deleted class
  EXPECT_EQ(DescripteursListesRessources[3].Selection.Nombre, 1u);
  EXPECT_EQ(DescripteursListesRessources[3].Selection[1], ClasseA);
}

TEST_F(ListeClasses, LaNotationNeToucheJamaisUnePeriodeCloturee) {
  const uint32_t d = NouveauDevoir(1, 2560);
  AllerAEnregistrement(TablePeriodes, 1);
  TablePeriodes->Cloturee = 1;
  ModifierEnregistrement(TablePeriodes);
  EXPECT_FALSE(ChangerNotationClasseListe(ClasseA, 2));
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_TRUE(Interaction.Messages[0].contains("2nde A"));
  AllerAEnregistrement(TableClasses, ClasseA);
  EXPECT_EQ(TableClasses->TypeNotation, 1);
  // Once the period is open again, the link moves to the new scheme.
  AllerAEnregistrement(TablePeriodes, 1);
  TablePeriodes->Cloturee = 0;
  ModifierEnregistrement(TablePeriodes);
  EXPECT_TRUE(ChangerNotationClasseListe(ClasseA, 2));
  AllerAEnregistrement(TableClasses, ClasseA);
  EXPECT_EQ(TableClasses->TypeNotation, 2);
  PremierEnregistrement(TableRelationsDevoirService, 0);
  while (StatutTable > 0 && TableRelationsDevoirService->Devoir != d) EnregistrementSuivant(TableRelationsDevoirService, 0);
  ASSERT_GT(StatutTable, 0);
  AllerAEnregistrement(TablePeriodes, TableRelationsDevoirService->Periode);
  EXPECT_EQ(TablePeriodes->TypeNotation, 2);
}

TEST_F(ListeClasses, DateDuConseilSansPeriodeRefusee) {
  ModeSelectionPeriode = 4;
  PeriodeCourante = 7;
  Selectionner({ClasseA});
  EXPECT_FALSE(AffecterDateConseilClasses(QPoint(10, 10)));
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], "Aucune date de conseil ne peut être indiquée pour cette période !");
  InitialiserSelectionPeriode();
}

// Every column title is read whole, in each width class and font size: "Professeur principal"
// never shows as its middle cut on both sides.
TEST_F(ListeClasses, LesTitresDesColonnesSontLisiblesEnEntier) {
  // The column catalogue of the program, with its own (narrow) widths per width class.
  const bool catalogue = TableColonnes == nullptr;
  if (catalogue) ConstruireCatalogueColonnes();
  const uint8_t indice = IndiceLargeurEcran;
  const int32_t classe = ClasseLargeurEcran;
  const bool petites = PetitesPolices;
  for (bool p : {false, true}) {
    for (uint8_t i = 0; i < 4; ++i) {
      IndiceLargeurEcran = i;
      PetitesPolices = p;
      // As the area shows it: the catalogue's widths for the width class, then the layout.
      ClasseLargeurEcran = i + 1;
      FermerListeRessource();
      PermuterListeRessource(3, &Hote, 0);
      FicheListeClasses->Retailler();
      TVekStringList* l = FicheListeClasses->Liste->Liste();
      const QString capture = qEnvironmentVariable("ESKOLAN_CAPTURE");
      if (!capture.isEmpty()) l->grab().save(capture + QString::number(i) + (p ? "p" : "") + ".png");
      QFont gras = l->font();
      gras.setBold(true);
      const QFontMetrics m(gras);
      const int32_t n = l->NumeroColonne(QStringLiteral("ColClasseProfPrincipal"));
      ASSERT_GT(n, 0);
      const QString titre = i == 3 ? QStringLiteral("Professeur principal") : QStringLiteral("Prof. principal");
      EXPECT_GE(l->LargeurColonne(n), m.horizontalAdvance(titre)) << int(i) << " " << p;
    }
  }
  IndiceLargeurEcran = indice;
  ClasseLargeurEcran = classe;
  PetitesPolices = petites;
  if (catalogue) DetruireCatalogueColonnes();
}

TEST_F(ListeClasses, TexteDeLaDateDuConseil) {
  AllerAEnregistrement(TableClasses, ClasseA);
  TypeClasse c = *TableClasses;
  InitialiserSelectionPeriode();
  PeriodeCourante = 2;
  const int32_t slot = NumeroConseilDePeriode(2);
  c.DatesConseil[slot - 1] = DateVersJours(QDate(2026, 12, 10));
  EXPECT_EQ(TexteClasseDateConseil(c), "10/12/2026");
  ModeSelectionPeriode = 1;
  EXPECT_EQ(TexteClasseDateConseil(c), "");
  ModeSelectionPeriode = 2;
  c.TypeNotation = 2;
  EXPECT_EQ(TexteClasseDateConseil(c), "");
  InitialiserSelectionPeriode();
}

}  // namespace
