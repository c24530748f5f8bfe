/*
 * Drives the statement tab of the NOTES area as a user would: pick a class, pick a student, read
 * the grades, type a comment, then meet a closed period. The fixture puts scripted lists where the
 * resource lists would be and writes grades straight into the tables. Tab, selections and loaded
 * file are all global state, so SetUp fills them and TearDown undoes them in a fixed order. A test
 * writes its grades, opens the tab, then makes its choices, and the title and grid follow each
 * step.
 */
#include "../../model/EcoleDevoirs.h"
#include "EcransScriptes.h"

#include "EcnAffReleve.h"
#include "EcnInactivite.h"
#include "EcnLstEleveSelection.h"
#include "EcnNote.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "KalFichier.h"
#include "Saisies.h"

#include <QApplication>
#include <QTest>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Points go in the high byte and hundredths in the low one: N(8, 50) is 8 * 256 + 50 = 2098.
constexpr ValeurNote N(int Points, int Centiemes = 0) { return static_cast<ValeurNote>(Points * 256 + Centiemes); }

// The NOTES area on its "Relevé de notes" tab, over stand-in resource lists.
class EcranReleve : public Devoirs {
 protected:
  std::unique_ptr<TZoneEcran> Notes;
  // Slot 0 stays empty, so that the index is the list kind, from 1 to 5.
  std::unique_ptr<ZoneScriptee> Listes[6];
  TVekPanel* Hotes[6] = {};

  void SetUp() override {
    Devoirs::SetUp();
    ChoisirPremierTrimestre();
    FixerMaintenantAppartenances(45600);
    Notes = InitialiserZoneNotes();
    for (uint8_t k = 1; k <= 5; ++k) {
      DescripteurListeRessource d;
      InitialiserEnsemble(d.Selection);
      Listes[k] = std::make_unique<ZoneScriptee>(TZoneEcran::GenreListe, k);
      Listes[k]->SurAfficher = [this, k](QWidget* Hote, int32_t) { Hotes[k] = static_cast<TVekPanel*>(Hote); };
      // The set initialised in d passes to the global descriptor with this copy; TearDown releases
      // it there.
      DescripteursListesRessources[k] = d;
    }
    OngletCourant = 0;
    ListeRessourceCourante = 0;
    ProfesseurCourant = 0;
    FichierKAL.FixerCharge(true);
  }

  void TearDown() override {
    // Leaving the tab closes the statement first, while the selection sets and forms released
    // below still exist.
    PermuterOnglet(0, 0);
    FichierKAL.FixerCharge(false);
    LibererFichesDifferees();
    for (DescripteurListeRessource& d : DescripteursListesRessources) {
      LibererEnsemble(d.Selection);
      d = DescripteurListeRessource{};
    }
    DescripteursOnglets[OngletNotes] = DescripteurOnglet{};
    FixerMaintenantAppartenances(0);
    OublierCalendrier();
    Devoirs::TearDown();
  }

  // Replaces the whole selection, then refreshes: changing the set alone would not move the screen
  // on.
  static void Selectionner(uint8_t Genre, std::initializer_list<uint32_t> Ids) {
    ViderEnsemble(DescripteursListesRessources[Genre].Selection);
    for (uint32_t i : Ids) AjouterElement(i, DescripteursListesRessources[Genre].Selection);
    RafraichirAffichage(false, 1);
  }

  // Ligne is a row of the pick list, not a student's record number. The row is selected by code,
  // so the choice is then passed on by an explicit call.
  static void ChoisirEleve(uint32_t Ligne) {
    TVekSortedStringList* l = FicheListeElevesSelection->ListeElevesSelection;
    l->ViderSelection();
    l->SelectionnerLigne(Ligne);
    NoterSelectionListeElevesSelection();
  }

  static QString Titre() { return FicheAffichageReleve->PanelTitreReleve->Caption(); }

  // Makes one assignment in period 1 with a single grade, Yann's. EXPECT is used because ASSERT
  // cannot stand in a function that returns a value.
  uint32_t Noter(uint32_t Service, TypeDate Date, ValeurNote Note, bool Optionnel = false) {
    const PaireServicePeriode lien{Service, 1};
    ViderDevoir(*TableDevoirs);
    TableDevoirs->Date = Date;
    TableDevoirs->Coefficient = 256;
    TableDevoirs->Optionnel = Optionnel ? 1 : 0;
    EXPECT_TRUE(CreerDevoir(Service, std::span<const PaireServicePeriode>(&lien, 1)));
    // Taken while the table still stands on the new assignment; the grade below needs it as its
    // link.
    const uint32_t d = NumeroEnregistrement(TableDevoirs);
    ViderNoteDEleve(*TableNotesDEleve);
    TableNotesDEleve->Note = Note;
    TableNotesDEleve->Eleve = Yann;
    TableNotesDEleve->Devoir = d;
    EXPECT_TRUE(AjouterNoteDEleve());
    return d;
  }

