// The command of an actor standing idle: it starts the mixer's "IDLE" animation (index 0 of the actor's
// table) and keeps it playing until stopped.
#pragma once
#include "game/ai/commands/GM_CommandBase.h"

class gmAnimationMixer;

class gmActorIdleCommand : public gmCommandBase {
 public:
  static constexpr int c_idleIndex = 0;

  // Started, it is the actor's active command; without a mixer it plays nothing.
  gmActorIdleCommand(gmActorSimple* actor, gmAnimationMixer* mixer) : gmCommandBase(actor), m_mixer(mixer) {}

  void Update(float) override {}
  bool StartCommand() override;
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return false; }
  void Initialise() override {}

 private:
  gmAnimationMixer* m_mixer;
  bool m_active = false;
};
