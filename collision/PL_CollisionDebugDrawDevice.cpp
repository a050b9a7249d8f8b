/*
 * Passes lines and spheres on to the wireframe shapes and sends solid quads straight to the render
 * device. Solid drawing is a bracket: BeginSolid saves the state-block mode and sets the blend
 * states, RenderQuad draws the strips, and EndSolid puts the mode back. The drawer has room for
 * one saved mode, so brackets must not be nested.
 */
#include "collision/PL_CollisionDebugDrawDevice.h"

#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/device/GX_Wireframe.h"

namespace {

constexpr int kUnsetState = static_cast<int>(0xDEADBEEF);
constexpr int kTextureBlendNone = 0;
constexpr int kPixelBlendAlpha = 2;
// The corners of a quad's strip and their texture coordinates.
constexpr float kQuadUV[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};

}  // namespace

void plCollisionDebugDrawDevice::SetColor(const gxColor& colour) {
  gxWireframe::SetColor(colour);
}

void plCollisionDebugDrawDevice::RenderLine(const mlVector3D& from, const mlVector3D& to) {
  gxWireframe::RenderLine(from, to);
}

void plCollisionDebugDrawDevice::RenderSphere(const mlVector3D& centre, float radius, int rings, int segments,
                                              int subdivisions) {
  gxWireframe::RenderSphere(centre, radius, rings, segments, subdivisions);
}

void plCollisionDebugDrawDevice::RenderQuad(const mlVector3D* corners, std::uint32_t packedColour) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  gxPrimitiveVertex strip[4];
  for (int i = 0; i < 4; ++i) {
    // The strip's triangles are corners 0, 1, 2 and 1, 2, 3, so the corners must come in zigzag
    // order, not around the outline.
    strip[i] = gxPrimitiveVertex{corners[i].x, corners[i].y, corners[i].z, packedColour, kQuadUV[i][0], kQuadUV[i][1]};
  }
  device->RenderPrimitive(gxRenderPrimitiveType_TriangleStrip, strip, 4);
}

void plCollisionDebugDrawDevice::BeginSolid() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  m_savedStateBlockMode = device->GetRenderState(gxRenderState_StateBlockMode);
  if (m_savedStateBlockMode != 0) device->SetRenderState(gxRenderState_StateBlockMode, 0);
  device->SetRenderState(gxRenderState_TextureBlend, kTextureBlendNone);
  device->SetRenderState(gxRenderState_PixelBlend, kPixelBlendAlpha);
  device->SetTexture(0, nullptr);
}

void plCollisionDebugDrawDevice::EndSolid() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  // A saved mode of 0 needs no write, since BeginSolid left the mode at 0.
  if (m_savedStateBlockMode != 0 && m_savedStateBlockMode != kUnsetState) {
    device->SetRenderState(gxRenderState_StateBlockMode, m_savedStateBlockMode);
  }
}

namespace {

// Made on the first call; Install and Uninstall both compare and register this one address.
plCollisionDebugDrawDevice& TheDrawer() {
  static plCollisionDebugDrawDevice drawer;
  return drawer;
}

}  // namespace

void plCollisionDebugDrawDevice::Install() {
  s_instance = &TheDrawer();
}

void plCollisionDebugDrawDevice::Uninstall() {
  // A different drawer registered since then stays registered.
  if (s_instance == &TheDrawer()) s_instance = nullptr;
}
