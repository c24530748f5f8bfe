/*
 * Tests the page that shows and edits a student's previous school year: establishment, formation,
 * class and six ranked options. The fixture builds the tables, selects Jean in resource list 5 and
 * docks the page; the tests then act on its combos or option list and read the student's record
 * back. Year index 0 is the previous year and 1 the current one, and several checks make sure that
 * index 1 is left alone. The subject pick list blocks its caller, so a timer started beforehand
 * validates a row in it.
 */
#include "EcnAffAnneePrecedente.h"

#include "EcnInactivite.h"
#include "EcnOnglets.h"
#include "ChoixSelection.h"
#include "EcnSelection.h"
#include "InteractionScriptee.h"
#include "KalAffInfosEleveIdent.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "KalEtablissement.h"
#include "KalFichier.h"
#include "KalMEF.h"
#include "KalMatiere.h"
#include "KalProfesseur.h"
#include "KalTables.h"
#include "TableInd.h"
#include "VCLListeColonnes.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

class PageAnneePrecedente : public ::testing::Test {
 protected:
  InteractionScriptee Interaction;
  TVekPanel Hote;
  uint32_t Jean = 0, C6A = 0, C5B = 0, Hugo = 0, Sixieme = 0;

  // The classes, establishment, formation and student are created before the page is shown, so
  // that its combos have them to offer. Each number is read right after its creation, while the
  // new record is still the current one of its table.
  void SetUp() override {
    ProfesseurCourant = 0;
    CreerToutesTables();
    AjouterDonneesParDefaut();
    FixerInteraction(&Interaction);
    FixerMarquageBase([] {});
    ListeRessourceCourante = 5;
    ASSERT_TRUE(CreerEnregistrementIdent(TableIdentClasses, {"6A"}));
    C6A = NumeroEnregistrement(TableClasses);
    ASSERT_TRUE(CreerEnregistrementIdent(TableIdentClasses, {"5B"}));
    C5B = NumeroEnregistrement(TableClasses);
    ASSERT_TRUE(CreerEnregistrementIdent(TableIdentEtablissements, {"CLG", "Victor Hugo", "Lille"}));
    Hugo = NumeroEnregistrement(TableEtablissements);
    ASSERT_TRUE(CreerEnregistrementIdent(TableIdentMEF, {"Sixième"}));
    Sixieme = NumeroEnregistrement(TableMEF);
    ViderEleve(*TableEleves);
    TableEleves->Nom = "DUPONT";
    TableEleves->Prenoms = "Jean";
    // Jean joins 5B for the current year, Annees[1]; the previous year, Annees[0], starts without
    // a class.
    ASSERT_TRUE(AjouterEleve(C5B));
    Jean = NumeroEnregistrement(TableEleves);
    ViderEnsemble(DescripteursListesRessources[5].Selection);
    AjouterElement(Jean, DescripteursListesRessources[5].Selection);
    Hote.resize(700, 400);
    Hote.show();
    AfficherFicheAnneePrecedente(&Hote);
    ASSERT_NE(Fiche(), nullptr);
  }
  // The page is hidden and the deferred forms released while the tables still exist. The globals
  // that point to this fixture or describe its selection are reset as well, since the next test
  // shares them.
  void TearDown() override {
    MasquerFicheAnneePrecedente();
    LibererFichesDifferees();
    EffacerActionDifferee();
    DescripteursListesRessources[5] = DescripteurListeRessource{};
    ListeRessourceCourante = 0;
    ProfesseurCourant = 0;
    FixerMarquageBase(nullptr);
    FixerInteraction(nullptr);
    DetruireToutesTables();
  }
  static TFicheAnneePrecedente* Fiche() { return FicheAnneePrecedente; }
  // Moves the student table back to Jean before reading, as other calls may have left it
  // elsewhere. The result is a copy: read it again after each change.
  TypeAnneeEleve Annee() const {
    AllerAEnregistrement(TableEleves, Jean);
    return TableEleves->Annees[0];
  }
  // Adds a subject with the same text as code and label, and returns its record number. A failure
  // is reported with EXPECT_TRUE because ASSERT_TRUE cannot be used in a function that returns a
  // value.
  static uint32_t Matiere(const char* Code) {
    ViderMatiere(*TableMatieres);
    TableMatieres->Code = Code;
    TableMatieres->Libelle = Code;
    EXPECT_TRUE(AjouterMatiere(0, false));
    return NumeroEnregistrement(TableMatieres);
  }
};

