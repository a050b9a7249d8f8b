// The small planet of the home-world level: a triangle mesh on the unit sphere, scaled by the planet radius,
// whose triangles are grouped into types; every triangle draws its type's tile of buildings (an ecoGlobePatch)
// in the triangle's own frame, far triangles fewer building types, triangles facing the light with day
// textures and the others with night ones. Building types torn off by the vortex stay gone. The last globe
// constructed is s_instance.
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/environment/eco/ECO_GlobeBuildingTypeSettings.h"
#include "graphics/device/GX_Color.h"
#include "graphics/scene/GX_SceneNode.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class dbObject;
class ecoGlobePatch;
class gxSceneOptimiserInfo;
class pkSerialiser;

extern bool g_ecoGlobe_Enable;
extern bool g_ecoGlobe_DistanceTest;
extern bool g_ecoGlobe_BackfaceTest;
extern float g_ecoGlobe_BackfaceAngleDegrees;
extern float g_ecoGlobe_PatchScale;
extern float g_ecoGlobe_BuildingScale;
// Geometry sets drawn this frame.
extern int g_ecoGlobe_geoSetRenderCount;

class ecoGlobe : public gxSceneNode {
 public:
  static constexpr int c_buildingTypeCount = 8;
  static constexpr int c_version = 1;
  // A removed mask with every building type torn off.
  static constexpr int c_allRemoved = 0xFF;
  // Triangles out of view are tried again raised this far along their normal (the buildings' height).
  static constexpr float c_raisedVisibilityTest = 1000.0f;
  static constexpr const char* c_settingsFileName = "/ecoGlobeConfig.tdb";
  static constexpr const char* c_textureDirectory = "/BuildingTextures/";
  static constexpr const char* c_rubbleTextureName = "rubble.itf";

  struct TriangleSet {
    // Three per triangle: the triangles of type 0 first, then those of type 1, and so on.
    std::vector<std::uint16_t> indices;
    // On the unit sphere.
    std::vector<mlVector3D> positions;
    // Entry i: the number of consecutive triangles of type i.
    std::vector<std::uint8_t> trianglesPerType;
    // One per triangle: bit t set when building type t has been torn off it.
    std::vector<int> removedMasks;
  };

  // The settings from directory + "/ecoGlobeConfig.tdb", the textures from directory + "/BuildingTextures/".
  explicit ecoGlobe(const std::string& directory);
  ~ecoGlobe() override;

  void Render() override;
  void Optimise(gxSceneOptimiserInfo& info) override;
  // The globe file: triangle set and one patch per triangle type. A file the globe cannot be drawn from is
  // fatal, naming the file.
  void SerialiseData(pkSerialiser& s) override;

  // Appends (triangle, patch of its type) for every triangle with buildings left that has a corner, scaled by
  // the planet radius, within `radius` of `centre`.
  void GetPatches(std::vector<std::pair<int, ecoGlobePatch*>>& out, const mlVector3D& centre, float radius) const;

  // False when the database cannot be opened or an object is refused; what was read before stays.
  bool LoadSettings(const std::string& path);
  bool LoadBuildingTypeSettings(ecoGlobe_BuildingTypeSettings* types, dbObject* object);
  void LoadTextures(const std::string& directory);

  // The frame of triangle p0 p1 p2: X along p2 - p0, Z = normalise(e2 x e1), Y = Z x X, origin p0, scaled in
  // its own axes by the patch and building scales.
  static mlMatrix3x4 TriangleFrame(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2);
  // How many building types a triangle this far from the camera draws (1 to 8).
  static int LevelOfDetail(float distance, float nearDistance, float farDistance);
  // A "Building Count" as stored: rounded to a multiple of three.
  static int RoundBuildingCount(int count) { return ((count + 1) / 3) * 3; }

  const ecoGlobe_BuildingTypeSettings& GetBuildingType(int type) const { return m_buildingTypes[type]; }
  const TriangleSet& GetTriangleSet() const { return m_triangles; }
  TriangleSet& GetTriangleSet() { return m_triangles; }
  const std::vector<ecoGlobePatch*>& GetPatchArray() const { return m_patches; }
  int GetTriangleCount() const { return static_cast<int>(m_triangles.removedMasks.size()); }
  // The type of a triangle by its index (-1 outside the set).
  int GetTriangleType(int triangle) const;
  // A triangle's corner on the planet's surface.
  mlVector3D GetCorner(int triangle, int corner) const;
  float GetPlanetRadius() const { return m_planetRadius; }
  float GetNearLODDistance() const { return m_nearLODDistance; }
  float GetFarLODDistance() const { return m_farLODDistance; }
  const gxColor& GetBuildingBaseColour() const { return m_buildingBaseColour; }

  static ecoGlobe* s_instance;

 private:
  void DeletePatches();

  std::vector<ecoGlobePatch*> m_patches;
  gxColor m_buildingBaseColour = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  float m_nearLODDistance = 2500.0f;
  float m_farLODDistance = 5000.0f;
  float m_planetRadius = 3000.0f;
  ecoGlobe_BuildingTypeSettings m_buildingTypes[c_buildingTypeCount];
  TriangleSet m_triangles;
};
