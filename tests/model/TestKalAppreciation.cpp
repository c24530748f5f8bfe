/*
 * Exercises adding, finding, replacing and deleting the comments of a student, each identified by
 * student, service, rubric and period, with service 0 for those tied to no service. Searches read
 * the current student and service records, so the tests position both tables before they search.
 * The base-marking callback is replaced by a counter to check that an edit marks the base once and
 * that a call without effect does not.
 */
#include "EcoleDevoirs.h"

namespace {

// Kept outside the tests because the callbacks that raise it are lambdas without captures. Each
// test sets it to 0 after its preparation.
int MarquesAppreciation = 0;

TEST_F(Devoirs, AppreciationsUneParCleEtTexteCoupe) {
  const QString longue(300, u'é');
  ASSERT_TRUE(AjouterAppreciation(Yann, S, 0, 1, longue));
  EXPECT_EQ(TableAppreciations->Texte.EnQString(), longue.left(255));
  const int32_t compteur = CompteurAppreciations;
  EXPECT_FALSE(AjouterAppreciation(Yann, S, 0, 1, QStringLiteral("bis")));
  // A refused duplicate must not use up an identifier.
  EXPECT_EQ(CompteurAppreciations, compteur);
  ASSERT_TRUE(AjouterAppreciation(Yann, 0, 0, 1, QStringLiteral("Relevé")));
  AllerAEnregistrement(TableEleves, Yann);
  AllerAEnregistrement(TableServices, S);
  EXPECT_TRUE(ChercherAppreciationDuService(0, 1));
  EXPECT_TRUE(ChercherAppreciationDuReleve(1));
  EXPECT_EQ(TableAppreciations->Texte.EnQString(), QStringLiteral("Relevé"));
  EXPECT_FALSE(ChercherAppreciationGenerale(0, 2));
  // Deleted in a copy: kept with its mark when the school knew it, gone when the copy made it.
  ProfesseurCourant = Martin;
  // Tells the copy that the school's identifiers stop at the first comment, so the service comment
  // is the school's and anything added later is the copy's own. The count goes 2, still 2 after
  // the marked deletion, 3 with "nouvelle", and 2 again once that one is really removed. The
  // marked record must not be found, nor block a new comment with the same key.
  DerniersIdentifiantsOrigine[SlotDeSection(SectionAppreciations)] = compteur;
  AllerAEnregistrement(TableServices, S);
  ParcourirAppreciationsDuService(SupprimerAppreciation, nullptr);
  EXPECT_EQ(NombreAppreciations(), 2u);
  EXPECT_FALSE(ChercherAppreciationDuService(0, 1));
  ASSERT_TRUE(AjouterAppreciation(Yann, S, 0, 1, QStringLiteral("nouvelle")));
  SupprimerAppreciation(nullptr);
  EXPECT_EQ(NombreAppreciations(), 2u);
}

// The one write of a comment: what is stored, the answer, and whether the base is marked.
TEST_F(Devoirs, EnregistrerAppreciationAjouteRemplaceSupprime) {
  struct Cas {
    const char* Nom;
    const char* Avant;  // nullptr: no comment
    QString Texte;
    int32_t Limite;
    ResultatEcritureAppreciation Resultat;
    const char* Apres;  // nullptr: no comment
    int Marques;
  };
  const QString longue(300, u'é');
  const Cas cas[] = {
      {"nouvelle", nullptr, QStringLiteral("Bon trimestre."), 180, AppreciationEcrite, "Bon trimestre.", 1},
      {"nouvelle entière jusqu'à 255", nullptr, longue, 180, AppreciationEcrite, nullptr, 1},
      {"rien et un texte vide", nullptr, QString(), 180, AppreciationIdentique, nullptr, 0},
      {"remplacée, coupée à la limite", "Ancienne", longue, 180, AppreciationEcrite, nullptr, 1},
      {"le même texte", "Pareil", QStringLiteral("Pareil"), 180, AppreciationIdentique, "Pareil", 0},
      {"vidée : supprimée", "Ancienne", QString(), 180, AppreciationEcrite, nullptr, 1},
  };
  FixerMarquageBase([] { ++MarquesAppreciation; });
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    AllerAEnregistrement(TableEleves, Yann);
    AllerAEnregistrement(TableServices, S);
    // Removes what the previous row left, as all the rows share one key.
    if (ChercherAppreciationDuService(2, 1)) SupprimerEnregistrement(TableAppreciations);
    if (c.Avant != nullptr) ASSERT_TRUE(AjouterAppreciation(Yann, S, 2, 1, QString::fromUtf8(c.Avant)));
    MarquesAppreciation = 0;
    EXPECT_EQ(EnregistrerAppreciation(Yann, S, 2, 1, c.Texte, c.Limite), c.Resultat);
    EXPECT_EQ(MarquesAppreciation, c.Marques);
    // The search depends on the current records, and the write just made may have moved them.
    AllerAEnregistrement(TableEleves, Yann);
    AllerAEnregistrement(TableServices, S);
    const bool existe = ChercherAppreciationDuService(2, 1);
    // Rows with the long text carry nullptr in Apres without meaning "no comment"; they are
    // checked here, before that reading applies.
    if (c.Texte == longue) {
      ASSERT_TRUE(existe);
      EXPECT_EQ(TableAppreciations->Texte.EnQString(), longue.left(c.Avant != nullptr ? c.Limite : 255));
    } else if (c.Apres != nullptr) {
      ASSERT_TRUE(existe);
      EXPECT_EQ(TableAppreciations->Texte.EnQString(), QString::fromUtf8(c.Apres));
    } else {
      EXPECT_FALSE(existe);
    }
  }
  FixerMarquageBase(nullptr);
}

// The three comments of a service in a period go as one edit; the other period's and the
// general one stay.
TEST_F(Devoirs, LesTroisAppreciationsDuServiceSontSupprimeesEnUneEdition) {
  for (uint32_t rubrique = 1; rubrique <= 3; ++rubrique)
    ASSERT_TRUE(AjouterAppreciation(Yann, S, rubrique, 1, QStringLiteral("Période 1")));
  ASSERT_TRUE(AjouterAppreciation(Yann, S, 1, 2, QStringLiteral("Période 2")));
  ASSERT_TRUE(AjouterAppreciation(Yann, 0, 1, 1, QStringLiteral("Générale")));
  FixerMarquageBase([] { ++MarquesAppreciation; });
  MarquesAppreciation = 0;
  AllerAEnregistrement(TableEleves, Yann);
  AllerAEnregistrement(TableServices, S);
  // Five comments exist and three go, leaving period 2 and the general one. The single mark shows
  // that the three deletions count as one edit; the second call finds nothing, answers false and
  // marks nothing.
  EXPECT_TRUE(SupprimerAppreciationsDuService(1));
  EXPECT_EQ(MarquesAppreciation, 1);
  EXPECT_EQ(NombreAppreciations(), 2u);
  EXPECT_TRUE(ChercherAppreciationDuService(1, 2));
  EXPECT_TRUE(ChercherAppreciationGenerale(1, 1));
  MarquesAppreciation = 0;
  EXPECT_FALSE(SupprimerAppreciationsDuService(1));
  EXPECT_EQ(MarquesAppreciation, 0);
  FixerMarquageBase(nullptr);
}

}  // namespace
