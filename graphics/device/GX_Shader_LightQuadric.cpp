/*
 * Turns a world-space lighting response into ten model-space coefficients for the current draw.
 * LoadContext derives the world-to-model rotation from the two camera matrices, rotates a copy of
 * the shared response one colour channel at a time, applies the material colour and writes the
 * result at the GS's intensity scale.
 */
#include "graphics/device/GX_Shader_LightQuadric.h"

#include "foundation/maths/ML_Matrix3x3.h"
#include "graphics/device/GX_LightingResponseQuadric.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ContextTransfer.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_PS2TransformState.h"

namespace {

// Below this a material's opacity replaces the response's alpha.
constexpr float kOpaqueAlpha = 254.0f / 255.0f;
// The GS's full intensity.
constexpr float kFullIntensity = 128.0f;

mlVector3D Rotation(const mlVector4D& row) {
  return mlVector3D(row.x, row.y, row.z);
}

// World to model: the world-to-camera rotation, then the transposed model-to-camera rotation; rows
// normalised so that scaled models keep unit normals.
mlMatrix3x3 WorldToModel() {
  const mlMatrix3x3 worldToCamera(Rotation(g_worldToCamera.row0), Rotation(g_worldToCamera.row1),
                                  Rotation(g_worldToCamera.row2));
  mlMatrix3x3 cameraToModel(Rotation(g_modelToCamera.row0), Rotation(g_modelToCamera.row1),
                            Rotation(g_modelToCamera.row2));
  // Until this transpose the matrix still holds the model-to-camera rotation, despite its name.
  // For a rotation the transpose is the inverse.
  mlMatrixTranspose(cameraToModel, cameraToModel);
  mlMatrix3x3 w;
  mlMatrixMultiply(w, cameraToModel, worldToCamera);
  // A model scaled uniformly by 2 gives rows of length 2 here; without normalising, the scale
  // would leak into the rotated coefficients.
  w.row0.NormaliseSafe();
  w.row1.NormaliseSafe();
  w.row2.NormaliseSafe();
  return w;
}

}  // namespace

gxShader_LightQuadric::gxShader_LightQuadric() {
  SetName("LightQuadric");
  SetContextSize(kContextSize);
  AddContextSource(&g_shaderLightQuadricSource);
  AddContextSource(&g_transformStateSource_modelToCamera);
  AddContextSource(&g_gxLightQuadricShaderSource);
  AddContextSource(&g_materialStateSource_materialDiffuse);
}

gxShader_LightQuadric::~gxShader_LightQuadric() = default;

void gxShader_LightQuadric::LoadContext() {
  const mlMatrix3x3 w = WorldToModel();
  // The rotation works in place, so it is done on a copy; rotating the shared response would pile
  // one draw's rotation on the next.
  gxLightingResponseQuadric response = g_gxLightQuadricContext;
  for (int channel = 0; channel < 4; ++channel) response.RotateColorComponent(w, channel);
  const gxColor& d = g_materialState;
  // White skips the tint without altering the result, since multiplying by 1 changes nothing and
  // an alpha of 1 is above the opacity threshold.
  const bool white = d.r == 1.0f && d.g == 1.0f && d.b == 1.0f && d.a == 1.0f;
  auto* context = static_cast<float*>(gxPS2Internal_SetupContextTransferPacket(kContextSize * 16, GetContextSlot()));
  for (int k = 0; k < kContextSize; ++k) {
    gxColor q = response.q[k];
    // With a material alpha of 0.5, coefficient 0 gets alpha 0.5 and the other nine get 0, sent as
    // 64 and 0. From the threshold upwards the response keeps its own alpha. The colour channels
    // are tinted in both cases.
    if (!white) {
      // A see-through material lights at a constant opacity.
      if (d.a < kOpaqueAlpha) q.a = k == 0 ? d.a : 0.0f;
      q.r *= d.r;
      q.g *= d.g;
      q.b *= d.b;
    }
    float* out = context + 4 * k;
    out[0] = kFullIntensity * q.r;
    out[1] = kFullIntensity * q.g;
    out[2] = kFullIntensity * q.b;
    out[3] = kFullIntensity * q.a;
  }
}
