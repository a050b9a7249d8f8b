// The guerrilla's leap onto and off a wall on either side. Least form (see gmRecordedCommand): a start
// names the leap's side and target.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_RecordedCommand.h"

struct gmGuerrillaLeapingMoveStaticData {
  int leftLeapWallAnim = -1;
  int rightLeapWallAnim = -1;
  int leftLeapOffWallAnim = -1;
  int rightLeapOffWallAnim = -1;
  int fifth = 0;
  int sixth = 0;
};

class gmGuerrillaLeapingMove : public gmRecordedCommand {
 public:
  gmGuerrillaLeapingMove(gmActorSimple* actor, const gmGuerrillaLeapingMoveStaticData* data)
      : gmRecordedCommand(actor, "gmGuerrillaLeapingMove"), m_data(data) {}
  void Start(const mlVector3D& target, bool left);
  const gmGuerrillaLeapingMoveStaticData* GetData() const { return m_data; }

 private:
  const gmGuerrillaLeapingMoveStaticData* m_data;
};
