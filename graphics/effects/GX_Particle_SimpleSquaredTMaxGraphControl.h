// A particle-life curve whose time stops at d: b + a (min(t, d) + c)^2.
#pragma once
#include "graphics/effects/GX_Particle_GraphControlBase.h"

// b + a (min(t, d) + c)^2, not clamped.
class gxxParticle_SimpleSquaredTMaxGraphControl : public gxxParticle_GraphControlBase {
 public:
  using gxxParticle_GraphControlBase::gxxParticle_GraphControlBase;
  float GraphFormula(float t) const override;
};
