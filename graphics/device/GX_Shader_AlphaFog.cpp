/*
 * Folds the camera depth and the fog curve into one model-space plane, so a single dot product
 * with a vertex position gives the fog value. LoadContext builds the plane from the
 * model-to-camera matrix and the fog globals, and a flag beside it tells which curve was used.
 */
#include "graphics/device/GX_Shader_AlphaFog.h"

#include "foundation/maths/ML_Matrix3x4.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ContextTransfer.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// 2^23 x log2(1/128): a x depth + b, read as float bits, halves the float per 2^23 of this.
const float c_fogShaderExponentialConstant = 8388608.0f * std::log2(1.0f / 128.0f);
// The bits of 1.0 read as an integer.
const float c_oneBitsAsInteger = static_cast<float>(std::bit_cast<std::int32_t>(1.0f));

}  // namespace

bool g_fogTypeLinear = false;
float g_alphaShaderFogNear = 1.0f;
float g_alphaShaderFogFar = 1000.0f;

gxShader_AlphaFog::gxShader_AlphaFog() {
  SetName("AlphaFog");
  SetContextSize(kContextSize);
  AddContextSource(&g_transformStateSource_modelToCamera);
}

gxShader_AlphaFog::~gxShader_AlphaFog() = default;

void gxShader_AlphaFog::LoadContext() {
  const mlMatrix4x4& m = *g_transformStateSource_modelToCamera.GetData();
  const mlMatrix3x4 modelToCamera(mlVector3D(m.row0.x, m.row0.y, m.row0.z), mlVector3D(m.row1.x, m.row1.y, m.row1.z),
                                  mlVector3D(m.row2.x, m.row2.y, m.row2.z), mlVector3D(m.row3.x, m.row3.y, m.row3.z));
  mlMatrix3x4 inverse;
  mlMatrixInvert(inverse, modelToCamera);
  const mlVector3D& r = inverse.row2;
  const mlVector3D& t = inverse.row3;
  const float nearDistance = g_alphaShaderFogNear;
  const float farDistance = g_alphaShaderFogFar;
  float a;
  float b;
  if (g_fogTypeLinear) {
    // Gives 1 at the near distance and 0 at the far one, which must differ. With 100 and 500, a is
    // -0.0025 and b is 1.25, so depth 300 gives 0.5.
    a = 1.0f / (nearDistance - farDistance);
    b = farDistance / (farDistance - nearDistance);
  } else {
    // Lowering a float's bits by 2^23 halves it. At the far distance the sum has dropped by 7 x
    // 2^23 from the bits of 1.0, leaving 1/128; with far at 700 the value halves every 100 units.
    a = c_fogShaderExponentialConstant / farDistance;
    b = c_oneBitsAsInteger;
  }
  auto* context = static_cast<float*>(gxPS2Internal_SetupContextTransferPacket(kContextSize * 16, GetContextSlot()));
  // For an unscaled rotation, t is the camera position in model space and r its depth axis, so the
  // depth of a point p is (p - t) . r. The part without p goes into the constant term.
  context[0] = 128.0f * a * r.x;
  context[1] = 128.0f * a * r.y;
  context[2] = 128.0f * a * r.z;
  context[3] = 128.0f * (b - a * (t.x * r.x + t.y * r.y + t.z * r.z));
  auto* flag = reinterpret_cast<std::uint32_t*>(context + 4);
  flag[0] = g_fogTypeLinear ? 1u : 0u;
  flag[1] = flag[2] = flag[3] = 0;
}
