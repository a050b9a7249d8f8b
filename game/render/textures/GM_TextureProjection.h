// The texture projection shader's side on the main processor: the projection of a camera into screen space
// that the screen effects (heat haze, ice, chrome, crystal, translucent water) sample the screen copy with,
// and the texture-projection context source.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"

class gxCamera;

// Engine camera axes to frustum axes.
extern const mlMatrix4x4 g_localToFrustum;

class gmShader_TextureProjection {
 public:
  // The matrix that maps world space to the camera's projected screen space, built for the current scene
  // display's viewport and display mode; the device's half-angle tangent is left as it was.
  static void SetProjectionMatrixScreen(gxCamera* camera, mlMatrix4x4& out);
};
