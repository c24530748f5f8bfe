#include "EcoleDevoirs.h"

namespace {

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

}  // namespace
