// The sergeant's sword charge: a run-up at the target point; at its end he takes the point afresh (2.0 short of
// the enemy, predicted at 60 units a second) and hops to it along an arc that rises 3.0 above the straight line
// at its middle, in distance / 60 seconds, his body free of the ground and blurred by the dash. The attack
// animation starts attackStartOffset into itself, freezes at holdTime during the hop and plays on
// (strikeTime - holdTime) before the hop ends, so that the strike falls on the landing: the blade cuts until
// strikeTime, the world shakes, he follows through along his facing and recovers. A start point that is not
// valid ends the command at once.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/UT_CubicBezierData.h"
#include "game/ai/commands/GM_MeleeSwordCommand.h"
#include "game/ai/commands/GM_MeleeSwordPublicData.h"

#include <memory>

class gmAnimationTimeTrigger;

class gmMeleeSwordChargeCommand : public gmMeleeSwordCommand {
 public:
  static constexpr const char* c_name = "gmMeleeSwordChargeCommand";
  static constexpr float c_standOff = 2.0f;
  static constexpr float c_hopSpeed = 60.0f;
  static constexpr float c_runSpeed = 24.0f;
  // The arc's inner control points stand this far above the midpoint.
  static constexpr float c_arcLift = 4.0f;
  static constexpr int c_finalState = 8;

  // The record is the actor type's; it outlives the command.
  gmMeleeSwordChargeCommand(gmActorSimple* actor, const gmMeleeSwordChargePublicData* data);
  ~gmMeleeSwordChargeCommand() override;

  void Update(float dt) override;
  // As the leap's: false while active; made the active command even when stopped at once.
  bool StartCommand() override;
  void SnapStop() override;
  // In states 0, 6 and 7 and after the end.
  bool Interruptable() override;
  void Initialise() override;

  const gmMeleeSwordChargePublicData* Data() const { return m_data; }
  float GetChargeTime() const { return m_chargeTime; }
  const utCubicBezierData& GetArc() const { return m_arc; }

 private:
  void DoTranslation(float dt);

  const gmMeleeSwordChargePublicData* m_data;
  float m_chargeTime = 0.0f;
  utCubicBezierData m_arc;
  std::unique_ptr<gmAnimationTimeTrigger> m_runEndTrigger;
  std::unique_ptr<gmAnimationTimeTrigger> m_holdTrigger;
  std::unique_ptr<gmAnimationTimeTrigger> m_strikeTrigger;
  std::unique_ptr<gmAnimationTimeTrigger> m_followThroughTrigger;
};
