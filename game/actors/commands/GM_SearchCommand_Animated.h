// The soldiers' search command: looks about for a while.
// Least form: started, it records "gmSearchCommand_Animated::Start" and stays active until stopped; the
// search animations come with their own subsystem.
#pragma once
#include "game/ai/commands/GM_CommandBase.h"

class gmSearchCommand_Animated : public gmCommandBase {
 public:
  explicit gmSearchCommand_Animated(gmActorSimple* actor) : gmCommandBase(actor) {}

  void Update(float) override {}
  void SnapStop() override { m_active = false; }
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return false; }
  void Initialise() override {}

  virtual void Start();

 private:
  bool m_active = false;
};