TEST_F(PageAnneePrecedente, LesCombosStockentLAnneePrecedenteSansRetourAAucuneClasse) {
  TFicheAnneePrecedente* f = Fiche();
  EXPECT_EQ(f->PanelTitreAnneePrecedente->text(), QString::fromUtf8("Scolarité de l'année précédente de DUPONT Jean"));
  EXPECT_TRUE(f->PanelAffichageAnneePrecedente->isEnabled());
  // The class combo has no empty item, so no class means index -1; the establishment combo has one
  // at index 0.
  EXPECT_EQ(f->CBClasseAP->currentIndex(), -1) << "sans classe, le combo reste vide";
  EXPECT_EQ(f->CBEtablissementAP->currentIndex(), 0);
  // The header row and one row for each of the six option ranks.
  EXPECT_EQ(f->ListeOptionsAnneePrecedente->RowCount(), 1 + 6);

  // findText returns -1 when the label is not there, so a change in the wording of an item shows
  // up as a failure in the checks that follow.
  f->CBEtablissementAP->setCurrentIndex(f->CBEtablissementAP->findText(QStringLiteral("CLG Victor Hugo - Lille")));
  f->CBFormationAP->setCurrentIndex(f->CBFormationAP->findText(QString::fromUtf8("Sixième")));
  f->CBClasseAP->setCurrentIndex(f->CBClasseAP->findText(QStringLiteral("6A")));
  EXPECT_EQ(Annee().Etablissement, Hugo);
  EXPECT_EQ(Annee().MEF, Sixieme);
  EXPECT_EQ(Annee().Classe, C6A);
  AllerAEnregistrement(TableEleves, Jean);
  EXPECT_EQ(TableEleves->Annees[1].Classe, C5B) << "l'année en cours n'est pas touchée";

  // The empty items clear the formation and the establishment; no item clears the class.
  f->CBEtablissementAP->setCurrentIndex(0);
  f->CBFormationAP->setCurrentIndex(0);
  // Index -1 empties the combo on screen but stores nothing: the record keeps 6A, and the refresh
  // below brings it back into the combo.
  f->CBClasseAP->setCurrentIndex(-1);
  EXPECT_EQ(Annee().Etablissement, 0u);
  EXPECT_EQ(Annee().MEF, 0u);
  EXPECT_EQ(Annee().Classe, C6A);
  f->RafraichirFicheAnneePrecedente();
  EXPECT_EQ(f->CBClasseAP->currentText(), QStringLiteral("6A"));
  EXPECT_TRUE(Interaction.Messages.empty());
  const QImage image = f->PanelAnneePrecedente->grab().toImage();
  EXPECT_FALSE(image.isNull());
  image.save(QStringLiteral("/tmp/page-annee-precedente.png"));
}

// The subject pick list under the cell sets the previous year's option of the row's rank;
// "Aucune" removes it.
TEST_F(PageAnneePrecedente, LOptionChoisieDansLaListeDesMatieres) {
  const uint32_t esp = Matiere("ESP");
  // The pick list is a global form that the page uses but does not create; the test owns it, and
  // sets the pointer back to null after deleting it.
  FicheSelection = new TFicheSelection;
  // The second pass picks record 1, "Aucune": rank 3 holds ESP after the first pass and 0 after
  // the second.
  for (uint32_t choix : {esp, 1u}) {
    QTimer pilote;
    QObject::connect(&pilote, &QTimer::timeout, [choix] {
      if (FicheSelection == nullptr || !FicheSelection->isVisible()) return;
      ValiderLigneDeSelection(static_cast<int32_t>(choix));
    });
    pilote.start(5);
    // Returns once the pick list has closed; the timer above is what closes it.
    Fiche()->ChoisirOptionAnneePrecedente(3);
    pilote.stop();
    EXPECT_EQ(MatiereOptionEleve(Jean, 3, 0), choix == 1 ? 0u : esp);
    EXPECT_EQ(MatiereOptionEleve(Jean, 3, 1), 0u) << "l'année en cours n'est pas touchée";
  }
  delete FicheSelection;
  FicheSelection = nullptr;
}

