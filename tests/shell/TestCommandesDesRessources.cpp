// The class and group data sheets, the lists of subjects, teachers, classes and groups beyond
// creation and deletion, and the column editor of the lists.

#include "MarcheDesCommandes.h"

using namespace commandes;

TEST_F(CommandesDesEcrans, LesFichesDesClassesEtDesGroupes) { GTEST_SKIP() << "à venir"; }
