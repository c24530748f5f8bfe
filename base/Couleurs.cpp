/*
 * Converts colours to hue, luminance and saturation and back in integer arithmetic, and picks
 * yellow or black text for a background. CouleurTexteSurFond relies on CouleurEnTSL, while
 * TSLEnCouleur rebuilds each channel with Valeur. Divisions are mostly rounded by adding half the
 * divisor first, so a round trip can differ slightly from the starting colour.
 */
#include "Couleurs.h"

#include <algorithm>

namespace {

constexpr int HLSMAX = 240;
constexpr int RGBMAX = 255;
// Hue given to greys, which have none. TSLEnCouleur ignores it at saturation 0, but
// CouleurTexteSurFond does read it: a mid grey, at 160, gets yellow text.
constexpr int TeinteIndefinie = HLSMAX * 2 / 3;

int Valeur(int m1, int m2, int h) {
  if (h < 0) h += HLSMAX;
  if (h > HLSMAX) h -= HLSMAX;
  // Hue wraps around the circle, then the channel climbs from m1 to m2 over 40 steps, stays at m2
  // until 120, falls back by 160 and rests at m1.
  if (h < HLSMAX / 6) return m1 + ((m2 - m1) * h + HLSMAX / 12) / (HLSMAX / 6);
  if (h < HLSMAX / 2) return m2;
  if (h < HLSMAX * 2 / 3) return m1 + ((m2 - m1) * (HLSMAX * 2 / 3 - h) + HLSMAX / 12) / (HLSMAX / 6);
  return m1;
}

}  // namespace

void CouleurEnTSL(TCouleur Couleur, TypeTSL& Tsl) {
  int r = Couleur & 0xFF, g = (Couleur >> 8) & 0xFF, b = (Couleur >> 16) & 0xFF;
  int mx = std::max({r, g, b}), mn = std::min({r, g, b});
  int l = ((mx + mn) * HLSMAX + RGBMAX) / (2 * RGBMAX);
  int h, s;
  // Handled apart because the hue formulas divide by mx - mn.
  if (mx == mn) {
    s = 0;
    h = TeinteIndefinie;
  } else {
    int d = mx - mn;
    if (l <= HLSMAX / 2)
      s = (d * HLSMAX + (mx + mn) / 2) / (mx + mn);
    else
      s = (d * HLSMAX + (2 * RGBMAX - mx - mn) / 2) / (2 * RGBMAX - mx - mn);
    // Each value is a channel's distance from the maximum, scaled to 0..40. Pure green gives rd =
    // 40, gd = 0, bd = 40, so its hue is 80 + 40 - 40 = 80.
    int rd = ((mx - r) * (HLSMAX / 6) + d / 2) / d;
    int gd = ((mx - g) * (HLSMAX / 6) + d / 2) / d;
    int bd = ((mx - b) * (HLSMAX / 6) + d / 2) / d;
    if (r == mx)
      h = bd - gd;
    else if (g == mx)
      h = HLSMAX / 3 + rd - bd;
    else
      h = 2 * HLSMAX / 3 + gd - rd;
    if (h < 0) h += HLSMAX;
    if (h > HLSMAX) h -= HLSMAX;
  }
  Tsl = {static_cast<uint16_t>(h), static_cast<uint16_t>(l), static_cast<uint16_t>(s)};
}

TCouleur TSLEnCouleur(const TypeTSL& Tsl) {
  int h = Tsl.Teinte, l = Tsl.Luminance, s = Tsl.Saturation;
  int r, g, b;
  if (s == 0) {
    r = g = b = l * RGBMAX / HLSMAX;
  } else {
    int m2 = l <= HLSMAX / 2 ? (l * (HLSMAX + s) + HLSMAX / 2) / HLSMAX : l + s - (l * s + HLSMAX / 2) / HLSMAX;
    int m1 = 2 * l - m2;
    r = (Valeur(m1, m2, h + HLSMAX / 3) * RGBMAX + HLSMAX / 2) / HLSMAX;
    g = (Valeur(m1, m2, h) * RGBMAX + HLSMAX / 2) / HLSMAX;
    b = (Valeur(m1, m2, h - HLSMAX / 3) * RGBMAX + HLSMAX / 2) / HLSMAX;
  }
  auto borne = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
  return RVB(borne(r), borne(g), borne(b));
}

TCouleur CouleurTexteSurFond(TCouleur Fond) {
  constexpr TCouleur Jaune = RVB(255, 255, 0);
  constexpr TCouleur Noir = RVB(0, 0, 0);
  TypeTSL t;
  CouleurEnTSL(Fond, t);
  // Only the middle band looks at the hue: pure blue has luminance 120 and hue 160, so its text is
  // yellow.
  if (t.Luminance <= 90) return Jaune;
  if (t.Luminance > 160) return Noir;
  return t.Teinte > 120 ? Jaune : Noir;
}
