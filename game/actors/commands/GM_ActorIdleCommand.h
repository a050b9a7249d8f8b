// The command of an actor standing idle: it starts the mixer's "IDLE" animation (index 0 of the actor's
// table) and keeps it playing until stopped.
#pragma once
#include "game/actors/commands/GM_IdleCommand.h"

class gmAnimationMixer;

class gmActorIdleCommand : public gmIdleCommand {
 public:
  static constexpr int c_idleIndex = 0;

  // Started, it is the actor's active command; without a mixer it plays nothing.
  gmActorIdleCommand(gmActorSimple* actor, gmAnimationMixer* mixer) : gmIdleCommand(actor), m_mixer(mixer) {}

  // The same as Start.
  bool StartCommand() override;
  void SnapStop() override;
  void Start() override;
  void Stop() override;

 private:
  gmAnimationMixer* m_mixer;
};
