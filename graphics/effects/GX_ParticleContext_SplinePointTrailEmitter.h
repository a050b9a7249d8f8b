// The trail emitter stage that births particles along a spline through four control points.
#pragma once
#include "graphics/effects/GX_ParticleContext_PhysicsPointTrailEmitter.h"
#include "graphics/effects/GX_ParticleContext_SplineEmitter_Common.h"

class gxxParticleContext_SplinePointTrailEmitter : public gxxParticleContext_PhysicsPointTrailEmitter,
                                                   public gxxParticleContext_SplineEmitter_Common {
 public:
  gxxParticleContext_SplinePointTrailEmitter();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;
};
