// The game shaders' lighting values as the lit objects set them before they draw. `Apply` hands them to the
// shaders: the plain parameters the game's lighting programs read (diffuse and back-light colours of both
// passes, the second light direction, the current reflective intensity, the specular intensity factor) and the
// material state source's two light-state blocks, the device's light state for the normal pass and the game's
// second light state for the reflective pass, each marked changed so that the shaders reload them.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_PS2ShaderSources.h"

class gmShaderLighting {
 public:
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
  gxColor backLightColour = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  gxColor reflectiveBackLightColour = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  mlVector3D secondLightDirection = mlVector3D(0.0f, 0.0f, 1.0f);
  // The current specular intensity, which the lit objects take as the shaders' specular intensity factor.
  float specularIntensity = 1.5f;
  float currentReflectiveIntensity = 0.0f;
  // The ambient colour the blocks scale by their ambient intensity.
  gxColor ambientColour = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  // Where the blend towards the shadow values stands: 0 the plain values, 1 the shadow ones.
  float shadowFactor = 0.0f;

  static gmShaderLighting& Get();
  // Every value back to its default.
  static void Reset();

  // The plain shader parameters from the values.
  void ApplyParameters() const;
  // Both light-state blocks from the values, each marked changed: the colour and intensity of the pass's
  // diffuse light, its ambient colour scaled by its ambient intensity and that intensity as its ambient factor.
  void RefreshLightStateBlocks() const;

  // What the shaders read of the lighting: the values above, the plain parameters and both blocks. The front
  // end takes it when it starts and gives it back when it ends, so that the game draws as it did before.
  struct Saved;
  static Saved* Save();
  // Puts the saved state back and deletes it; null does nothing.
  static void Restore(Saved* saved);
};
