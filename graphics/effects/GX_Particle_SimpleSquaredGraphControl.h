// A particle-life curve: y = b + a (t + c)^2, raised to at least 0, then lowered to at most d.
#pragma once
#include "graphics/effects/GX_Particle_GraphControlBase.h"

// y = b + a (t + c)^2, raised to at least 0, then lowered to at most d.
class gxxParticle_SimpleSquaredGraphControl : public gxxParticle_GraphControlBase {
 public:
  using gxxParticle_GraphControlBase::gxxParticle_GraphControlBase;
  float GraphFormula(float t) const override;
};
