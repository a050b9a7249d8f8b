// The shield arm's attack: it steps round its opponent on the circle of its ideal distance, 20 to 40 degrees
// at a time, now and then reversing, and in turn fires a burst when no friend is in the way or dives
// sideways; hit by a melee blow it raises its shield.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "game/ai/creature/GM_LastKnownPlayerPosition.h"
#include "game/ai/goals/GM_AIMovementGoal.h"

class gmAIGoal_RoundUpOpponent : public gmAIMovementGoal {
 public:
  enum State : int { State_Move = 0, State_Fire = 1, State_Dive = 2, State_Unchosen = 3 };
  static constexpr float c_stepShortest = 0.3490658f;
  static constexpr float c_stepLongest = 0.6981317f;
  static constexpr float c_reverseAbove = 0.7f;
  static constexpr float c_stateShortest = 5.0f;
  static constexpr float c_stateLongest = 10.0f;
  static constexpr float c_burstShortest = 5.0f;
  static constexpr float c_burstLongest = 15.0f;
  static constexpr float c_noDistanceLimit = 3.4028235e37f;
  static constexpr float c_diveLength = 15.0f;
  static constexpr float c_shortestDiveSquared = 100.0f;
  static constexpr float c_groundProbe = 10.0f;
  static constexpr std::uint32_t c_shieldDamage = 0x6;
  static constexpr float c_hitMemory = 2.0f;
  static constexpr float c_shieldHold = 1.5f;
  static constexpr float c_shieldRaiseDelay = 0.05f;
  static constexpr int c_stateDraws = 4;

  explicit gmAIGoal_RoundUpOpponent(gmCreatureAI* creature);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override;
  gmPositionable* MovementTarget() override;
  bool CanExtendCurrentPlan() override;
  gmAIAction* GetMoveAction(utPathResult* path) override;
  bool FindNextPosition(mlVector3D& position) override;

  // Clears the plan and picks the next state: 0 or 1 at first, later one other than the present (the fourth
  // draw taken as it comes). A creature still arriving (AISTATE_DROPPING) gets no burst and no dive planned.
  void ChooseNewState(bool initial);
  mlVector3D GetRandomPositionOnArc(const mlVector3D& centre, const mlVector3D& offset, mlVector2D angleRange,
                                    float lengthVariation, bool keepCentreHeight);

  int GetState() const { return m_state; }
  void SetState(int state) { m_state = state; }
  float GetStateTimer() const { return m_stateTimer; }
  void SetStateTimer(float seconds) { m_stateTimer = seconds; }
  float GetDirection() const { return m_direction; }
  void SetDirection(float direction) { m_direction = direction; }

 private:
  // The sideways dive of state 2; false when there is none to take.
  bool PlanDive();

  gmLastKnownPlayerPosition m_lastKnownPlayerPosition{nullptr};
  float m_direction = 1.0f;
  float m_stateTimer = 0.0f;
  int m_state = State_Unchosen;
};
