// The guerrilla's upward melee strike. Least form (see gmRecordedCommand).
#pragma once
#include "game/ai/commands/GM_RecordedCommand.h"

// The climb's animation and a trailing value.
struct gmGuerrillaMeleeUpStaticData {
  int anim = -1;
  int trailing = 0;
};

class gmGuerrillaMeleeUp : public gmRecordedCommand {
 public:
  // The data is the actor type's (null: none).
  explicit gmGuerrillaMeleeUp(gmActorSimple* actor, const gmGuerrillaMeleeUpStaticData* data = nullptr)
      : gmRecordedCommand(actor, "gmGuerrillaMeleeUp"), m_data(data) {}
  const gmGuerrillaMeleeUpStaticData* GetData() const { return m_data; }
  void Start();

 private:
  const gmGuerrillaMeleeUpStaticData* m_data;
};
