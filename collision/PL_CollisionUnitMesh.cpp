/*
 * Generates a closed mesh around the z axis, one longitude wedge at a time: a triangle at the top
 * pole, two for each band between neighbouring rings, one at the bottom pole. A second pass over
 * the finished corners fills in the normals.
 */
#include "collision/PL_CollisionUnitMesh.h"

#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Vector3D.h"

namespace {

constexpr float kUnitMeshRadiansPerDegree = 0.0174533f;

// Moves the caller's cursor on by one record; the zero vector holds the normal's place until
// Build's last loop.
void plCollisionUnitMesh_Triangle(mlVector3D*& out, const mlVector3D& c0, const mlVector3D& c1, const mlVector3D& c2) {
  out[0] = c0;
  out[1] = c1;
  out[2] = c2;
  out[3] = mlVector3D(0.0f, 0.0f, 0.0f);
  out += 4;
}

}  // namespace

void plCollisionUnitMesh::SinCosDegrees(float degrees, float& sine, float& cosine) {
  mlSinCosFast(mlAngleNormalise(degrees * kUnitMeshRadiansPerDegree), &sine, &cosine);
}

// Needs at least one ring, and room for 8 x ringCount x segments vectors: 3 rings and 8 segments
// make 48 triangles in 192 vectors.
int plCollisionUnitMesh::Build(mlVector3D* records, int segments, int ringCount, const float* ringSine,
                               const float* ringZ, float poleZ) {
  const mlVector3D top(0.0f, 0.0f, poleZ);
  const mlVector3D bottom(0.0f, 0.0f, -poleZ);
  const auto ringPoint = [&](int k, int i) {
    float sine, cosine;
    // The last wedge asks for i = segments, and wrapping 360 degrees closes the seam.
    SinCosDegrees(360.0f * static_cast<float>(i) / static_cast<float>(segments), sine, cosine);
    return mlVector3D(cosine * ringSine[k], sine * ringSine[k], ringZ[k]);
  };
  mlVector3D* out = records;
  for (int i = 0; i < segments; ++i) {
    plCollisionUnitMesh_Triangle(out, top, ringPoint(0, i + 1), ringPoint(0, i));
    for (int k = 0; k + 1 < ringCount; ++k) {
      plCollisionUnitMesh_Triangle(out, ringPoint(k, i), ringPoint(k, i + 1), ringPoint(k + 1, i));
      plCollisionUnitMesh_Triangle(out, ringPoint(k, i + 1), ringPoint(k + 1, i + 1), ringPoint(k + 1, i));
    }
    plCollisionUnitMesh_Triangle(out, ringPoint(ringCount - 1, i), ringPoint(ringCount - 1, i + 1), bottom);
  }
  const int count = static_cast<int>(out - records) / 4;
  for (mlVector3D* record = records; record != out; record += 4) {
    mlVector3D normal = mlVectorCross(record[2] - record[0], record[1] - record[0]);
    normal.NormaliseSafe();
    record[3] = normal;
  }
  return count;
}
