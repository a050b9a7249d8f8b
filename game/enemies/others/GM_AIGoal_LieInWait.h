// A stealthed guerrilla clinging to a wall until its opponent comes near: it finds its wall on starting, holds
// the pose facing the player's side, and once aware of the opponent, with the opponent inside its radius or a
// new hit landing, springs down towards it. A level without a navigation map leaves it on its wall, trying
// again each update.
#pragma once
#include "game/ai/creature/GM_AIGoal.h"

class gmAIGoal_LieInWait : public gmAIGoal {
 public:
  // The wall probe: from 1 m behind to 4 m ahead, 1 m up.
  static constexpr float c_probeBehind = 1.0f;
  static constexpr float c_probeAhead = 4.0f;
  static constexpr float c_probeRise = 1.0f;
  static constexpr int c_wallCollisionMask = 0x0F000000;
  static constexpr float c_longestLeap = 15.0f;
  static constexpr float c_sightNudge = 0.1f;

  gmAIGoal_LieInWait(gmCreatureAI* creature, float triggerRadiusSquared)
      : gmAIGoal(creature), m_triggerRadiusSquared(triggerRadiusSquared) {}

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override {}
  void Exit() override {}
  bool Finished() override { return m_finished; }
  bool Interruptable() override { return false; }

  bool IsOnWall() const { return m_onWall; }
  float GetTriggerRadiusSquared() const { return m_triggerRadiusSquared; }
  // Pose 3 and spring 4 for an opponent on the left of `forward` (negative side offset), else 5 and 6.
  static void ChooseSide(const mlVector3D& forward, const mlVector3D& offset, int& pose, int& spring);

 private:
  float m_triggerRadiusSquared;
  bool m_finished = false;
  bool m_onWall = false;
};
