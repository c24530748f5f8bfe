/*
 * Checks how a student's guardian record and telephone records are created, changed, shared and
 * reloaded. Each case calls the editing functions with a student's record number, then reads the
 * result back through ResponsableEleve or TelephoneEleveRang and counts the stored records. The
 * fixture rebuilds the global tables for each test and adds two students who have no guardian yet.
 * Many calls act on a table's current record, so the order of positioning and reading matters
 * throughout.
 */
#include "KalAffInfosEleveResp.h"

#include "InteractionScriptee.h"
#include "KalEleve.h"
#include "KalEntite.h"
#include "KalFichier.h"
#include "KalTables.h"
#include "TableInd.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class InfosEleveResp : public ::testing::Test {
 protected:
  InteractionScriptee Interaction;
  uint32_t Jean = 0, Lea = 0;

  void SetUp() override {
    CreerToutesTables();
    AjouterDonneesParDefaut();
    FixerInteraction(&Interaction);
    // The marking callback does nothing by default; a test that counts marks installs its own
    // after this.
    FixerMarquageBase([] {});
    Jean = Eleve("DUPONT", "Jean");
    Lea = Eleve("DUPONT", "Léa");
  }
  void TearDown() override {
    // Both global hooks are cleared while the fixture still exists, since Interaction is a member
    // and its address would dangle afterwards.
    FixerMarquageBase(nullptr);
    FixerInteraction(nullptr);
    DetruireToutesTables();
  }
  // Adds a student and returns its record number. The structure is copied byte for byte over the
  // table's current record, so ViderEleve must run before the two names are set.
  static uint32_t Eleve(const char* Nom, const char* Prenoms) {
    TypeEleve e;
    ViderEleve(e);
    e.Nom = Nom;
    e.Prenoms = Prenoms;
    std::memcpy(static_cast<void*>(TableEleves), &e, sizeof e);
    EXPECT_TRUE(AjouterEleve(0));
    return NumeroEnregistrement(TableEleves);
  }
  // Returns the student's guardian link, where 0 means none. It also leaves the student table
  // positioned on that student, which callers must allow for.
  static uint32_t Lien(uint32_t Eleve) {
    AllerAEnregistrement(TableEleves, Eleve);
    return TableEleves->Responsable;
  }
};

TEST_F(InfosEleveResp, LePremierChangementStockeCreeEtLieLeResponsable) {
  TypeResponsable r;
  EXPECT_FALSE(ResponsableEleve(Jean, r));
  // A combo stores nothing before the record exists.
  EXPECT_FALSE(ModifierReferenceResponsable(Jean, 0, RespCivilite, 2, false));
  EXPECT_EQ(NombreResponsables(), 0u);
  EXPECT_EQ(Lien(Jean), 0u);
  // A name typed creates it and links it.
  ASSERT_TRUE(ModifierTexteResponsable(Jean, 0, RespNom, QStringLiteral("DUPONT Marcel et Jeanne")));
  EXPECT_EQ(NombreResponsables(), 1u);
  ASSERT_NE(Lien(Jean), 0u);
  ASSERT_TRUE(ResponsableEleve(Jean, r));
  // "DUPONT Marcel et " takes 17 characters, so only "Jea" of the last name fits in the 20 kept.
  EXPECT_EQ(r.Parties[0].Nom.EnQString(), QStringLiteral("DUPONT Marcel et Jea")) << "coupé à 20";
  // Now the combo stores.
  EXPECT_TRUE(ModifierReferenceResponsable(Jean, 1, RespSituation, 3, false));
  ASSERT_TRUE(ResponsableEleve(Jean, r));
  EXPECT_EQ(r.Parties[1].Situation, 3u);
  // The second party lives in the same record as the first, so writing to index 1 adds no record.
  EXPECT_EQ(NombreResponsables(), 1u);
}

