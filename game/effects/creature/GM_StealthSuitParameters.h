// How the stealth suit's crystal look fades in and out: the frames of each fade, the refraction and the crystal
// colour at the fade-in's start, while on, at the fade-out's end and when revealed, the ground shadow's strength
// while on and how far the look is revealed (0 to 1). Two process-wide sets: one for every creature and the
// player's own; the creature-effects manager fills both with their defaults when it starts.
#pragma once
#include "graphics/device/GX_Color.h"

#include <cstdint>

struct gmStealthSuitParameters {
  std::uint8_t fadeInFrames = 0;
  std::uint8_t fadeOutFrames = 0;
  float refractionFadeInStart = 0.0f;
  float refractionOn = 0.0f;
  float refractionFadeOutEnd = 0.0f;
  float refractionRevealed = 0.0f;
  // Colours as alpha, red, green, blue.
  gxColor colourFadeInStart;
  gxColor colourOn;
  gxColor colourFadeOutEnd;
  gxColor colourRevealed;
  float shadowIntensityOn = 1.0f;
  float revealAmount = 0.0f;

  static void SetDefaultStealthSuitParameters(gmStealthSuitParameters& parameters);
  static void SetDefaultPlayerStealthSuitParameters(gmStealthSuitParameters& parameters);
};

extern gmStealthSuitParameters g_defaultStealthSuitParameters;
extern gmStealthSuitParameters g_defaultPlayerStealthSuitParameters;
