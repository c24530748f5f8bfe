// The print request of what a test set on the screens, with the scope and copies it chose: what
// the print command and the settings dialog hand the engines.
#pragma once

#include "DemandeEcrans.h"
#include "EcnImprimerAffichage.h"

inline TDemandeImpression DemandeDesEcrans() {
  TDemandeImpression d = DemandeImpressionEcrans();
  PrendreChoixImpression(d);
  return d;
}
