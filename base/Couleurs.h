// Colour conversions between RGB (red in the low byte) and hue, luminance and
// saturation on a 0..240 scale, and the text colour readable on a background.
#pragma once

#include <cstdint>

struct TypeTSL {
  uint16_t Teinte;
  uint16_t Luminance;
  uint16_t Saturation;
};

using TCouleur = uint32_t;  // $00BBGGRR

constexpr TCouleur RVB(uint8_t r, uint8_t v, uint8_t b) {
  return static_cast<TCouleur>(r) | (static_cast<TCouleur>(v) << 8) | (static_cast<TCouleur>(b) << 16);
}

void CouleurEnTSL(TCouleur Couleur, TypeTSL& Tsl);
TCouleur TSLEnCouleur(const TypeTSL& Tsl);
TCouleur CouleurTexteSurFond(TCouleur Fond);
