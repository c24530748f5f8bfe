#include "EcoleServices.h"

#include "KalAppreciation.h"
#include "KalCalcul.h"
#include "KalShell.h"

#include <gtest/gtest.h>

namespace {

class Devoirs : public ::testing::Test, public EcoleServices {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    Creer();
    auto rce = Zero<TypeRelationClasseEleve>();
    rce.Identifiant = 120;
    rce.Classe = ClasseA;
    rce.Eleve = Yann;
    rce.Fin = FinAppartenanceOuverte;
    Inserer(TableRelationsClasseEleve, rce);
    S = Service(Martin, Anglais, ClasseA, 0);
  }
  void TearDown() override {
    DetruireToutesTables();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }
  // A new assignment of the service in that period, with Yann's grade.
  uint32_t NouveauDevoir(uint32_t Periode, int16_t Note) {
    const PaireServicePeriode lien{S, Periode};
    ViderDevoir(*TableDevoirs);
    TableDevoirs->Date = 45600;
    TableDevoirs->Coefficient = 256;
    EXPECT_TRUE(CreerDevoir(S, std::span<const PaireServicePeriode>(&lien, 1)));
    const uint32_t d = NumeroEnregistrement(TableDevoirs);
    ViderNoteDEleve(*TableNotesDEleve);
    TableNotesDEleve->Note = Note;
    TableNotesDEleve->Eleve = Yann;
    TableNotesDEleve->Devoir = d;
    EXPECT_TRUE(AjouterNoteDEleve());
    CalculerStatistiquesDevoirNumero(d);
    return d;
  }
  static int16_t Note(uint32_t Devoir, uint32_t Eleve) {
    return ChercherNoteDEleve(Devoir, Eleve) ? TableNotesDEleve->Note : int16_t{-99};
  }
  uint32_t S = 0;
  InteractionReponses Interaction;
};

TEST_F(Devoirs, DeuxPeriodesEtDesNotesSpecialesSeRelisentALIdentique) {
  const uint32_t d1 = NouveauDevoir(1, 3072);
  const uint32_t d2 = NouveauDevoir(2, -3);  // absent
  AllerAEnregistrement(TableDevoirs, d1);
  EXPECT_EQ(TableDevoirs->Moyenne, 3072);
  AllerAEnregistrement(TableDevoirs, d2);
  EXPECT_FALSE(EstNote(TableDevoirs->Moyenne));  // no numeric grade
  // A second grade for the same pair is refused.
  TableNotesDEleve->Note = 100;
  TableNotesDEleve->Eleve = Yann;
  TableNotesDEleve->Devoir = d1;
  EXPECT_FALSE(AjouterNoteDEleve());
  const uint32_t id1 = EcoleServices::Lire(S).Identifiant;
  (void)id1;
  AllerAEnregistrement(TableDevoirs, d1);
  const uint32_t idD1 = TableDevoirs->Identifiant;
  AllerAEnregistrement(TableDevoirs, d2);
  const uint32_t idD2 = TableDevoirs->Identifiant;

  std::vector<uint8_t> octets;
  TFluxEcriture ecriture(octets);
  EcrireTablesBase(ecriture);
  ecriture.Vider();
  CreerToutesTables();
  TFluxLecture lecture(octets.data(), octets.size());
  uint32_t erreurs = 0;
  ASSERT_TRUE(LireEnteteBase(lecture, true, erreurs));
  ASSERT_TRUE(LireTablesBase(lecture));
  ApresLectureBase();
  ASSERT_EQ(NombreDevoirs(), 2u);
  ASSERT_EQ(NombreNotesDEleve(), 2u);
  ASSERT_EQ(ChercherParIdentifiant(TableDevoirs, idD1), StatutTrouve);
  const uint32_t r1 = NumeroEnregistrement(TableDevoirs);
  ASSERT_EQ(ChercherParIdentifiant(TableDevoirs, idD2), StatutTrouve);
  const uint32_t r2 = NumeroEnregistrement(TableDevoirs);
  uint32_t yann = 100;
  ASSERT_TRUE(EnregistrementDIdentifiant(yann, SectionEleves));
  EXPECT_EQ(Note(r1, yann), 3072);
  EXPECT_EQ(Note(r2, yann), -3);
  AllerAEnregistrement(TableDevoirs, r1);
  EXPECT_EQ(TableDevoirs->Moyenne, 3072);
  // Each link kept its period.
  for (auto [d, p] : {std::pair{r1, 1u}, std::pair{r2, 2u}}) {
    ViderRelationDevoirService(*TableRelationsDevoirService);
    TableRelationsDevoirService->Devoir = d;
    ChercherCle(TableRelationsDevoirService, 2);
    ASSERT_GT(StatutTable, 0);
    EXPECT_EQ(TableRelationsDevoirService->Devoir, d);
    EXPECT_EQ(TableRelationsDevoirService->Periode, p);
  }
}

