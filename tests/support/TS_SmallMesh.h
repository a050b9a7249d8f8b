// A small mesh made in memory on a device that makes vertex sets (the recording mesh device): the given
// vertex positions with normals +Z and texture coordinates (x, y) of each position, and one triangle-list
// element per index list, with the given materials (one per element) or none. The vertex set then has two holders, the
// device and the mesh. Header-only.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_VertexIteratorGroup.h"

#include <vector>

namespace ts {

inline constexpr unsigned int kSmallMeshAttributes =
    gxVertexSet::kPosition | gxVertexSet::kNormal | gxVertexSet::kTextureCoords;

inline void BuildMesh(gxMeshSurface& mesh, gxRenderDeviceBase& device, const std::vector<mlVector3D>& positions,
                      const std::vector<std::vector<unsigned short>>& elements,
                      unsigned int attributes = kSmallMeshAttributes, const gxMaterial* materials = nullptr) {
  gxVertexSet* set = device.CreateVertexSet(static_cast<int>(positions.size()), attributes);
  gxVertexIteratorGroup g(*set, gxVertexSet::kAccessWrite);
  for (int i = 0; i < static_cast<int>(positions.size()); ++i) {
    const mlVector3D& p = positions[static_cast<std::size_t>(i)];
    g.position[i] = p;
    if (g.normal.IsValid()) g.normal[i] = mlVector3D(0.0f, 0.0f, 1.0f);
    if (g.textureCoords.IsValid()) g.textureCoords[i][0].Set(p.x, p.y);
  }
  set->Unlock();
  std::vector<const gxFaceSet*> faceSets;
  for (const std::vector<unsigned short>& indices : elements) {
    faceSets.push_back(new gxFaceSet(gxFaceSet::kTriangleList, indices.data(), static_cast<int>(indices.size())));
  }
  mesh.Initialise(set, faceSets.data(), materials, nullptr, static_cast<int>(faceSets.size()));
}

}  // namespace ts
