// The sergeant's flank: facing the point where the enemy stood when the command began, he circles a quarter
// turn round it at the distance he had when the circle began (a left flank clockwise seen from above, a right
// one anticlockwise), then strikes with the blade cutting from swordOnTime to swordOffTime, and recovers.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_MeleeSwordCommand.h"
#include "game/ai/commands/GM_MeleeSwordPublicData.h"

#include <memory>

class gmAnimationTimeTrigger;

class gmMeleeFlankCommand : public gmMeleeSwordCommand {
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
  // Only in states 0 and 6 and after the end.
  bool Interruptable() override;
  void Initialise() override;

  // Where a flank round `centre` from `start` stands a fraction `u` (0 to 1) of the quarter circle on.
  static mlVector3D CirclePoint(const mlVector3D& centre, const mlVector3D& start, float u, bool left);

  const gmMeleeFlankPublicData* Data() const { return m_data; }
  const mlVector3D& GetStartPosition() const { return m_startPosition; }

 private:
  void DoTranslation();

  const gmMeleeFlankPublicData* m_data;
  mlVector3D m_startPosition = mlVector3DZero;
  std::unique_ptr<gmAnimationTimeTrigger> m_circleStartTrigger;
  std::unique_ptr<gmAnimationTimeTrigger> m_circleEndTrigger;
  std::unique_ptr<gmAnimationTimeTrigger> m_swordOnTrigger;
  std::unique_ptr<gmAnimationTimeTrigger> m_swordOffTrigger;
};
