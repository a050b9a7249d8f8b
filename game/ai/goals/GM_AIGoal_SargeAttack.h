// The sergeant's fight at range when he leads no squad. He opens, when his enemy is 50 or more away, with a
// short missile burst and a sideways tumble roll of 15 to 25; then he keeps moving between random combat
// positions 40 from the enemy, on his own side of it, and raises his shield now and then after hits (high
// hits: 5 to 9 of them, low hits: 2). When the enemy leaves the navigation map he fires another burst.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "game/ai/creature/GM_LastKnownPlayerPosition.h"
#include "game/ai/goals/GM_AIMovementGoal.h"

class gmAIGoal_SargeAttack : public gmAIMovementGoal {
 public:
  enum State : int { State_Opening = 0, State_Waiting = 1, State_Repositioning = 2 };
  static constexpr float c_noOpeningWithinSquared = 2500.0f;
  static constexpr float c_burstTime = 1.0f;
  static constexpr int c_burstAttack = 2;
  static constexpr float c_noRangeLimit = 3.4e37f;
  static constexpr float c_combatDistance = 40.0f;
  static constexpr float c_maxArcAngle = 0.7853982f;
  static constexpr float c_smallerGap = 7.0f;
  static constexpr float c_largerGap = 30.0f;
  static constexpr float c_shuffleWithinSquared = 900.0f;
  static constexpr float c_newDestinationSquared = 16.0f;
  static constexpr float c_shieldTime = 2.0f;

  explicit gmAIGoal_SargeAttack(gmCreatureAI* creature);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override;

  int GetState() const { return m_state; }
  int GetLowHits() const { return m_lowHits; }
  int GetHighHits() const { return m_highHits; }

 private:
  bool FindCombatPosition(mlVector3D& out);
  mlVector3D NextRandomPositionFromArc2(const mlVector3D& centre, const mlVector3D& arc, float radius, float maxAngle,
                                        float jitter, bool keepCentreHeight, const mlVector2D& gaps);
  void AddRollToPlanIfPossible(float distance, bool side);
  void MoveToLocation(const mlVector3D& target, bool refresh);
  void AddBurst();

  gmLastKnownPlayerPosition m_aimTarget;
  int m_state = -1;
  int m_lowHits = 0;
  int m_highHits = 0;
};
