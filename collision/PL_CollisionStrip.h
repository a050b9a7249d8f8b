// One triangle strip of static collision geometry, stored compactly as 16-bit fixed-point offsets from the
// centre of its bounding box, with one material; and the clipper that turns the strip's triangles that may
// touch a query volume into complete triangle records for the exact tests.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>

class mlMatrix3x4;
class pkSerialiser;
class plCollisionMaterial;
class CollisionTriangle;

class plCollisionStrip {
 public:
  // Empty: no positions, no material.
  plCollisionStrip();
  // Deletes the positions; an owner that placed them in a pool of its own clears the pointer first.
  ~plCollisionStrip();
  plCollisionStrip(const plCollisionStrip&) = delete;
  plCollisionStrip& operator=(const plCollisionStrip&) = delete;

  int GetStripLength() const { return positionCount; }
  plCollisionMaterial* GetMaterial() const { return material; }
  // Vertex i decoded with the program-wide fixed-point radius.
  mlVector3D GetPosition(int i) const;

  // Fills the strip from `count` positions: bounding box, then each coordinate coded against it; a
  // coordinate further than the fixed-point radius from the centre takes the nearest end of the range.
  void Build(int count, const mlVector3D* positions);
  // Reads or writes the strip record. Bad data is fatal.
  void Serialise(pkSerialiser& s);

  // The query transform of a segment along `direction` swept by a sphere of `radius`: with the origin at
  // the segment's middle it maps the box around the swept volume onto the cube [-1, 1]^3.
  static void BuildModelToClip(mlMatrix3x4& modelToClip, const mlVector3D& direction, float radius);
  // Loads the program-wide clipper with a query transform and its origin.
  static void SetupClipperVU(const mlMatrix3x4& modelToClip, const mlVector3D& origin);
  // Writes from `out` on the strip's triangles that may touch the loaded query volume and that face away
  // from the up-vector limit, returning the address after the last one written. Room is needed for
  // position count - 2 records.
  CollisionTriangle* FindIntersectionVU(CollisionTriangle* out) const;
  // The same for the strip moved by `offset`.
  CollisionTriangle* FindIntersectionOffset(CollisionTriangle* out, const mlVector3D& offset) const;

  // Strips holding positions in the whole program: the fixed-point radius must not change under them.
  static int GetLoadedCount() { return s_loadedCount; }

  mlVector3D centre;
  mlVector3D halfExtent;
  int positionCount;
  // x, y, z of each vertex in turn.
  std::uint16_t* positions;
  plCollisionMaterial* material;
  // The stamp of the last strip-scene query that considered the strip.
  int visitStamp;

  // The fixed-point range R shared by every strip of the program.
  static float s_fixedPointRadius;

 private:
  // Deletes the positions and forgets the count.
  void Release();
  // Takes a count of positions, counting the strip as loaded when it has any.
  void SetCount(int count);
  CollisionTriangle* Clip(CollisionTriangle* out, const mlVector3D& stripCentre) const;

  static int s_loadedCount;
};
