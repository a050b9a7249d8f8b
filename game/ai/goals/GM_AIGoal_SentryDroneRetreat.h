// The alarmed sentry drone's fight: it strafes round its opponent, hovering to points on a ring about it
// (between 25 and 40 units out, a quarter turn further round each time) while its body turns to face and
// fire at the opponent by itself. Its plan (the alarm's wait, flare and call) comes first. Each strafe is told
// on the debug output: "gmAIGoal_SentryDroneRetreat: <id> strafes to (x, y)".
#pragma once
#include "game/ai/creature/GM_AIGoal.h"

class gmAIGoal_SentryDroneRetreat : public gmAIGoal {
 public:
  static constexpr float c_nearest = 25.0f;
  static constexpr float c_farthest = 40.0f;

  explicit gmAIGoal_SentryDroneRetreat(gmCreatureAI* creature) : gmAIGoal(creature) {}

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters*) override {}
  void Reset() override {}
  bool Interruptable() override { return false; }
  int GetStrafes() const { return m_strafes; }

 private:
  int m_strafes = 0;
  float m_angle = 0.0f;
};
