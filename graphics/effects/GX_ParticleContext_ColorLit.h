// The colour stage of a particle pipeline: a colour lit by the scene's first light.
#pragma once
#include "graphics/device/GX_Color.h"
#include "graphics/effects/GX_ParticleContext.h"

class gxxParticleContext_ColorLit : public gxxParticleContext {
 public:
  gxxParticleContext_ColorLit();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;

 private:
  gxColor m_diffuse;
  float m_ambientIntensity;
  float m_diffuseIntensityScale;
  float m_sizeReduction;
  float m_alphaReduction;
};
