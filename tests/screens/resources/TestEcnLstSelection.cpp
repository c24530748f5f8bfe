/*
 * Drives the selection list dialog, first directly and then through the SurMatières editor built
 * on it. The calls that open the dialog do not return until it closes, so QuandListe has to be
 * armed before them: its timer acts on the shown dialog and clicks a button that ends it. The
 * editor tests also work on the table's current record, which adding and positioning move, and on
 * a scripted Interaction that keeps the messages.
 */
#include "EcnLstSelection.h"

#include "EcnInactivite.h"
#include "InteractionScriptee.h"
#include "KalFichier.h"
#include "KalService.h"
#include "KalSurMatiere.h"
#include "KalTables.h"
#include "TableInd.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Runs Action on the list dialog once it is shown.
void QuandListe(std::function<void(TFicheListeSelection&)> Action) {
  // Polls every 5 ms because FicheListeSelection is null or hidden until the call under test opens
  // it. Stopping the timer before Action limits it to one run, even if Action lets further events
  // through.
  auto* minuterie = new QTimer(qApp);
  minuterie->setInterval(5);
  QObject::connect(minuterie, &QTimer::timeout, [minuterie, Action] {
    if (FicheListeSelection == nullptr || !FicheListeSelection->isVisible()) return;
    minuterie->stop();
    minuterie->deleteLater();
    Action(*FicheListeSelection);
  });
  minuterie->start();
}

// Rows are numbered from 1, like the positions the dialog returns: row 2 reads "M.", "NOM2",
// "Prénom 2". Zero gives an empty list.
std::vector<QStringList> Lignes(int n) {
  std::vector<QStringList> l;
  for (int i = 1; i <= n; ++i) l.push_back({"M.", QStringLiteral("NOM%1").arg(i), QStringLiteral("Prénom %1").arg(i)});
  return l;
}

class ListeSelection : public ::testing::Test {
 protected:
  void TearDown() override { LibererFichesDifferees(); }
};

TEST_F(ListeSelection, HauteurEtLargeurSelonLignesEtColonnes) {
  // The height counts one title row plus the lines, held between 5 and 10, at 20 pixels each: 3
  // lines give 6 * 20 + 66 = 186, 30 lines give 11 * 20 + 66 = 286. The width is the column plus 6
  // for 150, 190 and 360, while 120 gives 160; as 156 is accepted, 160 is not a plain minimum.
  struct Cas {
    int Lignes;
    int Largeur;
    QSize Taille;
  } cas[] = {
      {3, 120, {160, (1 + 5) * 20 + 4 + 36 + 26}},   {7, 190, {196, (1 + 7) * 20 + 4 + 36 + 26}},
      {30, 360, {366, (1 + 10) * 20 + 4 + 36 + 26}}, {0, 150, {156, (1 + 5) * 20 + 4 + 36 + 26}},
  };
  for (const Cas& c : cas) {
    QSize taille;
    QuandListe([&taille](TFicheListeSelection& f) {
      taille = f.size();
      EXPECT_FALSE(f.BtnValider->isEnabled());
      EXPECT_FALSE(f.MemoCommentaire->isVisible());
      f.BtnAnnuler->click();
    });
    // Cancelling returns 0, which cannot be mistaken for a row since rows start at 1.
    const int32_t r = ChoisirLigneListeSelection(QPoint(10, 10), "Choix", {{"A", c.Largeur}}, Lignes(c.Lignes));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(taille, c.Taille) << c.Lignes << ' ' << c.Largeur;
  }
}

TEST_F(ListeSelection, UneLigneChoisieEtValidee) {
  std::vector<QStringList> lignes = Lignes(3);
  QString titre;
  QuandListe([&titre](TFicheListeSelection& f) {
    titre = f.windowTitle();
    f.ListeSelection->SelectionnerLigne(2);
    f.ListeSelection->Liste()->NotifierSelection();
    EXPECT_TRUE(f.BtnValider->isEnabled());
    EXPECT_TRUE(f.BtnValider->isDefault());
    f.BtnValider->click();
  });
  EXPECT_EQ(ChoisirLigneListeSelection(QPoint(0, 0), "Titre", {{"Civil.", 40}, {"Nom", 160}, {"Prénom", 160}}, lignes), 2);
  EXPECT_EQ(titre, "Titre");
  // No timer is armed for this call, so it has to return without waiting for a click.
  EXPECT_EQ(ExecuterListeSelection(QPoint(), "Rien", QString(), {}), 2);
}

int Marquages = 0;

class EditeurSurMatieres : public ::testing::Test {
 protected:
  InteractionScriptee Interaction;

  // The fixture lends the address of its Interaction member, so TearDown must withdraw it, and the
  // counting callback, before the fixture is destroyed.
  void SetUp() override {
    CreerToutesTables();
    FixerInteraction(&Interaction);
    Marquages = 0;
    FixerMarquageBase([] { ++Marquages; });
  }
  void TearDown() override {
    FixerMarquageBase(nullptr);
    FixerInteraction(nullptr);
    LibererFichesDifferees();
  }
  // Adds a group through the table's record buffer and returns its record number. The new record
  // stays current, so a test that means an earlier group must go back to it first.
  static uint32_t Ajouter(const char* Libelle) {
    ViderSurMatiere(*TableSurMatieres);
    TableSurMatieres->Libelle = Libelle;
    EXPECT_TRUE(AjouterSurMatiere());
    return NumeroEnregistrement(TableSurMatieres);
  }
};

