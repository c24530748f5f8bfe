// The services screen in its views, sub-services, the service detail, the group services
// attached to a class, and the extractions.

#include "MarcheDesCommandes.h"

using namespace commandes;

TEST_F(CommandesDesEcrans, LesServicesEtLeursRattachements) { GTEST_SKIP() << "à venir"; }
