// The point emitter stage that births particles along a spline through four control points.
#pragma once
#include "graphics/effects/GX_ParticleContext_PhysicsPointEmitter.h"
#include "graphics/effects/GX_ParticleContext_SplineEmitter_Common.h"

class gxxParticleContext_SplineEmitter : public gxxParticleContext_PhysicsPointEmitter,
                                         public gxxParticleContext_SplineEmitter_Common {
 public:
  gxxParticleContext_SplineEmitter();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;
};