TEST_F(InfosEleveResp, LeBoutonAttacheCreeLeResponsable) {
  // With true as the last argument a reference is enough to create and link the record; with
  // false, as in the previous test, it is refused.
  ASSERT_TRUE(ModifierReferenceResponsable(Lea, 1, RespCategorie, 4, true));
  TypeResponsable r;
  ASSERT_TRUE(ResponsableEleve(Lea, r));
  EXPECT_EQ(r.Parties[1].Categorie, 4u);
  EXPECT_NE(Lien(Lea), 0u);
}

TEST_F(InfosEleveResp, UnFrereQuiPartageLeResponsableVoitSesChangements) {
  ASSERT_TRUE(ModifierTexteResponsable(Jean, 0, RespVille, QStringLiteral("Lille")));
  const uint32_t commun = Lien(Jean);
  AllerAEnregistrement(TableEleves, Lea);
  // The change applies to the current record, hence the move to Lea just before. The link was read
  // earlier because Lien itself moves the table.
  ASSERT_TRUE(ChangerEntiteCourante(TableEleves, [commun](TypeEleve& e) { e.Responsable = commun; }));
  // Written through Lea and read back through Jean: both links lead to one record.
  ASSERT_TRUE(ModifierDestinataireResponsable(Lea, 1, true));
  TypeResponsable r;
  ASSERT_TRUE(ResponsableEleve(Jean, r));
  EXPECT_EQ(r.Parties[1].Destinataire, 1);
  EXPECT_EQ(r.Parties[0].Ville.EnQString(), QStringLiteral("Lille"));
  EXPECT_EQ(NombreResponsables(), 1u);
}

TEST_F(InfosEleveResp, LesNombresAcceptesEtRefuses) {
  // The bounds are those of a signed 32-bit integer without its negatives: 2147483647 passes, one
  // more is refused. Surrounding spaces are ignored, while an empty text is not taken as 0.
  const struct {
    const char* Texte;
    bool Accepte;
    int32_t Valeur;
  } cas[] = {
      {"3", true, 3},
      {" 12 ", true, 12},
      {"0", true, 0},
      {"2147483647", true, 2147483647},
      {"2147483648", false, 0},
      {"999999999999999999999", false, 0},
      {"-1", false, 0},
      {"1,5", false, 0},
      {"deux", false, 0},
      {"", false, 0},
  };
  for (const auto& c : cas) {
    // No case expects -7, so an accepted text that left n unwritten would fail.
    int32_t n = -7;
    EXPECT_EQ(LireNombreResponsable(QString::fromLatin1(c.Texte), n), c.Accepte) << c.Texte;
    if (c.Accepte) { EXPECT_EQ(n, c.Valeur) << c.Texte; }
  }
  EXPECT_FALSE(ModifierNombreResponsable(Jean, 0, QStringLiteral("abc")));
  EXPECT_EQ(NombreResponsables(), 0u) << "un nombre refusé ne crée rien";
  ASSERT_TRUE(ModifierNombreResponsable(Jean, 2, QStringLiteral("2")));
  // The refused number leaves the stored 2 untouched, as the last check shows.
  EXPECT_FALSE(ModifierNombreResponsable(Jean, 2, QStringLiteral("2147483648")));
  TypeResponsable r;
  ASSERT_TRUE(ResponsableEleve(Jean, r));
  EXPECT_EQ(r.EnfantsEtablissement, 2);
}

// Kept at namespace scope so that a lambda can increment it without a capture. It outlives a test,
// so its user resets it first.
int Marques = 0;

