// The home world's towers: one scene node of the level's scene (found there by its name) that stands for all
// of them. It holds the towers (a transform, a bounding sphere, a model index and a state each) and the
// shared tower models (its children: intact, destroyed, pieces and depth-mask nodes, and a collision mesh),
// draws every tower the planet's horizon does not hide, gives the standing towers near the player collision
// from a pool of 32 per model, and plays the destruction of the towers the final boss sucks up: their pieces
// spin, shrink and fly up for 5 seconds.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"
#include "game/world/GM_FerronisDepthOnly.h"
#include "game/world/GM_FerronisTower.h"
#include "game/world/GM_FerronisTowerDestruction.h"
#include "game/world/GM_FerronisTowerModel.h"
#include "graphics/scene/GX_SceneNode.h"

#include <array>
#include <memory>
#include <vector>

class mlMatrix3x4;
class mlxSphere;
class plCollisionSceneDynamic_Object;

class gmFerronisTowerManager : public gxSceneNode {
 public:
  static const char* const c_className;
  static constexpr int c_collisionObjectsPerModel = 32;
  static constexpr int c_destructionCount = 32;
  static constexpr float c_planetRadius = 10500.0f;
  static constexpr float c_collisionRange = 1500.0f;
  static constexpr float c_destructionSeconds = 5.0f;
  static constexpr const char* c_collisionMaterial = "MovingPlatform";

  gmFerronisTowerManager();
  ~gmFerronisTowerManager() override;

  // Every tower standing, the models' nodes found among the children (an index past them is fatal, naming
  // the scene file and the index's key) and the collision pools made.
  void Initialise();
  bool IsInitialised() const { return m_initialised; }
  // Destroys the standing towers whose position lies within the sphere; those of a model with pieces get a
  // free destruction record while there is one.
  void SuckUpTowersInRange(const mlxSphere& sphere);

  // The collision near player 0, then every destruction record's time advanced by the game's frame time.
  void Update() override;
  void UpdateWithTimeStep(const mlVector3D* player, float dt);
  // Deactivates last frame's collision objects, then gives one to each standing tower of a model with a mesh
  // within c_collisionRange of `player` (none without a player), at most 32 per model.
  void UpdateCollision(const mlVector3D* player);
  // Horizon culling from the camera of the view being drawn; nothing without one.
  void Cull() override;
  // The same from this camera position: nothing from inside the planet; a tower is drawn when its sphere lies
  // wholly before the horizon plane or the horizon's cone does not hold it; then the destructions' pieces.
  void CullFrom(const mlVector3D& camera);
  // Block "FerronisTowerManager" (version 0, the towers, the models), then the scene node's data.
  void SerialiseData(pkSerialiser& s) override;

  // The destruction operations a record runs in the cull (the topple draws as the suck-up does).
  void Cull_SuckUp(gmFerronisTowerDestruction& record, const mlMatrix3x4& parent);
  void Cull_Topple(gmFerronisTowerDestruction& record, const mlMatrix3x4& parent);

  std::vector<gmFerronisTower>& GetTowers() { return m_towers; }
  std::vector<gmFerronisTowerModel>& GetModels() { return m_models; }
  const std::array<gmFerronisTowerDestruction, c_destructionCount>& GetDestructions() const { return m_destructions; }
  // The model's collision objects (empty for a model without a mesh) and how many are in use this frame.
  const std::vector<plCollisionSceneDynamic_Object*>& GetCollisionObjects(int model) const;
  int GetActiveCollisionCount(int model) const;
  float GetPlanetRadius() const { return m_planetRadius; }
  const gmFerronisDepthOnly& GetDepthOnlyOn() const { return *m_depthOnlyOn; }
  const gmFerronisDepthOnly& GetDepthOnlyOff() const { return *m_depthOnlyOff; }

 private:
  void InitialiseTowerModels();
  void InitialiseCollision();
  void ReleaseCollision();
  // The child of `parent` at `index` (null for a negative one); an index past its children is fatal.
  gxSceneNode* Child(gxSceneNode& parent, int index, int model, const char* key) const;
  void DrawTower(const gmFerronisTower& tower, const mlMatrix3x4& parent);
  // A fatal error naming the scene file this manager was read from and the fault.
  [[noreturn]] void Fault(const qorString& what) const;

  std::vector<std::vector<plCollisionSceneDynamic_Object*>> m_collisionObjects;
  std::vector<int> m_activeCollisionCounts;
  std::vector<gmFerronisTower> m_towers;
  std::vector<gmFerronisTowerModel> m_models;
  std::array<gmFerronisTowerDestruction, c_destructionCount> m_destructions;
  float m_planetRadius = c_planetRadius;
  float m_planetRadiusSquared = c_planetRadius * c_planetRadius;
  std::unique_ptr<gmFerronisDepthOnly> m_depthOnlyOn;
  std::unique_ptr<gmFerronisDepthOnly> m_depthOnlyOff;
  qorString m_fileName;
  bool m_initialised = false;
};
