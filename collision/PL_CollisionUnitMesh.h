// The unit triangle meshes that spheres and capsules hand to collision snapshots: rings of points around
// the z axis between two poles, built once by their owners on first use.
#pragma once

class mlVector3D;

class plCollisionUnitMesh {
 public:
  // Records of four vectors (three corners, then the outward unit normal) for a mesh of `segments`
  // longitudes and `ringCount` rings, ring k at sine of latitude ringSine[k] and height ringZ[k] from the
  // top down, with poles at +poleZ and -poleZ. Writes 2 x ringCount triangles per segment and returns their
  // count.
  static int Build(mlVector3D* records, int segments, int ringCount, const float* ringSine, const float* ringZ,
                   float poleZ);
  // Sine and cosine of an angle in degrees, wrapped and through the fast approximations.
  static void SinCosDegrees(float degrees, float& sine, float& cosine);
};