  // Types the text in the next field that opens and validates it.
  static void TaperAuProchainChamp(const QString& Texte) {
    // The field does not exist yet when this is called, so a 5 ms timer polls until one is open.
    // Call it before the code that opens the field.
    auto* minuterie = new QTimer;
    QObject::connect(minuterie, &QTimer::timeout, [minuterie, Texte] {
      TChampsSaisieTexte* champ = TexteEnCours.data();
      if (champ == nullptr) return;
      // Stopped before typing, so that a further tick cannot type a second time.
      minuterie->stop();
      champ->setPlainText(Texte);
      QTest::keyClick(champ, Qt::Key_Return);
      minuterie->deleteLater();
    });
    minuterie->start(5);
  }
};

TEST_F(EcranReleve, ClasseEleveReleveEtAppreciation) {
  Noter(S, 45600, N(12));
  Noter(S, 45610, N(8, 50), true);
  // SetUp left list 0 current; opening the tab makes list 3 current, and with no class chosen the
  // title asks for one.
  PermuterOnglet(OngletNotes, 3);
  ASSERT_TRUE(ReleveOuvert);
  ASSERT_NE(FicheAffichageReleve, nullptr);
  EXPECT_EQ(ListeRessourceCourante, 3);
  EXPECT_EQ(Titre(), QString::fromUtf8("Sélectionnez une classe"));

  Selectionner(3, {ClasseA});
  EXPECT_EQ(Titre(), QString::fromUtf8("Sélectionnez un élève"));
  EXPECT_TRUE(FicheAffichageReleve->ListeReleve->isHidden());

  // Picking the student in the pick list reaches the statement.
  ChoisirEleve(1);
  EXPECT_EQ(Titre(), QString::fromUtf8("Relevé de notes de Le Gall Yann"));
  TFicheAffichageReleve* f = FicheAffichageReleve;
  EXPECT_FALSE(f->ListeReleve->isHidden());
  EXPECT_EQ(f->ListeReleve->RowCount(), 1);
  EXPECT_EQ(f->ListeReleve->ColCount(), 3);  // subject and two grades
  EXPECT_EQ(f->ListeReleve->FixedCols(), 1);

  // The head types a comment, which is saved and shown again.
  PeriodeCourante = 1;
  // Cleared so that the flag found set below comes from the comment.
  FichierKAL.FixerModifie(false);
  TaperAuProchainChamp(QStringLiteral("Bon trimestre"));
  int32_t pas = 1;
  bool continuer = true;
  f->SaisirAppreciationReleve(f->CadreAppreciation, 0, 1, pas, continuer);
  EXPECT_EQ(TexteAppreciationReleve(Yann), QStringLiteral("Bon trimestre"));
  EXPECT_TRUE(FichierKAL.Modifie());
  RafraichirReleve();
  f->PanelReleveDeNotes->resize(600, 400);
  f->DisposerReleve();
  const QString image = qEnvironmentVariable("ESKOLAN_CAPTURE_RELEVE");
  // The picture is written just when the environment variable names a file.
  if (!image.isEmpty()) f->PanelReleveDeNotes->grab().save(image);

  // A closed period refuses the edit with the alert.
  AllerAEnregistrement(TablePeriodes, 1);
  TablePeriodes->Cloturee = 1;
  ModifierEnregistrement(TablePeriodes);
  // Emptied so that the list compared below holds the refusal alone.
  Interaction.Messages.clear();
  f->SaisirAppreciationReleve(f->CadreAppreciation, 0, 1, pas, continuer);
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{QString::fromUtf8("Saisie impossible: la période est clôturée.")});
  EXPECT_FALSE(continuer);
  // Its deletion request too.
  Interaction.Messages.clear();
  f->CadreAppreciationSurSuppression();
  EXPECT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(TexteAppreciationReleve(Yann), QStringLiteral("Bon trimestre"));

  // Closing must also drop the refresh hook, which would otherwise still lead to a closed
  // statement.
  PermuterOnglet(0, 0);
  EXPECT_FALSE(ReleveOuvert);
  EXPECT_EQ(RafraichissementReleveNotes, nullptr);
}

// No grade is written here, so the same choices end on the message, with both the grid and the
// comment panel hidden.
TEST_F(EcranReleve, PeriodeSansDevoir) {
  PermuterOnglet(OngletNotes, 3);
  Selectionner(3, {ClasseA});
  ChoisirEleve(1);
  TFicheAffichageReleve* f = FicheAffichageReleve;
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->ListeReleve->isHidden());
  EXPECT_TRUE(f->PanelCadreAppreciation->isHidden());
  EXPECT_EQ(f->LabelMessage->text(), QString::fromUtf8("Aucun devoir n'est défini dans la période sélectionnée"));
}

}  // namespace
