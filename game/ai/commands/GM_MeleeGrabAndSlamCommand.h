// The guerrilla's grab of a victim and slam to the ground. Least form (see gmRecordedCommand); it keeps the
// victim of its last start.
#pragma once
#include "game/ai/commands/GM_RecordedCommand.h"

class gmActorBase;

class gmMeleeGrabAndSlamCommand : public gmRecordedCommand {
 public:
  explicit gmMeleeGrabAndSlamCommand(gmActorSimple* actor) : gmRecordedCommand(actor, "gmMeleeGrabAndSlamCommand") {}
  void Start(gmActorBase* victim);
  gmActorBase* GetVictim() const { return m_victim; }

 private:
  gmActorBase* m_victim = nullptr;
};
