// The heavy soldier's guard of a marked place: from the post its "RolePositionMarker" object marks he
// advances a fifth to two fifths of the way towards where he last knew his enemy to be, on a random arc, and
// waits there. He never attacks from this goal, and it can always be interrupted.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/creature/GM_LastKnownPlayerPosition.h"
#include "game/ai/goals/GM_AIMovementGoal.h"

class dbObject;

class gmAIGoal_GuardPosition_HeavyGrunt : public gmAIMovementGoal {
 public:
  static constexpr float c_defaultRadius = 10.0f;
  // The share of the way from the post to the enemy he advances.
  static constexpr float c_advanceMin = 0.2f;
  static constexpr float c_advanceMax = 0.4f;
  // Candidates within this of the goal's next position are not walked to.
  static constexpr float c_nearNextPosition = 6.0f;

  gmAIGoal_GuardPosition_HeavyGrunt(gmCreatureAI* owner, const dbObject* marker);

  bool Finished() override { return false; }
  bool Interruptable() override { return true; }
  bool CanExtendCurrentPlan() override;
  bool FindNextPosition(mlVector3D& position) override;
  void ExtendPlan(gmAIAction* move) override;

  const mlVector3D& GetPosition() const { return m_post; }
  float GetRadius() const { return m_radius; }
  // The share of the way of the last FindNextPosition.
  float GetLastAdvance() const { return m_lastAdvance; }

 private:
  void AppendWait();

  gmLastKnownPlayerPosition m_aimTarget;
  mlVector3D m_post = mlVector3DZero;
  float m_radius = c_defaultRadius;
  float m_lastAdvance = 0.0f;
};
