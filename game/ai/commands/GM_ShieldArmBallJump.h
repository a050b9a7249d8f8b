// The shield-arm soldier's jump in ball form: it plays the record's first clip (curled up) and carries the
// body along the jump's curve over that clip's length, then ends where the curve ends.
#pragma once
#include "foundation/maths/UT_CubicBezierData.h"
#include "game/ai/commands/GM_JumpCommand.h"
#include "game/ai/commands/GM_ShieldArmBallStaticData.h"

class gmShieldArmBallJump : public gmJumpCommand {
 public:
  // A clip too short to pace the jump (or none) takes this long.
  static constexpr float c_shortestJump = 0.5f;

  gmShieldArmBallJump(gmActorSimple* actor, const gmShieldArmJumpStaticData* data);

  bool Start(const utCubicBezierData& path) override;
  void Stop() override { SnapStop(); }
  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return m_active; }
  void Initialise() override {}

  float GetProgress() const { return m_length > 0.0f ? m_elapsed / m_length : 0.0f; }

 private:
  const gmShieldArmJumpStaticData* m_data;
  utCubicBezierData m_path;
  bool m_active = false;
  float m_elapsed = 0.0f;
  float m_length = 0.0f;
};
