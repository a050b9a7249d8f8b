// The soldiers' jump: flies the body along a cubic curve. Least form (see gmRecordedCommand); it keeps the
// curve of its last start.
#pragma once
#include "foundation/maths/UT_CubicBezierData.h"
#include "game/ai/commands/GM_RecordedCommand.h"

class gmShadelingJump : public gmRecordedCommand {
 public:
  explicit gmShadelingJump(gmActorSimple* actor) : gmRecordedCommand(actor, "gmShadelingJump") {}
  void Start(const utCubicBezierData& curve);
  const utCubicBezierData& GetCurve() const { return m_curve; }

 private:
  utCubicBezierData m_curve;
};
