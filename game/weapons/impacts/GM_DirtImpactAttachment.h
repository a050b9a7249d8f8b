// The marks that impacts leave on dirt, with the "ImpactMark_Dirt" texture.
#pragma once
#include "game/weapons/impacts/GM_SurfaceImpactAttachment.h"

class gmDirtImpactAttachment : public gmSurfaceImpactAttachment {
 public:
  gmDirtImpactAttachment() : gmSurfaceImpactAttachment("ImpactMark_Dirt") {}
  static gmScheduledObject* CreationMethod();
};
