// The soldiers' idle command: stands the body in one of its idle types until stopped.
// Least form: it keeps its active state and idle type and records its starts and stops; the soldiers'
// idle animations come with their own subsystem.
#pragma once
#include "game/ai/commands/GM_CommandBase.h"

class gmIdleCommand : public gmCommandBase {
 public:
  explicit gmIdleCommand(gmActorSimple* actor) : gmCommandBase(actor) {}

  void Update(float) override {}
  void SnapStop() override { m_active = false; }
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return false; }
  void Initialise() override {}

  // Records "gmIdleCommand::Start(<type>)" and makes the command the actor's active one.
  virtual void Start();
  // Records "gmIdleCommand::Stop"; the command is inactive at once.
  virtual void Stop();

  void SetIdleType(int type) { m_idleType = type; }
  int GetIdleType() const { return m_idleType; }

 protected:
  bool m_active = false;
  int m_idleType = 0;
};
