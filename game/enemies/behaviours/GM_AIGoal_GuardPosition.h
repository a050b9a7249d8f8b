// The goal of guarding a marked place: the soldier keeps near the post its "RolePositionMarker" object marks
// ("Position", default zero; "Radius", default 10.0), drifts a little towards where it last knew its enemy to
// be, shoots when it can and otherwise waits. It cannot be interrupted during its least guard time, nor
// afterwards while the creature has been alerted.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/creature/GM_LastKnownPlayerPosition.h"
#include "game/ai/goals/GM_AIMovementGoal.h"

class dbObject;

class gmAIGoal_GuardPosition : public gmAIMovementGoal {
 public:
  static constexpr float c_defaultRadius = 10.0f;
  // The guard's attack loops last 3 to 10 seconds.
  static constexpr float c_attackTimeMin = 3.0f;
  static constexpr float c_attackTimeMax = 10.0f;
  // No range limit on the attack loop.
  static constexpr float c_noRangeLimit = 3.4e37f;
  // Points within this of the goal's next position are not walked to.
  static constexpr float c_nearNextPosition = 1.0f;

  gmAIGoal_GuardPosition(gmCreatureAI* owner, const dbObject* marker, float leastGuardTime);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* parameters) override;
  bool Finished() override { return false; }
  bool Interruptable() override;
  bool CanExtendCurrentPlan() override;
  bool FindNextPosition(mlVector3D& position) override;
  void ExtendPlan(gmAIAction* move) override;

  const mlVector3D& GetPosition() const { return m_post; }
  float GetRadius() const { return m_radius; }
  float GetLeastGuardTime() const { return m_leastGuardTime; }
  float GetGuardTimer() const { return m_guardTimer; }

 protected:
  // The wait kind of the guard's waits: 1 while the creature is unaware, else 2.
  int WaitKind() const;
  // The point clamped into the navigation sector closest to it, when there is one.
  static void ClampIntoClosestSector(mlVector3D& point);
  void AppendAttackLoop();

  gmLastKnownPlayerPosition m_aimTarget;
  mlVector3D m_post = mlVector3DZero;
  float m_radius = c_defaultRadius;

 private:
  float m_leastGuardTime;
  float m_guardTimer = 0.0f;
};
