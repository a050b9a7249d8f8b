// A soldier's seat on a jet bike: holds the rider type's riding pose while it sits. Least form (see
// gmRecordedCommand): a start ("StartCommand <riding pose>") makes it the actor's active command and keeps it
// active until it is stopped; a start while it is active is refused. The record is shared by all riders of a
// type and not owned.
#pragma once
#include "game/ai/commands/GM_Command_RideJetBikeStaticData.h"
#include "game/ai/commands/GM_RecordedCommand.h"

class gmCommand_RideJetBike : public gmRecordedCommand {
 public:
  gmCommand_RideJetBike(gmActorSimple* actor, gmCommand_RideJetBike_StaticData* data)
      : gmRecordedCommand(actor, "gmCommand_RideJetBike"), m_data(data) {}

  // False while riding already.
  bool StartCommand() override;

  const gmCommand_RideJetBike_StaticData* GetData() const { return m_data; }

 private:
  gmCommand_RideJetBike_StaticData* m_data;
};
