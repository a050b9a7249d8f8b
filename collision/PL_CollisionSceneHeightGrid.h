// Terrain as a regular grid of heights over the x-y plane, each patch two triangles. It answers no query
// of the collision scene: the game finds it by name ("CollSceneHeightGrid") and asks it for ground heights.
#pragma once
#include "collision/PL_CollisionSceneDatabase.h"
#include "foundation/maths/ML_Vector2D.h"

#include <array>

class plCollisionSceneHeightGrid : public plCollisionSceneDatabase {
 public:
  // Empty: no points, corners (0, 0), patch size (1, 1). Its scene material is found or made by name.
  plCollisionSceneHeightGrid();
  ~plCollisionSceneHeightGrid() override;

  static const char* GetClassName();

  // The height of point (i, j), unchecked.
  float GetPoint(int i, int j) const { return m_heights[i + j * m_pointCountX]; }
  // The ground height at (x, y), clamped to the grid, with the unit normal of the triangle used.
  float GetHeightAndNormal(mlVector3D& normal, float x, float y) const;

  // The nearest upward face the segment meets, when earlier than the result's time.
  void TestRay(plCollisionResult& result, const mlVector3D& start, const mlVector3D& end) override;
  // The first contact of a sphere swept from start to end with a patch face (edges and corners are not
  // tested), when no later than the result's time.
  void TestCylinder(plCollisionResult& result, const mlVector3D& start, const mlVector3D& end, float radius) override;
  // One patch of the swept-sphere test; d is the sweep.
  void Cylinder_CheckPatch(int i, int j, plCollisionResult& result, const mlVector3D& start, const mlVector3D& d,
                           float radius);
  // Always true: the height of the point above the ground under it.
  bool GetHeightAboveGround(plHeightMapResult& result, const mlVector3D& point, void* userData) override;
  // A new tree (a gxSceneNode the caller owns): each column of patches one white surface.
  void* CreateDisplay() override;
  // Draws nothing: the grid shows through its display tree.
  void Render() override;
  // Reads or writes the "CollSceneHeightGrid" block's body; bad data is fatal.
  void Serialise(pkSerialiser& s) override;

  int m_pointCountX;
  int m_pointCountY;
  float* m_heights;
  mlVector2D m_minCorner;
  mlVector2D m_maxCorner;
  mlVector2D m_patchSize;
  mlVector2D m_inversePatchSize;

 private:
  // Point (i, j) in world space.
  mlVector3D GetWorldPoint(int i, int j) const;
  // A point's x and y in patches from the lower corner, not limited.
  std::array<float, 2> PatchCoordinates(const mlVector3D& p) const;
  // Both triangles of patch (i, j) against the segment; patches outside the grid are skipped.
  void Ray_CheckPatch(int i, int j, plCollisionResult& result, const mlVector3D& start, const mlVector3D& d);
  // The patch of a coordinate along x (axis 0) or y (axis 1), limited to the grid.
  int Patch(float v, int axis) const;
};
