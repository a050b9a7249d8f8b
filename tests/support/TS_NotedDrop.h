// A drop command for the AI's action tests: it counts its starts and keeps falling until the test lands it.
#pragma once
#include "game/ai/commands/GM_DropCommand.h"

class tsNotedDrop : public gmDropCommand {
 public:
  using gmDropCommand::gmDropCommand;

  void Update(float) override {}
  void SnapStop() override {}
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return m_active; }
  void Initialise() override {}
  bool Start() override {
    m_active = true;
    ++m_starts;
    return StartCommand();
  }
  void Stop() override {}
  mlVector3D GetFinalPosition() override { return mlVector3DZero; }

  int GetStartCount() const { return m_starts; }
  void SetActive(bool active) { m_active = active; }

 private:
  bool m_active = false;
  int m_starts = 0;
};
