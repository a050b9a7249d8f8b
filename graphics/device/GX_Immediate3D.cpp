/*
 * Draws a line as a two-vertex list, on the immediate drawer's device or, when that is unset, on
 * the global render device instance.
 */
#include "graphics/device/GX_Immediate3D.h"

#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Wireframe.h"

void gxImmediate3D::RenderLine(const mlVector3D& p0, const mlVector3D& p1, const gxColor& c0, const gxColor& c1) {
  gxRenderDeviceBase* device = gxImmediate::GetDevice();
  if (device == nullptr) device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  // These states are set for each line and not restored, so whatever is drawn next must choose its
  // own blend and textures.
  device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Opaque);
  device->SetTexture(0, nullptr);
  device->SetTexture(1, nullptr);
  const gxPrimitiveVertex line[2] = {
      {p0.x, p0.y, p0.z, gxImmediate_PackColour(c0), 0.0f, 0.0f},
      {p1.x, p1.y, p1.z, gxImmediate_PackColour(c1), 0.0f, 0.0f},
  };
  device->RenderPrimitive(gxRenderPrimitiveType_LineList, line, 2);
}

// The colour is looked up at the call, so a later wireframe colour change leaves lines already
// issued alone.
void gxImmediate3D::RenderLine(const mlVector3D& p0, const mlVector3D& p1) {
  RenderLine(p0, p1, gxWireframe::GetColor(), gxWireframe::GetColor());
}
