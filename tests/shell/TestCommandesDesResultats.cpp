// The results: simulations, the class and group averages, Ecartis and the graphs.

#include "MarcheDesCommandes.h"

using namespace commandes;

TEST_F(CommandesDesEcrans, LesResultatsEtLesGraphes) { GTEST_SKIP() << "à venir"; }
