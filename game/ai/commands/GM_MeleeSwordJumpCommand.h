// The sergeant's sword leap: he turns to the enemy and plays the leap-and-slash animation; at its leap time he
// takes the target point afresh (4.0 short of the enemy, predicted) and travels straight to it in exactly
// landTime - leapTime seconds, the blade cutting from strikeTime to the landing, where the world shakes. The
// recover animation follows and the command ends. A start point that is not valid ends the command at once.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_MeleeSwordCommand.h"
#include "game/ai/commands/GM_MeleeSwordPublicData.h"

#include <memory>

class gmAnimationTimeTrigger;

class gmMeleeSwordJumpCommand : public gmMeleeSwordCommand {
 public:
  static constexpr const char* c_name = "gmMeleeSwordJumpCommand";
  static constexpr float c_standOff = 4.0f;
  static constexpr int c_finalState = 6;

  // The record is the actor type's; it outlives the command.
  gmMeleeSwordJumpCommand(gmActorSimple* actor, const gmMeleeSwordJumpPublicData* data);
  ~gmMeleeSwordJumpCommand() override;

  void Update(float dt) override;
  // False, changing nothing, while active. Made the actor's active command even when the start point proved
  // invalid and the command has already stopped.
  bool StartCommand() override;
  void SnapStop() override;
  // In states 0 and 5 and after the end.
  bool Interruptable() override;
  // State 0; the triggers made and the sword node looked up. A body without a mixer is fatal.
  void Initialise() override;

  const gmMeleeSwordJumpPublicData* Data() const { return m_data; }
  const mlVector3D& GetStartPosition() const { return m_startPosition; }

 private:
  void DoTranslation(float dt);
  // The jump's speed is what carries him to the enemy in the leap's time.
  float LeapSpeed() const;

  const gmMeleeSwordJumpPublicData* m_data;
  mlVector3D m_startPosition = mlVector3DZero;
  std::unique_ptr<gmAnimationTimeTrigger> m_leapTrigger;
  std::unique_ptr<gmAnimationTimeTrigger> m_strikeTrigger;
  std::unique_ptr<gmAnimationTimeTrigger> m_landTrigger;
};
