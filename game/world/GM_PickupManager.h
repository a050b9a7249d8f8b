// The level's pickups: health orbs, sidekick energy, Lorechips and the Gizmite disks. The manager is a scene
// node below the scene tree's pickup partition. It keeps one pool of ready-made pickups per type (at most 10;
// always 10 of each health size, so creatures can drop health in any level), moves pickups between a free
// list per type and one active list, spawns them on request, updates, culls and tests them against the
// player, and loads what all pickups of a type share: the Gizmite models, the panel's scene and the effects.
// Nothing is allocated while playing: Resume builds every pickup, Suspend deletes them.
// Companion pickups of a level's creature data ("GizmitePickup": a place, the companion's ability bit and the
// slot it goes to) are not panels yet: the first touch of the player's robot attaches that companion to the
// character's slot, once.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/world/GM_PickupManagerConfigData.h"
#include "game/world/GM_PickupType.h"
#include "graphics/scene/GX_SceneNode.h"

#include <cstdint>
#include <vector>

class anAnimationActor;
class anAnimationController;
class dbDatabase;
class gmDataDrivenEffectHandle;
class gmPickupBase;
class gmPickupCreatorBase;
class gmPlayer;

class gmPickupManager : public gxSceneNode {
 public:
  static constexpr int c_poolLimit = 10;
  static constexpr int c_healthPoolSize = 10;
  static constexpr const char* c_gizmitePickupType = "GizmitePickup";
  static constexpr const char* c_modelDirectory = "Miscellaneous/Gizmites/";
  static constexpr const char* c_panelFile = "Miscellaneous/Gizmites/Panel.zip";
  static constexpr const char* c_panelPrototype = "AnimProto_Panel";
  static constexpr const char* c_panelSourceSet = "AnimSourceSet_Panel";
  static constexpr int c_gizmiteNodeType = 10;
  static constexpr int c_pickupNodeType = 11;
  static constexpr int c_gizmiteDisplayList = 10;
  static constexpr int c_panelDisplayList = 14;
  static constexpr int c_compileDisplayList = 28;
  // The disk categories by a Gizmite's icon (13 entries, the last repeating the first).
  static constexpr int c_categoryCount = 13;
  static const char* const c_categoryStems[c_categoryCount];
  static const char* const c_categoryPrototypes[c_categoryCount];
  static const char* const c_categorySourceSets[c_categoryCount];

  // Reads the configuration; becomes the instance.
  gmPickupManager();
  ~gmPickupManager() override;
  gmPickupManager(const gmPickupManager&) = delete;
  gmPickupManager& operator=(const gmPickupManager&) = delete;
  static gmPickupManager* GetInstance() { return s_instance; }

  // The creators of the 52 types and the effect handles of every registered type; clears the sensor flag.
  void Startup();
  // One more pickup of the type in the pools (52 is ignored); a Gizmite joins the episode's placed ones.
  void RegisterPickupType(gmPickupType type);
  // The companion pickups of a creature database (objects "GizmitePickup"); an ability bit outside 0..47 or a
  // slot outside 0..3 leaves the object out. The episode learns of each companion placed.
  void AddGizmitePickups(const dbDatabase& database);
  void AddGizmitePickup(const mlVector3D& position, std::uint64_t gizmite, int slot);
  // Models, the panel scene and the pools.
  void Resume();
  // Kills every active pickup, deletes the pools, the models and the panel scene. Counts survive.
  void Suspend();
  // Suspend, then the creators go and the manager is no longer the instance's pools' owner.
  void Shutdown();

  // Null for a type of 52 or more, or when the type's free list is empty.
  gmPickupBase* SpawnPickup(gmPickupType type, const mlVector3D& position, const mlQuaternion& orientation,
                            const mlVector3D* velocity);
  void ReleasePickup(gmPickupBase* pickup);
  // Every active pickup the player's creature passes the test of is touched; panels are left out when asked.
  // Then the companion pickups it stands on are taken.
  void CollectPickups(gmPlayer* player, bool skipPanels);
  void CollectPickupsAt(gmPlayer* player, const mlVector3D& position, bool skipPanels);
  void UpdatePickups(float dt);
  void Cull() override;

  gmPickupBase* GetFirstActivePickup() const { return m_active; }
  gmPickupBase* GetNextActivePickup(const gmPickupBase* pickup) const;
  gmPickupBase* GetFirstFreePickup(gmPickupType type) const;
  int GetActiveCount() const;
  int GetFreeCount(gmPickupType type) const;
  int GetCount(gmPickupType type) const;
  const gmPickupManagerConfigData& GetConfigData() const { return m_config; }
  void SetConfigData(const gmPickupManagerConfigData& config) { m_config = config; }
  gxSceneNode* GetModelSource(gmPickupType type) const;
  anAnimationController* GetModelController(gmPickupType type) const;
  const gmDataDrivenEffectHandle* GetWaitingEffect(gmPickupType type) const;
  const gmDataDrivenEffectHandle* GetGotEffect(gmPickupType type) const;
  gmPickupCreatorBase* GetCreator(gmPickupType type) const;
  // The Gizmite's node-to-keep index less one (0, 1 or 2), or -1 (none, or not a Gizmite).
  int GetNodeToKeepIndex(gmPickupType type) const;
  // A new panel actor (owned by the caller), or null without the panel's prototype.
  anAnimationActor* GetGizmitePanel() const;
  gxSceneNode* GetPanelScene() const { return m_panelScene; }
  void CompileStateBlocks();

  // Set by the Gizmite sensor ability while it pulses.
  void SetSensorActive(bool on) { m_sensorActive = on; }
  bool IsSensorActive() const { return m_sensorActive; }

 struct GizmitePickup {
    mlVector3D position;
    std::uint64_t gizmite;
    int slot;
    bool taken;
  };
  // The robot takes a companion pickup within this distance across and this height of its feet.
  static constexpr float c_touchRadius = 1.2f;
  static constexpr float c_touchHeight = 2.0f;
  const std::vector<GizmitePickup>& GetGizmitePickups() const { return m_gizmitePickups; }

 private:
  void RegisterPickups();
  void LoadModel(gmPickupType type);
  void DeleteModels();
  void DeletePools();
  void TakeCompanions(const mlVector3D& position);

  gmPickupManagerConfigData m_config;
  gmPickupBase* m_free[gmPickupType_Count] = {};
  gmPickupBase* m_active = nullptr;
  gxSceneNode* m_model[gmPickupType_Count] = {};
  anAnimationController* m_controller[gmPickupType_Count] = {};
  int m_count[gmPickupType_Count] = {};
  gmPickupCreatorBase* m_creator[gmPickupType_Count] = {};
  gxSceneNode* m_panelScene = nullptr;
  const gmDataDrivenEffectHandle* m_waitingEffect[gmPickupType_Count] = {};
  const gmDataDrivenEffectHandle* m_gotEffect[gmPickupType_Count] = {};
  bool m_sensorActive = false;
  std::vector<GizmitePickup> m_gizmitePickups;
  static gmPickupManager* s_instance;
};
