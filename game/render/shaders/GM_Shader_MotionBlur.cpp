/*
 * Builds the motion trail's context: a stretch vector in model space and the trail's two end
 * colours. TrailVector reverses, shortens and limits the motion in world space, and LoadContext
 * then carries the result into model space.
 */
#include "game/render/shaders/GM_Shader_MotionBlur.h"

#include "game/render/GM_RenderingInfo.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderRows.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ShaderSources.h"

#include <algorithm>
#include <cmath>

gmShader_MotionBlur::gmShader_MotionBlur() {
  SetContextSize(kContextSize);
  AddContextSource(&g_transformStateSource_modelToCamera);
  AddContextSource(&gmShaderContextSource::MotionBlur_MotionVector);
  AddContextSource(&gmShaderContextSource::MotionBlur_StartColor);
  AddContextSource(&gmShaderContextSource::MotionBlur_EndColor);
  AddContextSource(&gmShaderContextSource::MotionBlur_MaxTrailLength);
}

gmShader_MotionBlur::~gmShader_MotionBlur() = default;

void gmShader_MotionBlur::LoadContext() {
  gmShaderRows rows(kContextSize);
  const mlVector3D v = TrailVector();
  const gmRenderingInfo* info = gmRenderingInfo::GetInstance();
  // Without a rendering info the world is taken to be camera space already, so the load still goes
  // through.
  const mlMatrix3x4 toFrustum = info != nullptr ? info->GetWorldToCameraFrustumSpace() : mlMatrix3x4Identity;
  // Goes from world to camera, then from camera to model, since the model matrix at hand is
  // relative to the camera.
  const mlVector3D model = gmCameraFrustumToModel().TransformVector(toFrustum.TransformVector(v));
  rows.Set(0, model, 1.0f);
  rows.SetColour(1, s_gmMotionBlur_StartColor, 128.0f);
  rows.SetColour(2, s_gmMotionBlur_EndColor, 128.0f);
  rows.Send(*this);
}

mlVector3D gmShader_MotionBlur::TrailVector() {
  const float k = -0.06666667f;
  mlVector3D v(s_gmMotionBlur_Vector.x * k, s_gmMotionBlur_Vector.y * k, s_gmMotionBlur_Vector.z * k);
  const float lengthSquared = v.x * v.x + v.y * v.y + v.z * v.z;
  const float maximum = s_gmMotionBlur_MaxTrailLength;
  // Comparing squares avoids a square root for short trails. A zero vector never passes the test,
  // so the division below cannot be by zero.
  if (lengthSquared > maximum * maximum) {
    // A motion of length 30 becomes a trail of 2; with a maximum of 1, s is 0.5 and the trail
    // keeps its direction at length 1.
    const float s = maximum / std::sqrt(lengthSquared);
    v = mlVector3D(v.x * s, v.y * s, v.z * s);
  }
  return v;
}
