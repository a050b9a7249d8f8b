// The level's collision scene: the static scene read from the level's collision file, its materials given
// surface types, friction and rebound from the scene material database, the dynamic scene of moving
// collision objects, the ground-height queries, and the collision of the ecosystem's trees near the camera.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/flow/collision/GM_CollisionSceneHeightResult.h"
#include "game/flow/collision/GM_SurfaceType.h"

class gmEcoCollisionSystem;
class plCollisionSceneDynamic;
class plCollisionSceneHeightGrid;

// Trees collide only while this is set.
extern bool g_enableEcoCollision;

class gmCollisionSceneManager {
 public:
  static constexpr int c_dynamicSceneCapacity = 1024;
  static constexpr float c_rayTestTriangleEnlargement = 0.1f;
  static constexpr const char* c_sceneFileName = "CollisionScene.CollisionScene";
  static constexpr const char* c_materialDatabase = "\\collision\\SceneMaterialDescription";
  static constexpr const char* c_heightGridName = "CollSceneHeightGrid";
  // A height query tests this far along its direction.
  static constexpr float c_heightTestLength = 500.0f;
  // The ground query starts this far above the point, and on the height grid at this height.
  static constexpr float c_groundTestRise = 200.0f;
  static constexpr float c_heightGridTestHeight = 2000.0f;
  // The kinds of static scene the height queries test.
  static constexpr int c_sceneTypes = 0x0F000000;

  // Creates the instance, starts the collision scene with the dynamic scene in it.
  static void Startup();
  static void Shutdown();
  static gmCollisionSceneManager* GetInstance() { return m_instance; }

  // Reads the collision scene file from the current directory (the level's "Collision/"); without it the
  // program stops. True when the file opened.
  bool LoadCollisionScene();
  // Gives the scene materials their surface types, friction and rebound from the scene material database.
  void InitialiseSerialisedMaterials();
  // The trees' collision around view 0's camera target.
  void Update();

  plCollisionSceneDynamic* GetCollisionSceneDynamic() const { return m_dynamicScene; }
  plCollisionSceneHeightGrid* GetHeightGrid() const { return m_heightGrid; }
  gmEcoCollisionSystem* GetEcoCollisionSystem() const { return m_ecoCollision; }

  // The absolute height of the ground below (or above) the point's x and y; false when none was found.
  bool GetGroundHeightAtPoint(float& height, const mlVector3D& point) const;
  // The first surface from `start` towards start - 500 x direction (a ray, or a sphere of `radius` swept
  // along it), surfaces invisible to the height map left out.
  bool GetHeightAtPoint(gmCollisionSceneHeightResult& result, const mlVector3D& start, const mlVector3D& direction,
                        float radius) const;
  // The same, leaving out the surface types in `ignore`.
  bool GetIgnoreMaskedHeightAtPoint(gmCollisionSceneHeightResult& result, gmSurfaceTypeBits ignore,
                                    const mlVector3D& start, const mlVector3D& direction, float radius) const;

  // The OR of the surface types given to the loaded level's scene materials.
  static gmSurfaceTypeBits m_usedSurfaceTypes;

 private:
  gmCollisionSceneManager();
  ~gmCollisionSceneManager();

  plCollisionSceneDynamic* m_dynamicScene = nullptr;
  plCollisionSceneHeightGrid* m_heightGrid = nullptr;
  gmEcoCollisionSystem* m_ecoCollision = nullptr;

  static gmCollisionSceneManager* m_instance;
};
