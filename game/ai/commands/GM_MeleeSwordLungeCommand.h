// The sergeant's sword lunge: a run-up at the enemy; at its end he takes the target point afresh (4.0 short of
// the enemy, predicted at 60 units a second) and thrusts, dashing to the point at 60 units a second with the
// dash's motion blur; the thrust pose holds from thrustHoldTime until he is within 2.0 of the point
// (horizontally), however long that takes, the blade cutting meanwhile. Then the world shakes, the thrust
// plays out, the recover animation follows and the command ends. A start point that is not valid ends the
// command at once.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_MeleeSwordCommand.h"
#include "game/ai/commands/GM_MeleeSwordPublicData.h"

#include <memory>

class gmAnimationTimeTrigger;

class gmMeleeSwordLungeCommand : public gmMeleeSwordCommand {
 public:
  static constexpr const char* c_name = "gmMeleeSwordLungeCommand";
  static constexpr float c_standOff = 4.0f;
  static constexpr float c_dashSpeed = 60.0f;
  static constexpr float c_runSpeed = 24.0f;
  static constexpr float c_arrivalDistance = 2.0f;
  static constexpr int c_finalState = 6;

  // The record is the actor type's; it outlives the command.
  gmMeleeSwordLungeCommand(gmActorSimple* actor, const gmMeleeSwordLungePublicData* data);
  ~gmMeleeSwordLungeCommand() override;

  void Update(float dt) override;
  // As the leap's: false while active; made the active command even when stopped at once.
  bool StartCommand() override;
  void SnapStop() override;
  // In states 0 and 5 and after the end.
  bool Interruptable() override;
  void Initialise() override;

  const gmMeleeSwordLungePublicData* Data() const { return m_data; }

 private:
  void DoTranslation(float dt);

  const gmMeleeSwordLungePublicData* m_data;
  std::unique_ptr<gmAnimationTimeTrigger> m_runEndTrigger;
  std::unique_ptr<gmAnimationTimeTrigger> m_holdTrigger;
};
