/*
 * Checks deletion of a selection of subjects, equivalences or levels: entries still in use are
 * refused and the rest go after a confirmation. The fixture builds a school with used and free
 * records, and a scripted interaction supplies the answer and records the messages. A deletion
 * takes the selection by reference and leaves in it the records that remain, so return value,
 * message and selection are checked together. Tables, their current records and StatutTable are
 * global, so a move must come just before the check that depends on it.
 */
#include "EcoleServices.h"
#include "KalEntiteSelection.h"
#include "KalShell.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class SuppressionSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    Ecole.Creer();
    // Anglais is taught; Musique is not. Both levels have classes; Terminale has none.
    ASSERT_NE(EcoleServices::Service(Ecole.Martin, Ecole.Anglais, Ecole.ClasseA, 0), 0u);
    ViderMatiere(*TableMatieres);
    TableMatieres->Code = "MUS";
    TableMatieres->Libelle = "Musique";
    ASSERT_TRUE(AjouterMatiere(0xFFFF, false));
    // The add leaves the new subject current, so its number and its equivalence are read here,
    // before any other move in the table.
    Musique = NumeroEnregistrement(TableMatieres);
    MetaMusique = TableMatieres->MetaMatiere;
    ViderNiveau(*TableNiveaux);
    TableNiveaux->Nom = "Tle";
    ASSERT_TRUE(AjouterNiveau());
    Terminale = NumeroEnregistrement(TableNiveaux);
    // Drops whatever the setup itself reported, so that a test expecting exactly one message
    // counts only the deletion's.
    Interaction.Messages.clear();
    Interaction.Genres.clear();
  }
  void TearDown() override {
    // The global interaction points into this fixture, so it is unhooked before the fixture goes
    // away.
    FixerInteraction(nullptr);
    DetruireToutesTables();
    ReinitialiserEtat();
  }

 public:
  // Public because the selection lambdas reach these through a SuppressionSelection reference; the
  // class that TEST_F derives could not read protected members that way.
  InteractionReponses Interaction;
  EcoleServices Ecole;
  uint32_t Musique = 0, MetaMusique = 0, Terminale = 0;
};

TypeTableauIndices Ensemble(std::initializer_list<uint32_t> Elements) {
  TypeTableauIndices e;
  for (uint32_t n : Elements) AjouterElement(n, e);
  return e;
}

}  // namespace

