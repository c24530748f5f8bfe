// The grade screens beyond typing a grade: the service pick list and card, assignments,
// coefficients and the grade statement.

#include "MarcheDesCommandes.h"

using namespace commandes;

TEST_F(CommandesDesEcrans, LesNotesEtLesDevoirs) { GTEST_SKIP() << "à venir"; }
