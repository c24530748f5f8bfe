// The report cards: their display, templates and layout, the comment entry, the library and
// the assistant, the verification.

#include "MarcheDesCommandes.h"

using namespace commandes;

TEST_F(CommandesDesEcrans, LesBulletinsEtLesAppreciations) { GTEST_SKIP() << "à venir"; }
