// The colour stage of a particle pipeline: a base colour with an alpha curve.
#pragma once
#include "graphics/device/GX_Color.h"
#include "graphics/effects/GX_ParticleContext.h"
#include "graphics/effects/GX_Particle_SimpleSquaredGraphControl.h"

class gxxParticleContext_ColorSimpleGraph : public gxxParticleContext {
 public:
  gxxParticleContext_ColorSimpleGraph();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;

 private:
  gxColor m_base;
  gxxParticle_SimpleSquaredGraphControl m_alphaCurve;
};
