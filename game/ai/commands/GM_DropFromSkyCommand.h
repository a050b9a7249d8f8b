// The fall of a soldier let go by its carrier. Least form (see gmRecordedCommand).
#pragma once
#include "game/ai/commands/GM_RecordedCommand.h"
#include "foundation/maths/ML_Vector3D.h"

class gmDropFromSkyCommand : public gmRecordedCommand {
 public:
  explicit gmDropFromSkyCommand(gmActorSimple* actor) : gmRecordedCommand(actor, "gmDropFromSkyCommand") {}
  void Start();
  mlVector3D GetFinalPosition() const { return m_final; }
  void SetFinalPosition(const mlVector3D& p) { m_final = p; }

 private:
  mlVector3D m_final = mlVector3DZero;
};
