/*
 * Builds rows of four floats from matrices, colours and the current render state, then copies them
 * into a shader's context transfer packet. The helpers derive model-space values from the global
 * model-to-camera matrix, and matrices hold their translation in the last row. Rows are filled
 * first and sent last, since sending copies whatever they hold at that moment.
 */
#include "game/render/shaders/GM_ShaderRows.h"

#include "game/render/GM_CreatureEffectsManager.h"
#include "game/render/GM_RenderingInfo.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ContextTransfer.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_Shader.h"

#include <cmath>
#include <cstring>

namespace gmShaderRowsImpl {

// Drops the w column, which loses nothing as long as the matrix is affine.
mlMatrix3x4 ModelToCamera3x4() {
  const mlMatrix4x4& m = g_modelToCamera;
  return mlMatrix3x4(mlVector3D(m.row0.x, m.row0.y, m.row0.z), mlVector3D(m.row1.x, m.row1.y, m.row1.z),
                     mlVector3D(m.row2.x, m.row2.y, m.row2.z), mlVector3D(m.row3.x, m.row3.y, m.row3.z));
}

}  // namespace gmShaderRowsImpl

using namespace gmShaderRowsImpl;

mlMatrix3x4 gmCameraFrustumToModel() {
  mlMatrix3x4 inverse;
  mlMatrixInvert(inverse, ModelToCamera3x4());
  return inverse;
}

void gmShaderRows::Set(int i, float x, float y, float z, float w) {
  m_values[i][0] = x;
  m_values[i][1] = y;
  m_values[i][2] = z;
  m_values[i][3] = w;
}

// Fills four consecutive rows, i to i + 3, so i may be at most the row capacity minus four.
void gmShaderRows::Set(int i, const mlMatrix4x4& m) {
  const mlVector4D* rows[4] = {&m.row0, &m.row1, &m.row2, &m.row3};
  for (int k = 0; k < 4; ++k) Set(i + k, rows[k]->x, rows[k]->y, rows[k]->z, rows[k]->w);
}

void gmShaderRows::SetColour(int i, const gxColor& c, float scale) {
  Set(i, c.r * scale, c.g * scale, c.b * scale, c.a * scale);
}

void gmShaderRows::Send(const gxShader& shader) const {
  // A row is four floats, 16 bytes, so three rows request a 48-byte packet in the shader's own
  // context slot.
  void* packet = gxPS2Internal_SetupContextTransferPacket(m_rows * 16, shader.GetContextSlot());
  std::memcpy(packet, m_values, static_cast<std::size_t>(m_rows) * 16);
}

mlMatrix4x4 gmShaderRows::Multiply(const mlMatrix4x4& a, const mlMatrix4x4& b) {
  mlMatrix4x4 out;
  mlMatrixMultiply(out, a, b);
  return out;
}

mlMatrix4x4 gmShaderRows::ModelToWorld() {
  const gmRenderingInfo* info = gmRenderingInfo::GetInstance();
  const mlMatrix4x4& toWorld = info != nullptr ? info->GetCameraFrustumToWorldSpace() : mlMatrix4x4Identity;
  return Multiply(toWorld, g_modelToCamera);
}

// Takes the camera origin back through the transpose instead of a full inverse; the two agree only
// when the matrix has no scale.
mlVector3D gmShaderRows::Eye() {
  return ModelToCamera3x4().TransformPointByTranspose(mlVector3D(0.0f, 0.0f, 0.0f));
}

// Dotting the camera-space direction with each row applies the transpose, and normalising then
// removes uniform scale. A zero direction stays zero rather than dividing by zero. Besides
// returning the result, this stores it in the shared light state and marks that state changed.
mlVector3D gmShaderRows::LightDirection() {
  const mlVector4D& d = g_lightState.cameraDirection;
  const mlMatrix4x4& m = g_modelToCamera;
  float x = m.row0.x * d.x + m.row0.y * d.y + m.row0.z * d.z;
  float y = m.row1.x * d.x + m.row1.y * d.y + m.row1.z * d.z;
  float z = m.row2.x * d.x + m.row2.y * d.y + m.row2.z * d.z;
  const float length = std::sqrt(x * x + y * y + z * z);
  if (length > 0.0f) {
    x /= length;
    y /= length;
    z /= length;
  }
  g_lightState.modelDirection = mlVector4D(x, y, z, 0.0f);
  g_materialStateSource_lightState.MarkChanged();
  return mlVector3D(x, y, z);
}

// Measures the first row only, so it holds for all axes only under uniform scale: a row of (0, 2,
// 0) gives 4.
float gmShaderRows::ScaleSquared() {
  const mlVector4D& r = g_modelToCamera.row0;
  return r.x * r.x + r.y * r.y + r.z * r.z;
}

const mlMatrix4x4& gmShaderRows::ScreenProjection() {
  // The one the screen-effect behaviour rewrites every frame; identity while there is no manager.
  const gmCreatureEffectsManager* effects = gmCreatureEffectsManager::s_instance;
  return effects != nullptr ? effects->GetScreenProjection() : mlMatrix4x4Identity;
}

mlMatrix4x4 gmShaderRows::FlipY() {
  return mlMatrix4x4(mlVector4D(1, 0, 0, 0), mlVector4D(0, -1, 0, 0), mlVector4D(0, 0, 1, 0), mlVector4D(0, 0, 0, 1));
}

// Maps -1..1 to 0..1 with y flipped: x = -1 gives 0, while y = 1 gives -0.5 + 0.5 = 0.
mlMatrix4x4 gmShaderRows::ScreenMap() {
  return mlMatrix4x4(mlVector4D(0.5f, 0, 0, 0), mlVector4D(0, -0.5f, 0, 0), mlVector4D(0, 0, 0.5f, 0),
                     mlVector4D(0.5f, 0.5f, 0.5f, 1));
}

// Like the screen map but without the y flip, and the caller picks the depth offset: depth becomes
// half the input plus z.
mlMatrix4x4 gmShaderRows::ShadowRange(float z) {
  return mlMatrix4x4(mlVector4D(0.5f, 0, 0, 0), mlVector4D(0, 0.5f, 0, 0), mlVector4D(0, 0, 0.5f, 0),
                     mlVector4D(0.5f, 0.5f, z, 1));
}

// Halves and shifts x and y only; depth passes through unchanged.
mlMatrix4x4 gmShaderRows::EcoRange() {
  return mlMatrix4x4(mlVector4D(0.5f, 0, 0, 0), mlVector4D(0, 0.5f, 0, 0), mlVector4D(0, 0, 1, 0),
                     mlVector4D(0.5f, 0.5f, 0, 1));
}
