// The animation actor of creatures' models, drawn at several levels of detail: while culled it tests its own
// visibility and works out a fractional level from its distance and the camera's field of view; the group
// switcher then moves the levels of all such actors together to keep within a budget.
#pragma once
#include "game/flow/lod/GM_PrototypeLODDescription.h"
#include "game/flow/lod/GM_SwitcherAnimationActor.h"

class gmPrototypeLODDescriptionGroup;

class gmLODAnimationActor : public gmSwitcherAnimationActor {
 public:
  // Both bounds are 1 / distance, the distance clamped to this range.
  static constexpr float c_minDistance = 0.01f;
  static constexpr float c_maxDistance = 3.4e37f;
  // The node flags that must both be set for the actor to be seen.
  static constexpr unsigned int c_visibleFlags = 0x3;

  gmLODAnimationActor(anAnimationPrototype* prototype, bool instanced);
  explicit gmLODAnimationActor(anAnimationActor_Template* actorTemplate);
  ~gmLODAnimationActor() override;

  // x = 1 / (camera distance x tangent of half the field of view): sets the level and the level value.
  void CalculateLODLevel(float x);
  // The visibility test of the current cull walk, then CalculateLODLevel; false when not seen.
  bool DetermineVisibility();
  const gmPrototypeLODDescription& GetDescription() const;
  const gmPrototypeLODDescription& GetDescription(int level) const;
  void SetLODAsInteger(int level);

  int GetLevel() const { return m_level; }
  float GetLevelValue() const { return m_levelValue; }
  bool IsLevelSwitchingEnabled() const { return m_levelSwitchingEnabled; }
  void SetLevelSwitchingEnabled(bool enabled) { m_levelSwitchingEnabled = enabled; }
  float GetNearBound() const { return m_nearBound; }
  float GetFarBound() const { return m_farBound; }
  float GetSlope() const { return m_slope; }
  gmPrototypeLODDescriptionGroup* GetGroup() const { return m_group; }
  int GetDescriptionCount() const;
  float GetCameraDistance() const { return m_cameraDistance; }

 private:
  void SetUpGroup();

  int m_level = 0;
  float m_levelValue = 0.0f;
  bool m_levelSwitchingEnabled = true;
  float m_nearBound = -1.0f;
  float m_farBound = -1.0f;
  float m_slope = -1.0f;
  gmPrototypeLODDescriptionGroup* m_group = nullptr;
  float m_cameraDistance = -1.0f;
  // Set when no database took the group made for the actor.
  bool m_ownsGroup = false;
};
