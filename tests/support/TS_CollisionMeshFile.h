// A collision mesh file as the enemies' collision loaders read it ("animation/..._Collision.bin"): the bytes of
// one plCollisionModelMesh of the triangle strips given, written through the model's own Serialise. For the
// tests of the drop ship and the iceberg and for the disc's tool. Header-only.
#pragma once
#include "collision/PL_CollisionModelMesh.h"
#include "collision/PL_CollisionStrip.h"
#include "collision/PL_StripArray.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <string>
#include <vector>

namespace tsCollisionMeshFile {

// A mesh of the strips the caller gives.
class StripMesh : public plCollisionModelMesh {
 public:
  explicit StripMesh(const std::vector<std::vector<mlVector3D>>& strips) {
    auto* array = new plStripArray;
    for (const std::vector<mlVector3D>& strip : strips)
      array->AddStrip().Build(static_cast<int>(strip.size()), strip.data());
    SetStripArray(array);
    RecalculateBoundingData();
  }
};

inline std::string Bytes(const std::vector<std::vector<mlVector3D>>& strips) {
  StripMesh mesh(strips);
  tsWritingSerialiser writer(true);
  mesh.Serialise(writer);
  return writer.Bytes();
}

// A flat square deck of the half size at height z, as one strip of two triangles.
inline std::string Deck(float half, float z = 0.0f) {
  return Bytes({{mlVector3D(-half, -half, z), mlVector3D(half, -half, z), mlVector3D(-half, half, z),
                 mlVector3D(half, half, z)}});
}

}  // namespace tsCollisionMeshFile
