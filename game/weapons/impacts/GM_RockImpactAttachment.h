// The marks that impacts leave on rock, with the "ImpactMark_Rock" texture.
#pragma once
#include "game/weapons/impacts/GM_SurfaceImpactAttachment.h"

class gmRockImpactAttachment : public gmSurfaceImpactAttachment {
 public:
  gmRockImpactAttachment() : gmSurfaceImpactAttachment("ImpactMark_Rock") {}
  static gmScheduledObject* CreationMethod();
};
