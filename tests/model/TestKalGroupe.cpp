/*
 * Exercises student groups on a small school rebuilt for each test: deletion of a selection with
 * its dialogs, deletion of one group with what hangs on it, and the extracted list. The functions
 * work on global tables that have a current record, so a test moves TableGroupes to a group before
 * asking about it. Dialog replies are queued in Interaction before a call, and the messages shown
 * are read back from it afterwards.
 */
#include "EcoleServices.h"

#include <gtest/gtest.h>

namespace {

class Groupes : public ::testing::Test, public EcoleServices {
 protected:
  // The global interaction points at a member of this object, so TearDown must unhook it before
  // the object dies.
  void SetUp() override {
    FixerInteraction(&Interaction);
    Creer();
  }
  void TearDown() override {
    DetruireToutesTables();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }

  // The 3 written to TypeNotation must come back as 0: adding a group resets that field whatever
  // the caller put there.
  static uint32_t NouveauGroupe(const char* Nom) {
    ViderGroupe(*TableGroupes);
    TableGroupes->Nom = Nom;
    TableGroupes->TypeNotation = 3;
    EXPECT_TRUE(AjouterGroupe());
    EXPECT_EQ(TableGroupes->TypeNotation, 0);
    return NumeroEnregistrement(TableGroupes);
  }

  InteractionReponses Interaction;
};

TEST_F(Groupes, SupprimerUneSelectionDeGroupes) {
  const uint32_t grec = NouveauGroupe("Grec");
  const uint32_t theatre = NouveauGroupe("Théâtre");
  const uint32_t chorale = NouveauGroupe("Chorale");
  DansGroupe(Yann, Latin);
  Service(Martin, Anglais, 0, Latin);
  Service(Martin, Anglais, 0, grec);
  // Reste is what the selection itself must hold after the call, since the function edits it in
  // place.
  struct Cas {
    std::vector<uint32_t> Selection;
    int32_t Reponse;
    QString Texte;
    uint8_t Genre;
    std::vector<uint32_t> Reste;
  };
  const QString reste = QStringLiteral("\r\nVoulez-vous supprimer le reste de la sélection ?");
  // The cases share one base, so their order counts: the cancelled deletion of theatre must come
  // before the accepted one. Latin and grec each have a service, so {Latin, grec, theatre}
  // announces 2 used groups and a cancel keeps all three entries, while {Latin, theatre} with
  // mrYes deletes theatre and leaves {Latin}.
  const Cas cas[] = {
      {{Latin}, mrOk, QStringLiteral("Ce groupe étant utilisé, il ne peut être supprimé !"), GenreInformation, {Latin}},
      {{Latin, grec}, mrOk, QStringLiteral("Ces groupes étant utilisés, ils ne peuvent être supprimés !"), GenreInformation, {Latin, grec}},
      {{Latin, grec, theatre}, mrCancel, QStringLiteral("2 groupes utilisés ne seront pas supprimés.") + reste, GenreConfirmation,
       {Latin, grec, theatre}},
      {{Latin, theatre}, mrYes, QStringLiteral("1 groupe utilisé ne sera pas supprimé.") + reste, GenreConfirmation, {Latin}},
      {{chorale}, mrYes, QStringLiteral("Voulez-vous supprimer la sélection ?"), GenreConfirmation, {}},
  };
  for (const Cas& c : cas) {
    TypeTableauIndices selection;
    for (uint32_t g : c.Selection) AjouterElement(g, selection);
    Interaction.Messages.clear();
    Interaction.Genres.clear();
    Interaction.Reponses = {c.Reponse};
    // True means that a deletion took place; when every selected group is in use there is only an
    // information message and the result is false.
    EXPECT_EQ(SupprimerSelectionGroupes(selection), c.Reponse == mrYes);
    // Fatal on purpose: the next two lines index the first message.
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    EXPECT_EQ(Interaction.Messages[0], c.Texte);
    EXPECT_EQ(Interaction.Genres[0], c.Genre);
    // Nombre bounds the valid entries, so only that many of Elements are compared.
    EXPECT_EQ(std::vector<uint32_t>(selection.Elements.begin(), selection.Elements.begin() + selection.Nombre), c.Reste);
  }
  EXPECT_FALSE(Existe(TableGroupes, theatre));
  EXPECT_FALSE(Existe(TableGroupes, chorale));
  EXPECT_TRUE(Existe(TableGroupes, Latin));
}

// A deleted group takes its services, its class links and its student links along.
TEST_F(Groupes, SupprimerUnGroupeEmporteSesServicesEtSesLiens) {
  ASSERT_TRUE(AjouterRelationGroupeEleve(Yann, Latin));
  ASSERT_TRUE(AjouterRelationGroupeEleve(Loic, Latin));
  LienGroupeClasse(Latin, ClasseB);
  const uint32_t g = Service(Martin, Anglais, 0, Latin);
  ASSERT_EQ(Enfants(g, 1).size(), 3u);  // A and C of the students, B of the link
  AllerAEnregistrement(TableGroupes, Latin);
  // The notation reads 1 while the group has this service; the group without any service below
  // reads 0.
  EXPECT_EQ(NotationDuGroupe(), 1);
  EXPECT_TRUE(GroupeEstUtilise());
  SupprimerGroupeNumero(Latin);
  EXPECT_FALSE(Existe(TableGroupes, Latin));
  EXPECT_EQ(NombreServices(), 0u);
  EXPECT_EQ(NombreRelationsGroupeEleve(), 0u);
  EXPECT_EQ(NombreRelationsGroupeClasse(), 0u);
  const uint32_t vide = NouveauGroupe("Grec");
  AllerAEnregistrement(TableGroupes, vide);
  EXPECT_EQ(NotationDuGroupe(), 0);
}

TEST_F(Groupes, ExtractionEtComptesLaissentLeGroupeReserve) {
  const uint32_t grec = NouveauGroupe("Grec");
  NouveauGroupe("Théâtre");
  EXPECT_EQ(NombreGroupesVisibles(), 2u);  // Latin, made directly, is hidden
  EXPECT_EQ(IndexDernierGroupeExtrait(), 2u);
  EXPECT_EQ(NombreGroupesExtraits(), 2u);
  TypeTableauIndices selection;
  AjouterElement(grec, selection);
  // Narrows the list to the selection, so the count falls from 2 to 1.
  ExtraireSelectionGroupes(selection);
  EXPECT_EQ(IndexDernierGroupeExtrait(), 1u);
  // A prefix is enough: "G" stops on "Grec" and makes it the current record, while an empty name
  // finds nothing.
  EXPECT_TRUE(ChercherGroupeParNom(QStringLiteral("G")));
  EXPECT_EQ(NumeroEnregistrement(TableGroupes), grec);
  EXPECT_FALSE(ChercherGroupeParNom(QString()));
  EnleverSelectionGroupes(selection);
  EXPECT_EQ(IndexDernierGroupeExtrait(), 0u);
  // Brings back the two visible groups only; Latin stays out, hence 2 and not 3.
  ToutExtraireGroupes();
  EXPECT_EQ(IndexDernierGroupeExtrait(), 2u);
}

}  // namespace
