// The cube emitter stage that follows its effect along a spline trail and uploads the trail's control
// points.
#pragma once
#include "graphics/effects/GX_PPPSpline.h"
#include "graphics/effects/GX_ParticleContext_PhysicsCubeEmitter.h"

class gxxParticleContext_TrailEmitter : public gxxParticleContext_PhysicsCubeEmitter {
 public:
  gxxParticleContext_TrailEmitter();
  // Advances the trail once and writes the block; nothing without an effect being drawn.
  void UploadContext(void* destination) override;
  const gxxPPP_SplineTrail& GetTrail() const { return m_trail; }

 private:
  gxxPPP_SplineTrail m_trail;
};
