/*
 * Ends a geometry set's life by its reference count and has the current render device build sets
 * from serialised data.
 */
#include "graphics/scene/GX_GeometrySet.h"

#include "files/PK_Serialiser.h"
#include "graphics/device/GX_RenderDeviceBase.h"

gxGeometrySet::~gxGeometrySet() = default;

void gxGeometrySet::Release() {
  const int left = RemoveReference();
  if (left == 0) {
    delete this;
  } else if (left == 1) {
    gxInternal_GetRenderDevice("gxGeometrySet::Release").DeleteGeometrySet(this);
  }
}

gxGeometrySet* gxInternal_CreateGeometrySetFromSerialiser(pkSerialiser& s) {
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) return device->CreateGeometrySetFromSerialiser(s);
  // The block is passed over even without a device, so the caller can read on.
  s.SkipBlock();
  return nullptr;
}
