// Owns the creatures' level-of-detail switcher (the managed scene node "Creatures", type 6) and the LOD
// description database; made by the animation manager at its start-up and resume.
#pragma once

class gmActorGroupLODSwitcher;
class gmLODAnimationActor;
class gmPrototypeLODDescriptionGroupDatabase;

enum gmActorLODType : int {
  gmActorLODType_Creature = 0,
};

class gmActorLODManager {
 public:
  static constexpr unsigned int c_stripVertexBudget = 40000;
  static constexpr int c_managedNodeType = 6;
  static constexpr const char* c_switcherName = "Creatures";

  gmActorLODManager();
  ~gmActorLODManager();
  gmActorLODManager(const gmActorLODManager&) = delete;
  gmActorLODManager& operator=(const gmActorLODManager&) = delete;

  // The manager holds one switcher: a type other than 0 is fatal, naming it.
  void AttachActor(gmLODAnimationActor* actor, gmActorLODType type);
  void RemoveActor(gmLODAnimationActor* actor, gmActorLODType type);
  gmActorGroupLODSwitcher* GetSwitcher() const { return m_switcher; }

  static gmActorLODManager* s_instance;

 private:
  gmActorGroupLODSwitcher* m_switcher = nullptr;
  gmPrototypeLODDescriptionGroupDatabase* m_database = nullptr;
};
