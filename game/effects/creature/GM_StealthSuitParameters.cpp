/*
 * Fills stealth-suit parameter sets with either general or player defaults, writing the shared
 * fields first and then the four that differ.
 */
#include "game/effects/creature/GM_StealthSuitParameters.h"

gmStealthSuitParameters g_defaultStealthSuitParameters;
gmStealthSuitParameters g_defaultPlayerStealthSuitParameters;

namespace gmStealthSuitParametersImpl {

// The colours are written as they are stored: alpha first.
constexpr gxColor Argb(float a, float r, float g, float b) {
  // Alpha moves from first to last: Argb(0.9, 1.9, 1.9, 1.4) gives red 1.9 and alpha 0.9.
  return gxColor(r, g, b, a);
}

// Leaves refractionOn, refractionFadeOutEnd, colourFadeInStart and colourOn untouched, so each
// caller must set them.
void SetCommon(gmStealthSuitParameters& p) {
  p.fadeInFrames = 30;
  p.fadeOutFrames = 15;
  p.refractionFadeInStart = -5.0f;
  p.refractionRevealed = -20.0f;
  p.colourFadeOutEnd = Argb(0.5f, 0.6f, 0.6f, 0.6f);
  p.colourRevealed = Argb(0.9f, 1.9f, 1.9f, 1.4f);
  p.shadowIntensityOn = 0.3f;
  p.revealAmount = 0.0f;
}

}  // namespace gmStealthSuitParametersImpl

void gmStealthSuitParameters::SetDefaultStealthSuitParameters(gmStealthSuitParameters& p) {
  using namespace gmStealthSuitParametersImpl;
  SetCommon(p);
  p.refractionOn = -3.0f;
  p.refractionFadeOutEnd = -5.0f;
  p.colourFadeInStart = Argb(0.75f, 1.8f, 1.6f, 1.6f);
  p.colourOn = Argb(0.35f, 1.5f, 1.4f, 1.4f);
}

void gmStealthSuitParameters::SetDefaultPlayerStealthSuitParameters(gmStealthSuitParameters& p) {
  using namespace gmStealthSuitParametersImpl;
  SetCommon(p);
  // Both refraction values lie nearer zero than in the general set, here -1.2 against -3.0.
  p.refractionOn = -1.2f;
  p.refractionFadeOutEnd = -2.0f;
  p.colourFadeInStart = Argb(0.75f, 1.5f, 1.4f, 1.4f);
  p.colourOn = Argb(0.25f, 1.0f, 1.0f, 1.0f);
}