TEST_F(EditeurSurMatieres, UnLibelleDejaPrisEstRefuseEtLAncienReste) {
  const uint32_t sciences = Ajouter("Sciences");
  Ajouter("Lettres");
  EXPECT_FALSE(EnregistrerLibelleSurMatiere(true, "LETTRES"));
  // A rename (false) acts on the current record, which is still Lettres after the additions.
  AllerAEnregistrement(TableSurMatieres, sciences);
  const int marquages = Marquages;
  EXPECT_FALSE(EnregistrerLibelleSurMatiere(false, "lettres"));
  EXPECT_EQ(TableSurMatieres->Libelle.EnQString(), "Sciences");
  // Reads the record again, so that the stored label is checked as well as the one left in the
  // buffer.
  AllerAEnregistrement(TableSurMatieres, sciences);
  EXPECT_EQ(TableSurMatieres->Libelle.EnQString(), "Sciences");
  EXPECT_EQ(Marquages, marquages);
  EXPECT_EQ(Interaction.Messages, (std::vector<QString>(2, QString::fromUtf8("Ce libelle est déjà dans la liste !"))));
  EXPECT_EQ(Interaction.Genres, (std::vector<uint8_t>(2, GenreAlerte)));

  AllerAEnregistrement(TableSurMatieres, sciences);
  EXPECT_TRUE(EnregistrerLibelleSurMatiere(false, "Sciences exp."));
  EXPECT_GT(Marquages, marquages);
  EXPECT_EQ(NombreSurMatieres(), 2u);
}

// A used group stays; deleting a free one marks the base modified, so that closing asks to save.
TEST_F(EditeurSurMatieres, UnGroupeUtiliseNeSeSupprimePasEtUneSuppressionMarqueLaBase) {
  const uint32_t utilise = Ajouter("Sciences");
  const uint32_t libre = Ajouter("Lettres");
  TypeService s;
  // Zeroes the whole record, padding included, before the few fields that matter are set;
  // SurMatiere holds the record number that makes the group used.
  std::memset(static_cast<void*>(&s), 0, sizeof s);
  s.Identifiant = 9;
  s.EstService = 1;
  s.SurMatiere = utilise;
  std::memcpy(static_cast<void*>(TableServices), &s, sizeof s);
  AjouterEnregistrement(TableServices);
  AllerAEnregistrement(TableSurMatieres, utilise);
  EXPECT_FALSE(SupprimerSurMatiereCourante());
  EXPECT_EQ(Interaction.Messages,
            std::vector<QString>{QString::fromUtf8("Suppression impossible ! Cette SurMatière est utilisée.")});
  EXPECT_EQ(NombreSurMatieres(), 2u);
  AllerAEnregistrement(TableSurMatieres, libre);
  const int marquages = Marquages;
  EXPECT_TRUE(SupprimerSurMatiereCourante());
  EXPECT_EQ(NombreSurMatieres(), 1u);
  EXPECT_GT(Marquages, marquages);
}

TEST_F(EditeurSurMatieres, SurUneTableVideSeulsLesTitresEtLaCreation) {
  bool vu = false;
  QuandListe([&vu](TFicheListeSelection& f) {
    vu = true;
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Editer les SurMatières"));
    // As many rows as fixed rows means that there is no group line to choose.
    EXPECT_EQ(f.ListeSelection->Liste()->RowCount(), 2);
    EXPECT_EQ(f.ListeSelection->Liste()->FixedRows(), 2);
    EXPECT_FALSE(f.BtnValider->isEnabled());
    EXPECT_EQ(f.width(), 196);
    EXPECT_EQ(f.pos(), QPoint(300, 400));
    EXPECT_EQ(f.ListeSelection->Liste()->VekOptions() & (AvecCreation | AvecSuppression | AvecModification),
              AvecCreation | AvecSuppression | AvecModification);
    f.BtnAnnuler->click();
  });
  EXPECT_FALSE(EditerSurMatieres());
  // Without this flag, a dialog that never appeared would skip the checks above unnoticed.
  EXPECT_TRUE(vu);
}

TEST_F(EditeurSurMatieres, LaLigneValideeDonneLeGroupeCourantEnOrdreDeLibelle) {
  Ajouter("Sciences");
  const uint32_t arts = Ajouter("Arts");
  Ajouter("Lettres");
  QuandListe([](TFicheListeSelection& f) {
    EXPECT_EQ(f.ListeSelection->Liste()->RowCount(), 5);
    f.ListeSelection->SelectionnerLigne(1);
    f.ListeSelection->Liste()->NotifierSelection();
    EXPECT_TRUE(f.BtnValider->isEnabled());
    f.BtnValider->click();
  });
  ASSERT_TRUE(EditerSurMatieres());
  EXPECT_EQ(NumeroEnregistrement(TableSurMatieres), arts);
}

TEST_F(EditeurSurMatieres, SansLigneChoisieLesFlechesPrennentLaPremiere) {
  Ajouter("Sciences");
  Ajouter("Arts");
  uint32_t choisie = 0;
  QuandListe([&choisie](TFicheListeSelection& f) {
    // The key is passed by reference, and the handler sets it to 0 once it has dealt with it.
    int touche = Qt::Key_Down;
    f.ListeSelectionKeyDown(touche);
    EXPECT_EQ(touche, 0);
    choisie = f.ListeSelection->NombreLignesSelectionnees() > 0 ? f.ListeSelection->LigneSelectionnee(1) : 0;
    f.BtnAnnuler->click();
  });
  EXPECT_FALSE(EditerSurMatieres());
  EXPECT_EQ(choisie, 1u);
}

}  // namespace
