// The soldiers' raised shield. Least form (see gmRecordedCommand); Stop lowers it at once.
#pragma once
#include "game/ai/commands/GM_RecordedCommand.h"

class gmShadelingShield : public gmRecordedCommand {
 public:
  explicit gmShadelingShield(gmActorSimple* actor) : gmRecordedCommand(actor, "gmShadelingShield") {}
  void Start(float speed);
  void Stop();
  void ApplyMeleeImpact(int impact);
  // Seconds added to the hold for each blocked impact.
  float GetBlockImpactLength() const { return m_blockImpactLength; }
  void SetBlockImpactLength(float seconds) { m_blockImpactLength = seconds; }

 private:
  float m_blockImpactLength = 0.5f;
};
