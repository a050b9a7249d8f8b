// The console device's drawing state that VU1 shaders read, each behind the context source that tells the
// shader manager when it changed: clip status, material diffuse colour, the light state and the texture
// transform.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_Shader.h"

// The light of the lighting shaders (one directional light plus ambient).
struct gxPS2Internal_LightState {
  mlVector4D direction{0.0f, 0.0f, 0.0f, 0.0f};        // world space, w = 0
  mlVector4D cameraDirection{0.0f, 0.0f, 0.0f, 0.0f};  // negated, camera space
  mlVector4D modelDirection{0.0f, 0.0f, 0.0f, 0.0f};   // normalised, model space
  gxColor ambient{0.0f, 0.0f, 0.0f, 0.0f};
  gxColor colour{0.0f, 0.0f, 0.0f, 0.0f};
  float ambientScale = 0.0f;
  float lightScale = 0.0f;
};

// 1 while the next draw must be clipped, else 0.
extern int g_clipStatus;
extern gxColor g_materialState;
extern gxPS2Internal_LightState g_lightState;
// World to camera space as the device was last given it.
extern mlMatrix4x4 g_worldToCamera;
// Texture coordinates (u, v, 0, 1) times this: rows 0 and 1 scale and turn, row 3 translates.
extern mlMatrix4x4 g_textureTransform;

extern gxShaderContextSource<int> g_transformStateSource_clipStatus;
extern gxShaderContextSource<gxColor> g_materialStateSource_materialDiffuse;
extern gxShaderContextSource<gxPS2Internal_LightState> g_materialStateSource_lightState;
extern gxShaderContextSource<mlMatrix4x4> g_transformStateSource_texture;