TEST_F(SuppressionSelection, LesTextesDeRefusEtDeQuestion) {
  using Suppression = bool (*)(TypeTableauIndices&);
  struct Cas {
    const char* Nom;
    Suppression Supprimer;
    // A function rather than a list, since the record numbers are known only once SetUp has run
    // again for the case.
    std::function<std::vector<uint32_t>(const SuppressionSelection&)> Selection;
    int32_t Reponse;
    const char* Message;
    uint8_t Genre;
    bool Resultat;
    // Entries left in the selection afterwards: with Anglais used and Musique free, mrYes deletes
    // Musique and leaves 1; with Musique alone, mrCancel deletes nothing and also leaves 1.
    uint32_t Restants;
  };
  const Cas cas[] = {
      {"une matière utilisée", SupprimerSelectionMatieres,
       [](const SuppressionSelection& f) { return std::vector<uint32_t>{f.Ecole.Anglais}; }, mrYes,
       "Cette matière ne peut être supprimée car elle, ou ses sous-matières, sont utilisées dans des services !",
       GenreInformation, false, 1},
      {"une matière utilisée sur deux", SupprimerSelectionMatieres,
       [](const SuppressionSelection& f) { return std::vector<uint32_t>{f.Ecole.Anglais, f.Musique}; }, mrYes,
       "1 matiére utilisée ne sera pas supprimée.\r\nVoulez-vous supprimer le reste de la sélection ?",
       GenreConfirmation, true, 1},
      {"une matière libre, réponse Annuler", SupprimerSelectionMatieres,
       [](const SuppressionSelection& f) { return std::vector<uint32_t>{f.Musique}; }, mrCancel,
       "Voulez-vous supprimer la sélection ?", GenreConfirmation, false, 1},
      {"deux équivalences utilisées", SupprimerSelectionMetaMatieres,
       [](const SuppressionSelection& f) { return std::vector<uint32_t>{f.Ecole.Langues, f.MetaMusique}; }, mrYes,
       "Ces équivalences ne peuvent être supprimées car elles sont utilisées par des matières !", GenreInformation,
       false, 2},
      {"un niveau utilisé", SupprimerSelectionNiveaux,
       [](const SuppressionSelection& f) { return std::vector<uint32_t>{f.Ecole.Seconde}; }, mrYes,
       "Ce niveau ne peut être supprimé car il est utilisé par des classes !", GenreInformation, false, 1},
      {"deux niveaux utilisés", SupprimerSelectionNiveaux,
       [](const SuppressionSelection& f) { return std::vector<uint32_t>{f.Ecole.Seconde, f.Ecole.Premiere}; }, mrYes,
       "Ces niveaux ne peuvent être supprimés car ils sont utilisés par des classes !", GenreInformation, false, 2},
      {"un niveau utilisé sur deux", SupprimerSelectionNiveaux,
       [](const SuppressionSelection& f) { return std::vector<uint32_t>{f.Ecole.Seconde, f.Terminale}; }, mrYes,
       "1 niveau utilisé ne sera pas supprimé.\r\nVoulez-vous supprimer le reste de la sélection ?",
       GenreConfirmation, true, 1},
      {"deux niveaux utilisés sur trois", SupprimerSelectionNiveaux,
       [](const SuppressionSelection& f) {
         return std::vector<uint32_t>{f.Ecole.Seconde, f.Ecole.Premiere, f.Terminale};
       },
       mrYes, "2 niveaux utilisés ne seront pas supprimés.\r\nVoulez-vous supprimer le reste de la sélection ?",
       GenreConfirmation, true, 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A deletion changes the shared tables, so each case starts from a rebuilt school; the first
    // pass also discards the one made before the test body.
    TearDown();
    SetUp();
    TypeTableauIndices selection;
    for (uint32_t n : c.Selection(*this)) AjouterElement(n, selection);
    Interaction.Reponses = {c.Reponse};
    EXPECT_EQ(c.Supprimer(selection), c.Resultat);
    // Stops the test if no message came, since the next lines read element 0.
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8(c.Message));
    EXPECT_EQ(Interaction.Genres[0], c.Genre);
    EXPECT_EQ(selection.Nombre, c.Restants);
  }
}

TEST_F(SuppressionSelection, UneSuppressionPartielleNeGardeQueLesRefuses) {
  TypeTableauIndices selection = Ensemble({Ecole.Seconde, Terminale});
  Interaction.Reponses = {mrYes};
  ASSERT_TRUE(SupprimerSelectionNiveaux(selection));
  ASSERT_EQ(selection.Nombre, 1u);
  // Selections are indexed from 1: of Seconde and Terminale, only the used Seconde stays.
  EXPECT_EQ(selection[1], Ecole.Seconde);
  AllerAEnregistrement(TableNiveaux, Terminale);
  EXPECT_NE(StatutTable, StatutTrouve);
  AllerAEnregistrement(TableNiveaux, Ecole.Seconde);
  EXPECT_EQ(StatutTable, StatutTrouve);
}

TEST_F(SuppressionSelection, LesEquivalencesInutiliseesSontSupprimees) {
  // Every equivalence used: nothing changes, the base is not marked.
  FichierKAL.FixerModifie(false);
  const uint32_t avant = NombreMetaMatieres();
  SupprimerMetaMatieresInutilisees();
  EXPECT_EQ(NombreMetaMatieres(), avant);
  EXPECT_FALSE(FichierKAL.Modifie());
  // Musique moves to Langues: its own equivalence and its links go.
  AllerAEnregistrement(TableMatieres, Musique);
  ChangerMetaMatiereMatiere(Ecole.Langues);
  SupprimerMetaMatieresInutilisees();
  EXPECT_EQ(NombreMetaMatieres(), avant - 1);
  AllerAEnregistrement(TableMetaMatieres, MetaMusique);
  EXPECT_NE(StatutTable, StatutTrouve);
  AllerAEnregistrement(TableMetaMatieres, MetaMusique);
  int32_t liens = 0;
  PremierEnregistrement(TableRelationsNiveauMetaMatiere, 0);
  // No link may still carry the deleted number; the walk ends when StatutTable is no longer
  // positive.
  for (; StatutTable > 0; EnregistrementSuivant(TableRelationsNiveauMetaMatiere, 0))
    if (TableRelationsNiveauMetaMatiere->MetaMatiere == MetaMusique) ++liens;
  EXPECT_EQ(liens, 0);
  FichierKAL.FixerModifie(false);
}