// Ranks 2 to 6 held: the subject chosen on rank 2 through a double click on the row is
// inserted there, the others move down and the sixth is dropped.
TEST_F(PageAnneePrecedente, UneOptionChoisieSurUnRangOccupeSInsere) {
  std::vector<uint32_t> m;
  for (const char* code : {"ANG", "ESP", "LAT", "GRE", "ALL", "ITA", "RUS"}) m.push_back(Matiere(code));
  // Ranks 1 to 6 receive ANG to ITA; RUS, m[6], is held nowhere and is the one to insert.
  for (uint32_t r = 1; r <= 6; ++r) ModifierOptionEleveRang(Jean, r, m[r - 1], 0);
  FicheSelection = new TFicheSelection;
  QTimer pilote;
  const int32_t rus = static_cast<int32_t>(m[6]);
  int ouvertures = 0;
  QObject::connect(&pilote, &QTimer::timeout, [rus, &ouvertures] {
    if (FicheSelection == nullptr || !FicheSelection->isVisible()) return;
    // Counts the ticks that find the list visible: a total of 1 means it opened once and closed at
    // the first validation.
    ++ouvertures;
    ValiderLigneDeSelection(rus);
  });
  pilote.start(5);
  TVekStringList* l = Fiche()->ListeOptionsAnneePrecedente;
  // The first row after the fixed ones is rank 1, so FixedRows() + 1 is rank 2.
  const QPoint cellule = l->CellRect(2, l->FixedRows() + 1).center();
  QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, cellule);
  QTest::mouseDClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, cellule);
  pilote.stop();
  EXPECT_EQ(ouvertures, 1);
  std::vector<uint32_t> rangs;
  for (uint32_t r = 1; r <= 6; ++r) rangs.push_back(MatiereOptionEleve(Jean, r, 0));
  // From ANG ESP LAT GRE ALL ITA to ANG RUS ESP LAT GRE ALL: rank 1 is untouched and ITA is lost.
  EXPECT_EQ(rangs, (std::vector<uint32_t>{m[0], m[6], m[1], m[2], m[3], m[4]}));
  delete FicheSelection;
  FicheSelection = nullptr;
}

// Choosing on rank 3, through a double click, the subject already held at rank 1: the pick
// list closes on a message naming that rank and the options stay as they were.
TEST_F(PageAnneePrecedente, UneMatiereDejaOptionEstRefuseeAvecSonRang) {
  const uint32_t ang = Matiere("ANG"), esp = Matiere("ESP");
  // Rank 2 is left empty on purpose: the final check also shows that a refusal does not close the
  // gap.
  ModifierOptionEleveRang(Jean, 1, ang, 0);
  ModifierOptionEleveRang(Jean, 3, esp, 0);
  FicheSelection = new TFicheSelection;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [ang] {
    if (FicheSelection == nullptr || !FicheSelection->isVisible()) return;
    ValiderLigneDeSelection(static_cast<int32_t>(ang));
  });
  pilote.start(5);
  TVekStringList* l = Fiche()->ListeOptionsAnneePrecedente;
  // Two rows below the first one: rank 3, which holds ESP.
  const QPoint cellule = l->CellRect(2, l->FixedRows() + 2).center();
  QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, cellule);
  QTest::mouseDClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, cellule);
  pilote.stop();
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("Cette matière est déjà l'option 1 de l'élève."));
  std::vector<uint32_t> rangs;
  for (uint32_t r = 1; r <= 6; ++r) rangs.push_back(MatiereOptionEleve(Jean, r, 0));
  EXPECT_EQ(rangs, (std::vector<uint32_t>{ang, 0, esp, 0, 0, 0}));
  delete FicheSelection;
  FicheSelection = nullptr;
}

TEST_F(PageAnneePrecedente, SansEleveEtPourUnEnseignant) {
  TFicheAnneePrecedente* f = Fiche();
  // The page follows the selection only when refreshed. Without a student it asks for one,
  // disables its panel, keeps just the header of the options and leaves the establishment at -1
  // instead of the empty item 0.
  ViderEnsemble(DescripteursListesRessources[5].Selection);
  f->RafraichirFicheAnneePrecedente();
  EXPECT_EQ(f->PanelTitreAnneePrecedente->text(), QString::fromUtf8("Sélectionnez un élève"));
  EXPECT_FALSE(f->PanelAffichageAnneePrecedente->isEnabled());
  EXPECT_EQ(f->ListeOptionsAnneePrecedente->RowCount(), 1);
  EXPECT_EQ(f->CBEtablissementAP->currentIndex(), -1);

  // A teacher's form: nothing can be edited, not even an option.
  MasquerFicheAnneePrecedente();
  // The first form is released before the page is shown again in teacher mode; f is then read
  // again, as the old pointer is no longer valid.
  LibererFichesDifferees();
  ProfesseurCourant = 2;
  AjouterElement(Jean, DescripteursListesRessources[5].Selection);
  AfficherFicheAnneePrecedente(&Hote);
  f = Fiche();
  ASSERT_NE(f, nullptr);
  for (QComboBox* c : {f->CBFormationAP, f->CBClasseAP, f->CBEtablissementAP}) EXPECT_FALSE(c->isEnabled());
  const uint32_t esp = Matiere("ESP");
  ModifierOptionEleveRang(Jean, 1, esp, 0);
  // No timer runs here to answer a pick list, so the call has to return by itself, with ESP still
  // at rank 1.
  f->ChoisirOptionAnneePrecedente(1);
  EXPECT_EQ(MatiereOptionEleve(Jean, 1, 0), esp);
}

}  // namespace
