// The ribbon stage that runs a fractal strip between a start and an end point.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/effects/GX_ParticleContext_Ribbon.h"

extern float g_gxxRibbon_fractalVariance;
extern float g_gxxRibbon_fractalDimension;

class gxxParticleContext_FractalRibbon : public gxxParticleContext_Ribbon {
 public:
  gxxParticleContext_FractalRibbon();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;

 private:
  mlVector3D m_start;
  mlVector3D m_end;
  float m_variance;
  float m_dimension;
};
