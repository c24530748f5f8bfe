#include "EcoleDevoirs.h"

#include "KalRelationProfMetaMatiere.h"

namespace {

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

TEST_F(Devoirs, UnParcoursRameneLeServiceProprietaireDuDevoirASonLien) {
  const uint32_t d = NouveauDevoir(1, 3072);
  AllerAEnregistrement(TableDevoirs, d);
  TableDevoirs->Service = 0;
  ModifierEnregistrement(TableDevoirs);
  AllerAEnregistrement(TableServices, S);
  EXPECT_EQ(NombreDevoirsDuService(false, false, nullptr), 1u);
  AllerAEnregistrement(TableDevoirs, d);
  EXPECT_EQ(TableDevoirs->Service, S);
}

TEST_F(Devoirs, ChangerLeCoefficientPorteLesSommesDeComparaison) {
  const uint32_t d = NouveauDevoir(1, 3072);
  AllerAEnregistrement(TableServices, S);
  ASSERT_TRUE(ChercherRelationProfMetaMatiere(Martin, MetaMatiereDuService(), NiveauDuService()));
  EXPECT_EQ(TableRelationsProfMetaMatiere->SommeCoefficients, 256u);
  const uint32_t avant = TableRelationsProfMetaMatiere->SommeMoyennes;
  AllerAEnregistrement(TableDevoirs, d);
  ChangerCoefficientDevoir(512);
  AllerAEnregistrement(TableDevoirs, d);
  EXPECT_EQ(TableDevoirs->Coefficient, 512);
  AllerAEnregistrement(TableServices, S);
  ASSERT_TRUE(ChercherRelationProfMetaMatiere(Martin, MetaMatiereDuService(), NiveauDuService()));
  EXPECT_EQ(TableRelationsProfMetaMatiere->SommeCoefficients, 512u);
  EXPECT_EQ(TableRelationsProfMetaMatiere->SommeMoyennes, AjouterSommes(avant, avant));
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

}  // namespace
