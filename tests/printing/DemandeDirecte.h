// A print request built as the print command fills it, from index sets, for the engines' tests:
// nothing is read from the screens.
#pragma once

#include "DemandeImpression.h"

#include <cstdint>
#include <vector>

// The area and resource list shown, the records selected in that list (or in the list of kind
// Genre when given), the scope and the copies.
inline TDemandeImpression DemandeDe(uint8_t Onglet, uint8_t Liste, const std::vector<uint32_t>& Selection,
                                    uint8_t Choix = ChoixSelection, uint8_t Genre = 0, int32_t Copies = 1) {
  TDemandeImpression d;
  d.Onglet = Onglet;
  d.Liste = Liste;
  d.Choix = Choix;
  d.Copies = Copies;
  for (uint32_t r : Selection) AjouterElement(r, d.Selection(Genre != 0 ? Genre : Liste));
  return d;
}
