// A jump command for the AI's action tests: it keeps the curve it was started with, counts its starts and
// stays in the air until the test lands it.
#pragma once
#include "foundation/maths/UT_CubicBezierData.h"
#include "game/ai/commands/GM_JumpCommand.h"

class tsNotedJump : public gmJumpCommand {
 public:
  using gmJumpCommand::gmJumpCommand;

  void Update(float) override {}
  void SnapStop() override { m_active = false; }
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return m_active; }
  void Initialise() override {}
  bool Start(const utCubicBezierData& path) override {
    m_curve = path;
    m_active = true;
    ++m_starts;
    return StartCommand();
  }
  void Stop() override { m_active = false; }

  const utCubicBezierData& GetCurve() const { return m_curve; }
  int GetStartCount() const { return m_starts; }
  void SetActive(bool active) { m_active = active; }

 private:
  utCubicBezierData m_curve;
  bool m_active = false;
  int m_starts = 0;
};
