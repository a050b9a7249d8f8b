// The shield-arm soldier's hop in ball form along a cubic arc: the ball covers the arc in the time a straight
// line between its ends would take at 40 a second, whatever the arc's height, spinning as it goes; it leaves
// on the update after the start and lands once the arc's parameter reaches 1, standing again on the update
// after. An arc whose ends meet lands at once.
#pragma once
#include "foundation/maths/UT_CubicBezierData.h"
#include "game/ai/commands/GM_JumpCommand.h"
#include "game/ai/commands/GM_ShieldArmBallStaticData.h"

class gmShieldArmBallJump : public gmJumpCommand {
 public:
  static constexpr float c_speed = 40.0f;

  enum State : int { State_Idle = 0, State_Starting = 1, State_Flying = 2, State_Landed = 3 };

  gmShieldArmBallJump(gmActorSimple* actor, const gmShieldArmJumpStaticData* data);

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return m_active; }
  void Initialise() override {}
  bool Start(const utCubicBezierData& arc) override;
  void Stop() override { SnapStop(); }

  int GetState() const { return m_state; }
  float GetArcParameter() const { return m_t; }
  float GetRollAngle() const { return m_rollAngle; }

 private:
  bool m_active = false;
  utCubicBezierData m_arc;
  const gmShieldArmJumpStaticData* m_data;
  float m_t = 0.0f;
  int m_state = State_Idle;
  float m_rollAngle = 0.0f;
};
