// The marks that impacts leave on metal, with the "ImpactMark_Metal" texture: the mark (the texture's left
// half) fades over the whole life, its glow (the right half) over the first quarter.
#pragma once
#include "game/weapons/impacts/GM_SurfaceImpactAttachment.h"

class gmMetalImpactAttachment : public gmSurfaceImpactAttachment {
 public:
  gmMetalImpactAttachment()
      : gmSurfaceImpactAttachment("ImpactMark_Metal") {}
  static gmScheduledObject* CreationMethod();

  void Render() override;
};