TEST_F(InfosEleveResp, UnTelephoneSaisiCreeLaPersonneDeSonRang) {
  Marques = 0;
  FixerMarquageBase([] { ++Marques; });
  TypeTelephoneEleve t;
  EXPECT_FALSE(TelephoneEleveRang(Jean, 2, t));
  ASSERT_TRUE(ModifierTelephoneEleveRang(Jean, 2, TelPersonnel, QStringLiteral("02 98 00 00 00")));
  EXPECT_EQ(Marques, 1);
  ASSERT_TRUE(TelephoneEleveRang(Jean, 2, t));
  EXPECT_EQ(t.Rang, 2u);
  EXPECT_EQ(t.TelephonePersonnel.EnQString(), QStringLiteral("02 98 00 00 00"));
  EXPECT_EQ(t.Identite.Longueur, 0) << "la personne reste vide";
  EXPECT_EQ(t.TelephoneProfessionnel.Longueur, 0);
  // The same rank is updated, not doubled; another student's rank is his own.
  ASSERT_TRUE(ModifierTelephoneEleveRang(Jean, 2, TelIdentite, QString(50, u'x')));
  ASSERT_TRUE(ModifierTelephoneEleveRang(Lea, 2, TelProfessionnel, QStringLiteral("01")));
  // Three successful writes, three marks: the first telephone, Jean's identity and Lea's
  // telephone.
  EXPECT_EQ(Marques, 3);
  EXPECT_EQ(NombreTelephonesEleve(), 2u);
  ASSERT_TRUE(TelephoneEleveRang(Jean, 2, t));
  EXPECT_EQ(t.Identite.EnQString(), QString(45, u'x')) << "coupé à 45";
  EXPECT_EQ(t.TelephonePersonnel.EnQString(), QStringLiteral("02 98 00 00 00"));
  // Filling rank 2 does not bring rank 1 into being.
  EXPECT_FALSE(TelephoneEleveRang(Jean, 1, t));
  // Ranks 0 and 4 lie just outside the accepted range of 1 to 3, and a refusal adds no record.
  for (uint32_t rang : {0u, 4u}) EXPECT_FALSE(ModifierTelephoneEleveRang(Jean, rang, TelIdentite, QStringLiteral("X"))) << rang;
  EXPECT_EQ(NombreTelephonesEleve(), 2u);
}

// What the guardians' page stores comes back after the base is written and read again.
TEST_F(InfosEleveResp, RetrouveApresEcritureEtRelecture) {
  ASSERT_TRUE(ModifierTexteResponsable(Jean, 0, RespNom, QStringLiteral("DUPONT Marcel")));
  ASSERT_TRUE(ModifierTexteResponsable(Jean, 1, RespVille, QString::fromUtf8("Pontivy-Sévérac")));
  ASSERT_TRUE(ModifierNombreResponsable(Jean, 0, QStringLiteral("3")));
  ASSERT_TRUE(ModifierDestinataireResponsable(Jean, 1, true));
  ASSERT_TRUE(ModifierTelephoneEleveRang(Jean, 3, TelProfessionnel, QStringLiteral("02 97 00 00 00")));
  const uint32_t commun = Lien(Jean);
  AllerAEnregistrement(TableEleves, Lea);
  ASSERT_TRUE(ChangerEntiteCourante(TableEleves, [commun](TypeEleve& e) { e.Responsable = commun; }));
  // The whole base is replaced by its own image. Jean and Lea are used again afterwards, so record
  // numbers must survive the round trip.
  ASSERT_TRUE(RestaurerImageBase(ImageBase()));
  for (uint32_t eleve : {Jean, Lea}) {
    AllerAEnregistrement(TableEleves, eleve);
    ASSERT_EQ(StatutTable, StatutTrouve);
    ASSERT_EQ(TableEleves->Nom.EnQString(), QStringLiteral("DUPONT"));
    TypeResponsable r;
    ASSERT_TRUE(ResponsableEleve(eleve, r)) << eleve;
    EXPECT_EQ(r.Parties[0].Nom.EnQString(), QStringLiteral("DUPONT Marcel"));
    EXPECT_EQ(r.Parties[1].Ville.EnQString(), QString::fromUtf8("Pontivy-Sévérac"));
    EXPECT_EQ(r.EnfantsACharge, 3);
    EXPECT_EQ(r.Parties[1].Destinataire, 1);
  }
  EXPECT_EQ(NombreResponsables(), 1u);
  TypeTelephoneEleve t;
  ASSERT_TRUE(TelephoneEleveRang(Jean, 3, t));
  EXPECT_EQ(t.TelephoneProfessionnel.EnQString(), QStringLiteral("02 97 00 00 00"));
  // Lea shares the guardian but not the telephones, which belong to one student.
  EXPECT_FALSE(TelephoneEleveRang(Lea, 3, t));
}

}  // namespace
