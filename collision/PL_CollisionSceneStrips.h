// The static collision scene of a level: all its collision triangles as strips, with a two-level grid over
// the x-y plane listing the strips of each cell. Answers ray, swept-sphere, height, snapshot, first-collision
// and intersection-point queries by clipping the strips under the query and testing what survives.
#pragma once
#include "collision/PL_CollisionSceneDatabase.h"
#include "collision/PL_CollisionSceneGrid.h"
#include "collision/PL_CollisionStripFormat.h"
#include "collision/PL_CollisionTriangle.h"
#include "foundation/maths/ML_Matrix3x4.h"

#include <array>
#include <cstdint>

class plCollisionStrip;

// The margin by which the ray test enlarges triangles (0 for none).
extern float g_CollisionStrip_RayTestTriangleEmbiggen;

class plCollisionSceneStrips : public plCollisionSceneDatabase {
 public:
  // Empty, with the scene material named by GetClassName.
  plCollisionSceneStrips();
  ~plCollisionSceneStrips() override;

  static const char* GetClassName() { return "CollSceneStrips"; }

  // The nearest front face the segment meets, when earlier than the result's time.
  void TestRay(plCollisionResult& result, const mlVector3D& start, const mlVector3D& end) override;
  // The first contact of a sphere swept from start to end, when earlier than the result's time.
  void TestCylinder(plCollisionResult& result, const mlVector3D& start, const mlVector3D& end, float radius) override;
  // Appends the triangles that may touch the swept sphere.
  void GetCollisionSnapshotSweptSphere(plCollisionSnapshot& snapshot, const mlVector3D& start, const mlVector3D& end,
                                       float radius) override;
  // The first contact of a moving model, by the array test of its type (mesh models are not tested).
  void GetFirstCollision(plCollisionResult& result, const plCollisionModelPath& path) override;
  // The height of the point above the ground below it; true when there is ground.
  bool GetHeightAboveGround(plHeightMapResult& result, const mlVector3D& point, void* userData) override;
  // Penetrations of a sphere at rest, at most `maximum`: when full, a new one replaces the farthest.
  void GetIntersectionPoints(plCollisionResult* results, int& count, int maximum, const mlVector3D& centre,
                             float radius) override;
  bool HasRayTest() override { return true; }
  bool HasCylinderTest() override { return true; }
  bool HasCollisionTest() override { return true; }
  bool HasHeightTest() override { return true; }
  // A new tree (a gxSceneNode the caller owns) of the strips' triangles in their materials' display colours.
  void* CreateDisplay() override;
  // A new tree of a small flag along each strip triangle's normal.
  void* CreateDisplayNormals() override;
  // The "CollSceneStrips" block body. Bad data is fatal.
  void Serialise(pkSerialiser& s) override;
  int GetMemorySize() override;

  int GetStripCount() const { return stripCount; }
  const plCollisionStrip& GetStrip(int i) const;
  const plCollisionSceneGrid& GetGrid() const { return grid; }
  // For tools that make scenes: takes `count` strips built in memory (an array from new[], each strip
  // owning its positions), releasing what the scene held; the traversal grid is then filled through
  // GetGrid.
  void TakeStrips(plCollisionStrip* builtStrips, int count);
  plCollisionSceneGrid& GetGrid() { return grid; }

  // The scratch triangles of ray, cylinder, first-collision and intersection-point queries.
  static CollisionTriangle s_triangleArray[plCollisionStripFormat::kSceneTriangleArraySize];

 private:
  // Query set-up: the box around the segment (or the swept sphere), the cell rectangle, a new stamp.
  void GenerateTraversalData(const mlVector3D& start, const mlVector3D& end);
  void GenerateTraversalData(const mlVector3D& start, const mlVector3D& end, float radius);
  void SetQuery(const mlVector3D& start, const mlVector3D& end, float clipRadius, float radius);
  // How far beyond a triangle's edge a ray still meets it.
  static float RayMargin();
  // True for a strip this query has already seen, or whose height range misses the query's.
  bool PreClipReject(plCollisionStrip& strip);
  // True for a strip whose material the ignore mask leaves out.
  bool PostClipReject(plCollisionStrip& strip);
  void RefreshClipperState();
  // Clips every new strip of the cell into the scratch array and hands each survivor to `test`.
  template <typename Test>
  void VisitCell(int x, int y, Test&& test);
  void RayVisitCell(int x, int y, plCollisionResult& result, const mlVector3D& start, const mlVector3D& direction);
  void Cylinder_CheckPatch(int x, int y, plCollisionResult& result, const mlVector3D& start,
                           const mlVector3D& direction, float radius);
  // Gathers the triangles of every new strip under the query into `triangles`, compacting against the
  // query's bounding sphere when room runs out. `full` is called with the count when a strip does not
  // fit after compaction; it returns false to end the walk. Returns false when the walk was ended.
  template <typename Full>
  bool Gather(CollisionTriangle* triangles, int& count, int capacity, Full&& full);
  // Drops the triangles from `from` on that miss the query's bounding sphere.
  void Compact(CollisionTriangle* triangles, int& count, int from) const;
  // Cell of a coordinate along x (axis 0) or y (axis 1), limited to the grid.
  int Cell(float v, int axis) const;
  // A point's x and y in cells from the grid's lower corner, not limited.
  using CellPoint = std::array<float, 2>;
  CellPoint CellCoordinates(const mlVector3D& p) const;
  void Free();

  int stripCount;
  plCollisionStrip* strips;
  std::uint16_t* positionPool;
  int queryStamp;
  plCollisionSceneGrid grid;
  mlMatrix3x4 queryTransform;
  mlVector3D queryOrigin;
  float verticalHalfRange;
  float halfLength;
  int firstColumn;
  int lastColumn;
  int firstRow;
  int lastRow;
};
