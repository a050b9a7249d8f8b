// The tile of buildings of one triangle type of the globe, modelled once in a triangle's own frame: one mesh
// surface per building type (none where the tile has no building of that type), drawn by the rect-prism
// shader in three side passes with the globe's day, night or rubble textures.
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Vector3D.h"

class ecoGlobe;
class gxMeshSurface;
class gxSceneOptimiserInfo;
class gxTexture;
class mlxFrustum;
class pkSerialiser;

class ecoGlobePatch {
 public:
  static constexpr int c_buildingTypeCount = 8;
  static constexpr int c_sideCount = 3;

  // Reads the patch from the stream. Made whole before it reads, so that a read stopped by bad data (where the
  // fatal path unwinds, on a test host) still deletes the meshes it had read.
  ecoGlobePatch(ecoGlobe& globe, pkSerialiser& s);
  // A patch of the given meshes (owned; null for none), for writers.
  ecoGlobePatch(ecoGlobe& globe, gxMeshSurface* const meshes[c_buildingTypeCount]);
  ~ecoGlobePatch();
  ecoGlobePatch(const ecoGlobePatch&) = delete;
  ecoGlobePatch& operator=(const ecoGlobePatch&) = delete;

  // Block "ecoGlobePatch": per building type "MeshSurfaceExists:" and the mesh as a scene node.
  void Serialise(pkSerialiser& s);
  void Optimise(gxSceneOptimiserInfo& info);
  // One triangle of the globe.
  void Render(const mlMatrix3x4& view, const mlxFrustum& frustum, const mlVector3D& p0, const mlVector3D& p1,
              const mlVector3D& p2, int removedMask);
  // One flying building type under its own frame.
  void Render(const mlMatrix3x4& view, const mlxFrustum& frustum, const mlMatrix3x4& frame, int buildingType);

  // The building types a triangle draws with k types and the mask: bits 0 to k - 1 not in the mask.
  static int DrawnTypes(int levelOfDetail, int removedMask) { return ((1 << levelOfDetail) - 1) & ~removedMask; }
  // Whether a triangle whose frame, under the view, has this Z row is lit (day textures).
  static bool IsLit(const mlVector3D& cameraSpaceNormal);

  gxMeshSurface* GetMesh(int type) const { return m_meshes[type]; }
  // The textures of the last triangle or flying building drawn, by side, and the types it drew.
  gxTexture* GetLastTexture(int side) const { return m_lastTextures[side]; }
  int GetLastDrawnTypes() const { return m_lastDrawnTypes; }
  // Copies the day, night and rubble texture pointers from the globe's building types.
  void CopyTextures();

 private:
  explicit ecoGlobePatch(ecoGlobe& globe) : m_globe(&globe) {}
  // The type's three passes with the side textures; counts every geometry set drawn.
  void DrawType(int type, gxTexture* const textures[c_sideCount]);
  void LoadTransform(const mlMatrix3x4& view, const mlMatrix3x4& frame, bool& lit);

  ecoGlobe* m_globe;
  gxMeshSurface* m_meshes[c_buildingTypeCount] = {};
  gxTexture* m_dayTextures[c_sideCount][c_buildingTypeCount] = {};
  gxTexture* m_nightTextures[c_sideCount][c_buildingTypeCount] = {};
  gxTexture* m_rubbleTextures[c_buildingTypeCount] = {};
  gxTexture* m_lastTextures[c_sideCount] = {};
  int m_lastDrawnTypes = 0;
};
