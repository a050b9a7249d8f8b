/*
 * Combines the point emitter's block with the shared spline points, which are written after it
 * into quadwords 6 to 9; hence the size of ten.
 */
#include "graphics/effects/GX_ParticleContext_SplineEmitter.h"

gxxParticleContext_SplineEmitter::gxxParticleContext_SplineEmitter() {
  SetContextSizeInBytes(10 * 16);
}

void gxxParticleContext_SplineEmitter::DoRegisterMemberVariables() {
  gxxParticleContext_PhysicsPointEmitter::DoRegisterMemberVariables();
  GXX_REGISTER_SPLINE_POINTS();
}

void gxxParticleContext_SplineEmitter::UploadContext(void* destination) {
  gxxParticleContext_PhysicsPointEmitter::UploadContext(destination);
  UploadPoints(destination);
}
