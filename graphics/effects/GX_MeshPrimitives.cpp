/*
 * Builds a box from eight shared corner vertices and wraps it, with a fixed triangle list, as a
 * named cube surface. The bits of a vertex number select its corner, and the index table depends
 * on that numbering.
 */
#include "graphics/effects/GX_MeshPrimitives.h"

#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_VertexSet.h"

namespace {

constexpr int kBoxVertices = 8;
// Two triangles per face: -z, +z, -y, +y, -x, +x.
constexpr unsigned short kCubeIndices[] = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                                           2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 7, 3, 1, 7};
constexpr const char* kCubeName = "cube";

// Turns the low two bits into texture coordinates: vertex 2 gets (0, 1).
float Bit(int i, int bit) {
  return ((i >> bit) & 1) != 0 ? 1.0f : 0.0f;
}

}  // namespace

gxVertexSet* CreateBoxVertexSet8(float hx, float hy, float hz, unsigned int vertexFormat) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return nullptr;
  gxVertexSet* set = device->CreateVertexSet(kBoxVertices, vertexFormat);
  if (set == nullptr) return nullptr;
  set->InitialiseDefaultAttributes();
  gxVertexIterator<mlVector3D> positions;
  gxVertexIterator<mlVector3D> normals;
  gxVertexIterator<gxVertexSet::TextureCoords> coords;
  // The last argument of the range is inclusive, hence the minus one. Each iterator is checked
  // before use, so an attribute that could not be locked is skipped.
  set->LockPosition(gxVertexSet::kAccessWrite, 0, kBoxVertices - 1, positions);
  set->LockNormal(gxVertexSet::kAccessWrite, 0, kBoxVertices - 1, normals);
  set->LockTextureCoords(gxVertexSet::kAccessWrite, 0, kBoxVertices - 1, coords);
  for (int i = 0; i < kBoxVertices; ++i) {
    // Bit 0 selects x, bit 1 y and bit 2 z, so vertex 5 is (hx, -hy, hz).
    const mlVector3D corner((i & 1) ? hx : -hx, (i & 2) ? hy : -hy, (i & 4) ? hz : -hz);
    if (positions.IsValid()) positions[i] = corner;
    if (normals.IsValid()) {
      // Three faces share each corner, so its normal points outwards along the diagonal, about
      // 0.577 per axis for a cube.
      mlVector3D normal = corner;
      normal.NormaliseSafe();
      normals[i] = normal;
    }
    if (coords.IsValid()) coords[i][0] = mlVector2D(Bit(i, 0), Bit(i, 1));
  }
  set->Unlock();
  return set;
}

gxMeshSurface* gxxMeshPrimitives::CreateCube(float halfSize, unsigned int vertexFormat) {
  gxVertexSet* set = CreateBoxVertexSet8(halfSize, halfSize, halfSize, vertexFormat);
  gxMeshSurface* cube = nullptr;
  if (set != nullptr) {
    auto* faces = new gxFaceSet(gxFaceSet::kTriangleList, kCubeIndices,
                                static_cast<int>(sizeof kCubeIndices / sizeof kCubeIndices[0]));
    cube = new gxMeshSurface(set, faces);
  } else {
    // Without a vertex set the caller still gets a surface, named but with no geometry, and not
    // null.
    cube = new gxMeshSurface;
  }
  cube->SetName(kCubeName);
  return cube;
}
