// The settings of one of the globe's eight building types, from its "BuildingTypeSettings" object: colours,
// sizes and count (kept, not drawn by), the texture scales of the three sides and the day and night textures
// of each side, with the rubble texture of torn-off buildings.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"
#include "graphics/device/GX_Color.h"

class gxTexture;

struct ecoGlobe_BuildingTypeSettings {
  // The three sides a building is drawn in: left, right, top.
  static constexpr int c_sideCount = 3;

  gxColor colourMin = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  gxColor colourMax = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  mlVector3D sizeMin = mlVector3D(0.0f, 0.0f, 0.0f);
  mlVector3D sizeMax = mlVector3D(0.0f, 0.0f, 0.0f);
  float leftSideTextureScale = 1.0f;
  float rightSideTextureScale = 1.0f;
  float heightTextureScale = 1.0f;
  qorString dayTextureNames[c_sideCount] = {"UnspecifiedTexture", "UnspecifiedTexture", "UnspecifiedTexture"};
  qorString nightTextureNames[c_sideCount] = {"UnspecifiedTexture", "UnspecifiedTexture", "UnspecifiedTexture"};
  int buildingCount = 0;
  bool enabled = false;
  gxTexture* dayTextures[c_sideCount] = {};
  gxTexture* nightTextures[c_sideCount] = {};
  gxTexture* rubbleTexture = nullptr;
};
