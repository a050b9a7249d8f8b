// The search for an opponent the creature has lost: first to where it was last known, searching there, then
// round the points it was heading for, the arc widening with each spot that cannot be used. A failed path
// makes it wait and then head back towards the last known position, or home when it already stands there.
#pragma once
#include "game/ai/goals/GM_AIMovementGoal.h"

class gmAIGoal_FindPlayer : public gmAIMovementGoal {
 public:
  static constexpr float c_nearLastKnownSquared = 400.0f;
  static constexpr float c_nearestSpotSquared = 16.0f;
  static constexpr int c_tries = 6;
  static constexpr float c_spreadStep = 0.1f;
  static constexpr float c_wait = 2.0f;
  static constexpr int c_sargeSearchCommand = 41;

  gmAIGoal_FindPlayer(gmCreatureAI* creature, float value);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  bool Finished() override { return false; }
  bool Interruptable() override { return true; }
  bool FindNextPosition(mlVector3D& position) override;
  void OnPathfindFailed() override;
  void ExtendPlan(gmAIAction* action) override;
  virtual float GetMinRandomOffset() const { return 2.0f; }
  virtual float GetMaxRandomOffset() const { return 10.0f; }

  float GetValue() const { return m_value; }
  float GetSearchTime() const { return m_searchTime; }
  bool PathFailed() const { return m_pathFailed; }
  int GetPositionsChosen() const { return m_positionsChosen; }
  // The text of the last recovery that found no sector near the creature (composed, never shown).
  const char* GetLastDiagnostic() const { return m_diagnostic; }

 private:
  // Pulls the point into the sector the creature can reach closest to it, when there is one.
  void PullIntoReachableSector(mlVector3D& point);
  bool Accepted(mlVector3D& candidate) const;

  float m_value;
  float m_searchTime = 0.0f;
  bool m_pathFailed = false;
  int m_positionsChosen = 0;
  char m_diagnostic[64] = {};
};
