// The sergeant's flank: facing the point where the enemy stood when the command began, he circles a quarter
// turn round it at the distance he had when the circle began (a left flank clockwise seen from above, a right
// one anticlockwise), then strikes with the blade cutting from swordOnTime to swordOffTime, and recovers.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_CommandBase.h"
#include "game/ai/commands/GM_MeleeSwordHelper.h"
#include "game/ai/commands/GM_MeleeSwordPublicData.h"

#include <memory>

class gmAnimationTimeTrigger;

class gmMeleeFlankCommand : public gmCommandBase {
 public:
  static constexpr const char* c_name = "gmMeleeFlankCommand";
  static constexpr int c_finalState = 7;

  // The record is the actor type's; it outlives the command.
  gmMeleeFlankCommand(gmActorSimple* actor, const gmMeleeFlankPublicData* data);
  ~gmMeleeFlankCommand() override;

  void Update(float dt) override;
  // False, changing nothing, while active.
  bool StartCommand() override;
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return m_moving; }
  // Only in states 0 and 6 and after the end.
  bool Interruptable() override;
  void Initialise() override;

  // Where a flank round `centre` from `start` stands a fraction `u` (0 to 1) of the quarter circle on.
  static mlVector3D CirclePoint(const mlVector3D& centre, const mlVector3D& start, float u, bool left);

  const gmMeleeFlankPublicData* Data() const { return m_data; }
  int GetState() const { return m_state; }
  float GetElapsed() const { return m_elapsed; }
  const mlVector3D& GetTargetPosition() const { return m_targetPosition; }
  const mlVector3D& GetStartPosition() const { return m_startPosition; }
  const gmMeleeSwordHelper& GetSword() const { return m_sword; }

 private:
  void DoTranslation();

  const gmMeleeFlankPublicData* m_data;
  gmMeleeSwordHelper m_sword;
  int m_state = 0;
  mlVector3D m_targetPosition = mlVector3DZero;
  mlVector3D m_startPosition = mlVector3DZero;
  float m_elapsed = 0.0f;
  bool m_moving = false;
  bool m_active = false;
  std::unique_ptr<gmAnimationTimeTrigger> m_circleStartTrigger;
  std::unique_ptr<gmAnimationTimeTrigger> m_circleEndTrigger;
  std::unique_ptr<gmAnimationTimeTrigger> m_swordOnTrigger;
  std::unique_ptr<gmAnimationTimeTrigger> m_swordOffTrigger;
};
