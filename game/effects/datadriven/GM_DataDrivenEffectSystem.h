// The centre of the data-driven effects for one level: the registered component types, the behaviour
// types, the default and screen effect scene nodes, the null component, the archive, the live effects and
// the instance pool manager; every frame it steps both scene nodes.
#pragma once
#include "game/effects/datadriven/GM_DDE_MeshList.h"
#include "foundation/support/QOR_String.h"

#include <vector>

class gmComponent_Null;
class gmDataDrivenEffect;
class gmDataDrivenEffectArchive;
class gmDataDrivenEffectComponentType;
class gmEffectInstancePoolManager;
class gmEffectSceneNode;
class gmParameterBehaviorSystem;
class gmWorldPlacedEffects;

class gmDataDrivenEffectSystem {
 public:
  static constexpr int c_effectsNodeType = 14;

  gmDataDrivenEffectSystem();
  ~gmDataDrivenEffectSystem();
  gmDataDrivenEffectSystem(const gmDataDrivenEffectSystem&) = delete;
  gmDataDrivenEffectSystem& operator=(const gmDataDrivenEffectSystem&) = delete;

  static gmDataDrivenEffectSystem* GetInstance() { return s_instance; }

  void StartupPhase1();
  // Loads the level's world-placed effects.
  void StartupPhase2();
  void Update(float frameTime);
  void Shutdown();
  void ShutdownPhaseTwo() {}

  // The system owns the type from now on.
  void RegisterComponentType(gmDataDrivenEffectComponentType* type) { m_componentTypes.push_back(type); }
  // Exact name, case counts; null when none.
  gmDataDrivenEffectComponentType* GetComponentType(const qorString& name) const;
  const std::vector<gmDataDrivenEffectComponentType*>& GetComponentTypes() const { return m_componentTypes; }
  void RegisterEffect(gmDataDrivenEffect* effect) { m_effects.push_back(effect); }
  void UnregisterEffect(gmDataDrivenEffect* effect);
  const std::vector<gmDataDrivenEffect*>& GetEffectsList() const { return m_effects; }

  gmEffectSceneNode* GetDefaultEffectSceneNode() const { return m_defaultNode; }
  gmEffectSceneNode* GetScreenEffectSceneNode() const { return m_screenNode; }
  gmComponent_Null* GetNullComponent() const { return m_nullComponent; }
  gmDataDrivenEffectArchive* GetArchive() const { return m_archive; }
  gmDDE_MeshList* GetDefaultMeshList() { return &m_defaultMeshList; }
  gmEffectInstancePoolManager* GetInstancePoolManager() const { return m_poolManager; }
  gmWorldPlacedEffects* GetWorldPlacedEffects() const { return m_worldPlacedEffects; }

 private:
  gmDataDrivenEffectArchive* m_archive = nullptr;
  std::vector<gmDataDrivenEffectComponentType*> m_componentTypes;
  std::vector<gmDataDrivenEffect*> m_effects;
  gmParameterBehaviorSystem* m_behaviorSystem = nullptr;
  gmEffectSceneNode* m_defaultNode = nullptr;
  gmEffectSceneNode* m_screenNode = nullptr;
  gmComponent_Null* m_nullComponent = nullptr;
  gmDDE_MeshList m_defaultMeshList;
  gmWorldPlacedEffects* m_worldPlacedEffects = nullptr;
  gmEffectInstancePoolManager* m_poolManager = nullptr;
  // Nodes made here when there is no scene tree to own them.
  std::vector<gmEffectSceneNode*> m_ownedNodes;
  static gmDataDrivenEffectSystem* s_instance;
};
