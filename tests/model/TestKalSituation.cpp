/*
 * Checks that deleting the current situation sets the reference to it back to 0 in both parties of
 * a family.
 */
#include "EcoleReferentiels.h"

namespace {

class Situations : public EcoleReferentiels {};

}  // namespace

TEST_F(Situations, SupprimerUneSituationLaRetireDesDeuxResponsables) {
  AllerAEnregistrement(TableSituations, Situation);
  SupprimerSituation();
  AllerAEnregistrement(TableResponsables, Famille);
  EXPECT_EQ(TableResponsables->Parties[0].Situation, 0u);
  EXPECT_EQ(TableResponsables->Parties[1].Situation, 0u);
}
