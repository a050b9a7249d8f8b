// The console device's geometry operations: vertex and geometry sets, their drawing and the animation
// extension, passed to the operations the geometry library registered at start-up.
#include "graphics/device/GX_PS2GeometryOperations.h"
#include "graphics/device/GX_RenderDevicePS2.h"

// The operations table is looked up again on each call and may be null, in which case nothing is
// created and the caller gets null, so the result has to be tested before use. The device passes
// itself along as the last argument.
gxVertexSet* gxRenderDevicePS2::CreateVertexSet(int vertexCount, unsigned int componentFlags) {
  const gxPS2GeometryOperations* ops = gxPS2Internal_GetGeometryOperations();
  return ops != nullptr ? ops->createVertexSet(vertexCount, componentFlags, *this) : nullptr;
}

// Without an operations table the call does nothing and the set stays as it was.
void gxRenderDevicePS2::DeleteVertexSet(gxVertexSet* vertexSet) {
  const gxPS2GeometryOperations* ops = gxPS2Internal_GetGeometryOperations();
  if (ops != nullptr) ops->deleteVertexSet(vertexSet);
}

gxGeometrySet* gxRenderDevicePS2::CreateGeometrySet(gxVertexSet& vertexSet, gxFaceSet& faceSet,
                                                    const gxGeometrySetInfo& info) {
  const gxPS2GeometryOperations* ops = gxPS2Internal_GetGeometryOperations();
  return ops != nullptr ? ops->createGeometrySet(vertexSet, faceSet, info) : nullptr;
}

void gxRenderDevicePS2::DeleteGeometrySet(gxGeometrySet* geometrySet) {
  const gxPS2GeometryOperations* ops = gxPS2Internal_GetGeometryOperations();
  if (ops != nullptr) ops->deleteGeometrySet(geometrySet);
}

gxGeometrySet* gxRenderDevicePS2::CreateGeometrySetFromSerialiser(pkSerialiser& s) {
  const gxPS2GeometryOperations* ops = gxPS2Internal_GetGeometryOperations();
  // Unlike the other two create methods, this one falls back on the base class when no operations
  // are registered, so null is not the automatic answer here.
  return ops != nullptr ? ops->createGeometrySetFromSerialiser(s)
                        : gxRenderDeviceBase::CreateGeometrySetFromSerialiser(s);
}

// The second argument is ignored. Without an operations table nothing is drawn and the caller is
// not told.
void gxRenderDevicePS2::RenderGeometrySet(gxGeometrySet& geometrySet, void*) {
  const gxPS2GeometryOperations* ops = gxPS2Internal_GetGeometryOperations();
  if (ops != nullptr) ops->renderGeometrySet(geometrySet);
}

