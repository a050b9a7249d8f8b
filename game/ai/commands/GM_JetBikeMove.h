// The jet bike's move along a steering path. Least form (see gmRecordedCommand): its starts and stops are
// noted; it moves nothing yet. The steering record is the bike type's, shared and not owned.
#pragma once
#include "game/ai/commands/GM_RecordedCommand.h"

class utSteeringPath_StaticData;

class gmJetBikeMove : public gmRecordedCommand {
 public:
  gmJetBikeMove(gmActorSimple* actor, const utSteeringPath_StaticData* steering)
      : gmRecordedCommand(actor, "gmJetBikeMove"), m_steering(steering) {}

  const utSteeringPath_StaticData* GetSteering() const { return m_steering; }

 private:
  const utSteeringPath_StaticData* m_steering;
};
