/*
 * Builds the block that takes particles from their own space to the screen. An upload picks the
 * view matrices for both cameras, joins each with its projection, and writes them around three
 * quadwords that hold the window offsets, the window scales and the size curve. The fades come
 * from the effect being drawn, the viewport from the render device.
 */
#include "graphics/effects/GX_ParticleContext_Transform.h"

#include "foundation/maths/ML_Matrix4x4.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/effects/GX_ParticleDrawState.h"

namespace {

constexpr int kTransformQuadwords = 11;
// The window covers the viewport plus 64 pixels each side.
constexpr float kGuardBand = 128.0f;
constexpr float kNoWindowScale = 1073741824.0f;  // 2^30: a fade window of no width
constexpr float kTransformConstant = 0.001f;

void WriteMatrix(void* destination, int qw, const mlMatrix4x4& m) {
  const mlVector4D* rows[4] = {&m.row0, &m.row1, &m.row2, &m.row3};
  for (int i = 0; i < 4; ++i) gxxSetBlockQuadword(destination, qw + i, rows[i]->x, rows[i]->y, rows[i]->z, rows[i]->w);
}

mlMatrix4x4 DeviceTransform(gxRenderTransformState state) {
  mlMatrix4x4 m = mlMatrix4x4Identity;
  // Without a device the matrix stays identity.
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) device->GetTransform(state, &m);
  return m;
}

}  // namespace

gxxParticleContext_Transform::gxxParticleContext_Transform()
    : m_sizeCurve(0.0f, 1.0f, 0.0f, 5.0f), m_constant(kTransformConstant), m_windowStart(0.0f), m_windowEnd(0.0f) {
  SetContextSizeInBytes(kTransformQuadwords * 16);
}

void gxxParticleContext_Transform::DoRegisterMemberVariables() {
  RegisterMemberVariable("Size Square Graph", m_sizeCurve);
}

void gxxParticleContext_Transform::UploadContext(void* destination) {
  const gxxParticleDrawState e = gxxGetParticleDrawState();
  const float s = e.stopFade;
  const float end = e.startFade;
  m_windowStart = s;
  m_windowEnd = end;
  mlMatrix4x4 v;
  mlMatrix4x4 v2;
  // Particles of a trail effect are placed in the world, not relative to the node, so the model
  // matrix is left out and the device's world-to-camera matrix is used. The second camera's view
  // is then reached through the first.
  if (e.trail) {
    v = DeviceTransform(gxRenderTransformState_WorldToCamera);
    mlMatrixMultiply(v2, DeviceTransform(gxRenderTransformState_Camera1ToCamera2), v);
  } else {
    v = g_modelToCamera;
    v2 = g_model2ToCamera2;
  }
  mlMatrix4x4 m;
  mlMatrixMultiply(m, g_ps2ProjectionMatrices.camera1ViewToScreen, v);
  WriteMatrix(destination, 0, m);
  gxDeviceViewport viewport{};
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) device->GetViewport(viewport);
  // Offset and scale together map the fade window to -1..1: fades of 0 and 1 give offset -0.5 and
  // scale 2, so 0 becomes -1 and 1 becomes 1.
  gxxSetBlockQuadword(destination, 4, -gxxScreenCentre, -gxxScreenCentre, -(s + end) / 2.0f, m_constant);
  float* q5 = gxxBlockFloats(destination, 5);
  q5[0] = 2.0f / (kGuardBand + static_cast<float>(viewport.width));
  q5[1] = 2.0f / (kGuardBand + static_cast<float>(viewport.height));
  // An empty or reversed window would divide by zero or flip the sign, so it takes the huge scale
  // instead.
  q5[2] = end - s <= 0.0f ? kNoWindowScale : 2.0f / (end - s);
  const mlVector4D size = m_sizeCurve.UploadOrder();
  gxxSetBlockQuadword(destination, 6, size.x, size.y, size.z, size.w);
  mlMatrixMultiply(m, g_ps2ProjectionMatrices.camera2ViewToScreen, v2);
  WriteMatrix(destination, 7, m);
}
