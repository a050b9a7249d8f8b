// The scene node the creatures' level-of-detail actors hang under: when culled it tests their visibility,
// adds up what their levels cost in strip vertices and raises or lowers levels, farthest actors first, to
// stay near its budget.
#pragma once
#include "game/flow/lod/GM_PrototypeLODDescription.h"
#include "graphics/scene/GX_SceneNode.h"

#include <vector>

class gmLODAnimationActor;

enum gmActorGroupLODSwitcherMode : unsigned int {
  gmActorGroupLODSwitcherMode_Manage = 0x1,
  gmActorGroupLODSwitcherMode_Raise = 0x2,
  gmActorGroupLODSwitcherMode_Lower = 0x4,
};

class gmActorGroupLODSwitcher : public gxSceneNode {
 public:
  static constexpr int c_reservedActors = 96;
  static constexpr int c_levelCountSlots = 5;
  // The most levels one cull moves an actor.
  static constexpr int c_maxLevelStep = 4;

  gmActorGroupLODSwitcher();
  ~gmActorGroupLODSwitcher() override;

  void Cull() override;

  void AttachActor(gmLODAnimationActor* actor);
  void RemoveActor(gmLODAnimationActor* actor);
  // Sets or clears the bits; clearing 0x1 also forgets the last cull and puts every actor at level 0.
  void SetMode(unsigned int bits, bool set);
  unsigned int GetMode() const { return m_mode; }
  void SetForcedLevel(int level) { m_forcedLevel = level; }
  int GetForcedLevel() const { return m_forcedLevel; }
  void SetBudget(const gmPrototypeLODDescription& budget) { m_budget = budget; }
  const gmPrototypeLODDescription& GetBudget() const { return m_budget; }
  const gmPrototypeLODDescription& GetTotal() const { return m_total; }
  const std::vector<gmLODAnimationActor*>& GetActors() const { return m_actors; }
  const std::vector<gmLODAnimationActor*>& GetVisibleActors() const { return m_visibleActors; }
  int GetMostLevels() const { return m_mostLevels; }
  int GetLevelCount(int level) const;

 private:
  void LowerDetail(std::uint32_t budget);
  void RaiseDetail(std::uint32_t budget);

  unsigned int m_mode = gmActorGroupLODSwitcherMode_Manage | gmActorGroupLODSwitcherMode_Lower;
  int m_forcedLevel = -1;
  gmPrototypeLODDescription m_budget;
  gmPrototypeLODDescription m_total;
  std::vector<gmLODAnimationActor*> m_actors;
  std::vector<gmLODAnimationActor*> m_visibleActors;
  int m_mostLevels = 0;
  int m_levelCounts[c_levelCountSlots] = {};
};
