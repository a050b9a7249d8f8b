/*
 * Appends a cube scale as a seventh quadword to the point emitter's block. Registration and upload
 * both call the point emitter first, so its variables and its quadwords 0 to 5 stay in place.
 */
#include "graphics/effects/GX_ParticleContext_PhysicsCubeEmitter.h"

#include "graphics/effects/GX_EmitterConstants.h"

using namespace gxxParticleEmitter;

gxxParticleContext_PhysicsCubeEmitter::gxxParticleContext_PhysicsCubeEmitter() : m_cubeScale(0.5f, 0.2f, 0.2f) {
  // Overrides the six quadwords set by the base constructor.
  SetContextSizeInBytes(7 * 16);
}

void gxxParticleContext_PhysicsCubeEmitter::DoRegisterMemberVariables() {
  gxxParticleContext_PhysicsPointEmitter::DoRegisterMemberVariables();
  RegisterMemberVariable("Cube Scale", m_cubeScale, m_cubeScale, Splat3(0.0f), Splat3(100.0f));
}

void gxxParticleContext_PhysicsCubeEmitter::UploadContext(void* destination) {
  gxxParticleContext_PhysicsPointEmitter::UploadContext(destination);
  float* q = gxxBlockFloats(destination, 6);
  q[0] = m_cubeScale.x;
  q[1] = m_cubeScale.y;
  q[2] = m_cubeScale.z;
}
