// One grass type of the level: the drawing parameters a grass material assignment gathers, the sprite texture
// and the state block compiled for it. A grass type is its index in the ecosystem manager's list.
#pragma once
#include "game/render/scenes/GM_StaticSceneSplatSources.h"

class gxTexture;

struct gmGrassParameters : gmStaticSceneSplatSources::GrassType {
  // The defaults of a rule that leaves its keys out.
  static constexpr float c_defaultDensity = 1.0f;
  static constexpr float c_defaultDensityMax = 0.028f;
  static constexpr float c_defaultDistanceMin = 10.0f;
  static constexpr float c_defaultFalloff = 8.0f;

  gmGrassParameters() {
    density = c_defaultDensity;
    densityMax = c_defaultDensityMax;
    distanceMin = c_defaultDistanceMin;
    falloff = c_defaultFalloff;
    scaleX = 1.0f;
    scaleY = 1.0f;
    animation = false;
  }

  // The grass sprite's texture; null when the archive does not hold its name.
  gxTexture* texture = nullptr;
};
