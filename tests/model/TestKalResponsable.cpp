/*
 * Deletes the current `Responsable` and checks that the student who referred to it has its link
 * and both related values at zero.
 */
#include "EcoleReferentiels.h"

namespace {

class Responsables : public EcoleReferentiels {};

}  // namespace

TEST_F(Responsables, SupprimerUnResponsableLeRetireDeSesEleves) {
  AllerAEnregistrement(TableResponsables, Famille);
  SupprimerResponsable();
  EXPECT_EQ(NombreResponsables(), 0u);
  const TypeEleve e = LeEleve();
  EXPECT_EQ(e.Responsable, 0u);
  EXPECT_EQ(e.ValeurResponsable1, 0u);
  EXPECT_EQ(e.ValeurResponsable2, 0u);
}
