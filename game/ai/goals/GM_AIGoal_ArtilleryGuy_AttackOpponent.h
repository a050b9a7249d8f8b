// The artillery soldier's fight: it shells its opponent while its body may attack and the opponent is beyond
// the creature's combat range (one salvo, then a 5 s wait); an opponent inside that range is never shelled:
// the soldier backs off instead, at most once per g_timeBetweenDecisions, to a point at combat range + 20
// from the opponent on its own side, turned by 0 to 90 degrees in 15-degree steps (one way) until the point
// lies on the navigation map. The plan holds at most 5 actions.
//
// Debug line, with the creature's object id, as a move away is planned:
//   "gmAIGoal_ArtilleryGuy_AttackOpponent: <id> backs off to <x> <y> <z>"
#pragma once
#include "game/ai/goals/GM_AIMovementGoal.h"

class utPathResult;

// Seconds between two moves of the artillery soldier's fight.
extern float g_timeBetweenDecisions;

class gmAIGoal_ArtilleryGuy_AttackOpponent : public gmAIMovementGoal {
 public:
  static constexpr int c_planLimit = 5;
  static constexpr float c_backOffBeyondCombatRange = 20.0f;
  static constexpr int c_turnSteps = 7;
  static constexpr float c_turnStep = 0.2617994f;  // 15 degrees
  // From this candidate on it is snapped to the ground first.
  static constexpr int c_snappedFrom = 4;
  static constexpr float c_waitAfterSalvo = 5.0f;

  gmAIGoal_ArtilleryGuy_AttackOpponent(gmCreatureAI* creature, float reloadThreshold);
  ~gmAIGoal_ArtilleryGuy_AttackOpponent() override;

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  bool Interruptable() override;
  bool CanExtendCurrentPlan() override;
  bool FindNextPosition(mlVector3D& out) override;

  float GetReloadThreshold() const { return m_reloadThreshold; }
  float GetDecisionTimer() const { return m_decisionTimer; }
  void SetDecisionTimer(float seconds) { m_decisionTimer = seconds; }

 private:
  bool MayAttack() const;

  utPathResult* m_path = nullptr;
  float m_reloadThreshold;
  float m_decisionTimer;
};
