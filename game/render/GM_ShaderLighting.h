// The game shaders' lighting values as the lit objects set them before they draw, and the material state
// source's two light-state blocks (normal and reflective pass) with their change flags. Least form: the
// values and blocks themselves; the shaders read them.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"

class gmShaderLighting {
 public:
  struct LightStateBlock {
    gxColor diffuseColour;
    float diffuseIntensity = 1.0f;
    gxColor ambientColour = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
    float ambientFactor = 1.0f;
    bool changed = false;
  };

  float ambientIntensity = 1.0f;
  float reflectiveAmbientIntensity = 1.0f;
  float shadowAmbient = 0.0f;
  float reflectiveShadowAmbient = 0.0f;
  float shadowDiffuse = 0.0f;
  float diffuseIntensity = 1.0f;
  float reflectiveDiffuseIntensity = 1.0f;
  float reflectiveShadowDiffuse = 0.0f;
  float reflectiveIntensity = 1.0f;
  float shadowReflectiveIntensity = 1.0f;
  gxColor diffuseColour = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  gxColor reflectiveDiffuseColour = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  gxColor backLightColour = gxColor(0.0f, 0.0f, 0.0f, 1.0f);
  gxColor reflectiveBackLightColour = gxColor(0.0f, 0.0f, 0.0f, 1.0f);
  mlVector3D secondLightDirection = mlVector3D(0.0f, 0.0f, -1.0f);
  float specularIntensity = 1.0f;
  float specularIntensityFactor = 1.0f;
  float currentReflectiveIntensity = 1.0f;
  // The ambient colour the blocks scale.
  gxColor ambientColour = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  LightStateBlock normalBlock;
  LightStateBlock reflectiveBlock;

  static gmShaderLighting& Get();
  // Every value back to its default.
  static void Reset();
};
