// The student record and its tabs: identity and schooling, guardians, previous year, absences,
// and the pick-and-edit dialogs they open.

#include "MarcheDesCommandes.h"

using namespace commandes;

TEST_F(CommandesDesEcrans, LaFicheDeLEleveEtSesOnglets) { GTEST_SKIP() << "à venir"; }
