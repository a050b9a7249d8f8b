/*
 * Adds spline control points to the physics point trail emitter: registration and upload both run
 * that emitter's version first, then append the points' variables or data.
 */
#include "graphics/effects/GX_ParticleContext_SplinePointTrailEmitter.h"

gxxParticleContext_SplinePointTrailEmitter::gxxParticleContext_SplinePointTrailEmitter() {
  SetContextSizeInBytes(10 * 16);
}

void gxxParticleContext_SplinePointTrailEmitter::DoRegisterMemberVariables() {
  gxxParticleContext_PhysicsPointTrailEmitter::DoRegisterMemberVariables();
  GXX_REGISTER_SPLINE_POINTS();
}

void gxxParticleContext_SplinePointTrailEmitter::UploadContext(void* destination) {
  gxxParticleContext_PhysicsPointTrailEmitter::UploadContext(destination);
  UploadPoints(destination);
}