TEST_F(Devoirs, UnParcoursQuiLitNeModifiePasLaBase) {
  NouveauDevoir(1, 3072);
  NouveauDevoir(2, 2048);
  FichierKAL.FixerModifie(false);
  AllerAEnregistrement(TableServices, S);
  EXPECT_EQ(NombreDevoirsDuService(true, true, nullptr), 2u);
  EXPECT_FALSE(FichierKAL.Modifie());
}

TEST_F(Devoirs, SupprimerUnDevoirEmporteSesLiensEtSesNotes) {
  const uint32_t d1 = NouveauDevoir(1, 3072);
  const uint32_t d2 = NouveauDevoir(1, 2048);
  SupprimerDevoir(d1);
  EXPECT_EQ(NombreDevoirs(), 1u);
  EXPECT_EQ(NombreRelationsDevoirService(), 1u);
  EXPECT_EQ(NombreNotesDEleve(), 1u);
  EXPECT_EQ(Note(d2, Yann), 2048);
  AllerAEnregistrement(TableServices, S);
  EXPECT_EQ(NombreDevoirsDuService(true, true, nullptr), 1u);
}

TEST_F(Devoirs, DansUneCopieUnDevoirSupprimeGardeSaMarque) {
  const uint32_t d1 = NouveauDevoir(1, 3072);
  ProfesseurCourant = Martin;
  SupprimerDevoir(d1);
  ASSERT_TRUE(Existe(TableDevoirs, d1));
  EXPECT_EQ(TableDevoirs->Supprime, 1);
  EXPECT_EQ(NombreRelationsDevoirService(), 0u);
  EXPECT_EQ(NombreNotesDEleve(), 0u);
  AllerAEnregistrement(TableServices, S);
  EXPECT_EQ(NombreDevoirsDuService(true, true, nullptr), 0u);
}

TEST_F(Devoirs, SupprimerUneNoteRecalculeLaMoyenneSeulementSurDemande) {
  const uint32_t d = NouveauDevoir(1, 3072);
  for (bool recalculer : {false, true}) {
    ViderNoteDEleve(*TableNotesDEleve);
    TableNotesDEleve->Note = 2048;
    TableNotesDEleve->Eleve = Maiwenn;
    TableNotesDEleve->Devoir = d;
    ASSERT_TRUE(AjouterNoteDEleve());
    CalculerStatistiquesDevoirNumero(d);
    AllerAEnregistrement(TableDevoirs, d);
    ASSERT_EQ(TableDevoirs->Moyenne, 2560);
    ASSERT_TRUE(ChercherNoteDEleve(d, Yann));
    bool drapeau = recalculer;
    SupprimerNoteDEleve(drapeau);
    AllerAEnregistrement(TableDevoirs, d);
    EXPECT_EQ(TableDevoirs->Moyenne, recalculer ? 2048 : 2560);
    // Yann's grade back for the next round.
    ViderNoteDEleve(*TableNotesDEleve);
    TableNotesDEleve->Note = 3072;
    TableNotesDEleve->Eleve = Yann;
    TableNotesDEleve->Devoir = d;
    ASSERT_TRUE(AjouterNoteDEleve());
    ASSERT_TRUE(ChercherNoteDEleve(d, Maiwenn));
    bool non = false;
    SupprimerNoteDEleve(non);
  }
}

TEST_F(Devoirs, AppreciationsUneParCleEtTexteCoupe) {
  const QString longue(300, u'é');
  ASSERT_TRUE(AjouterAppreciation(Yann, S, 0, 1, longue));
  EXPECT_EQ(TableAppreciations->Texte.EnQString(), longue.left(255));
  const int32_t compteur = CompteurAppreciations;
  EXPECT_FALSE(AjouterAppreciation(Yann, S, 0, 1, QStringLiteral("bis")));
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
  DerniersIdentifiantsOrigine[SlotDeSection(SectionAppreciations)] = compteur;
  AllerAEnregistrement(TableServices, S);
  ParcourirAppreciationsDuService(SupprimerAppreciation, nullptr);
  EXPECT_EQ(NombreAppreciations(), 2u);
  EXPECT_FALSE(ChercherAppreciationDuService(0, 1));
  ASSERT_TRUE(AjouterAppreciation(Yann, S, 0, 1, QStringLiteral("nouvelle")));
  SupprimerAppreciation(nullptr);
  EXPECT_EQ(NombreAppreciations(), 2u);
}

}  // namespace
