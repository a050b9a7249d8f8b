/*
 * Adds a spiral and a smaller corkscrew motion to the point emitter, each with a rotation curve, a
 * rotation scale and a size scale. The point emitter fills quadwords 0 to 5, and the four after
 * them hold the two curves and then the scalars. The registered variables feed the upload
 * directly, so edits show at the next draw.
 */
#include "graphics/effects/GX_ParticleContext_PhysicsSpiralEmitter.h"

#include "foundation/maths/ML_Vector4D.h"

gxxParticleContext_PhysicsSpiralEmitter::gxxParticleContext_PhysicsSpiralEmitter()
    : m_spiralRotation(0.0f, 0.0f, 0.0f, 1.0f),
      m_corkscrewRotation(0.0f, 0.0f, 0.0f, 1.0f),
      m_spiralRotationScale(12.566371f),
      m_corkscrewRotationScale(3.1415927f),
      m_spiralSizeScale(1.0f),
      m_corkscrewSizeScale(0.1f),
      m_spiralHeightScale(5.0f),
      m_spiralBaseDiameter(1.0f) {
  // Six quadwords from the point emitter and four of its own; this replaces the size the base
  // constructor set.
  SetContextSizeInBytes(10 * 16);
}

void gxxParticleContext_PhysicsSpiralEmitter::DoRegisterMemberVariables() {
  // Registers the inherited velocity, acceleration and seed variables ahead of the spiral's own.
  gxxParticleContext_PhysicsPointEmitter::DoRegisterMemberVariables();
  RegisterMemberVariable("Spiral Rotation", m_spiralRotation);
  RegisterMemberVariable("Corkscrew Rotation", m_corkscrewRotation);
  RegisterMemberVariable("Spiral Rotation Scale", m_spiralRotationScale, m_spiralRotationScale, -100.0f, 100.0f);
  RegisterMemberVariable("Corkscrew Rotation Scale", m_corkscrewRotationScale, m_corkscrewRotationScale, -100.0f,
                         100.0f);
  RegisterMemberVariable("Spiral Size Scale", m_spiralSizeScale, m_spiralSizeScale, 0.0f, 100.0f);
  RegisterMemberVariable("Corkscrew Size Scale", m_corkscrewSizeScale, m_corkscrewSizeScale, 0.0f, 100.0f);
  RegisterMemberVariable("Spiral Height Scale", m_spiralHeightScale, m_spiralHeightScale, 0.0f, 100.0f);
  RegisterMemberVariable("Spiral Base Diameter", m_spiralBaseDiameter, m_spiralBaseDiameter, 0.0f, 100.0f);
}

void gxxParticleContext_PhysicsSpiralEmitter::UploadContext(void* destination) {
  gxxParticleContext_PhysicsPointEmitter::UploadContext(destination);
  // Both curves pass through UploadOrder, so their quadwords hold the values in the order it
  // returns.
  const mlVector4D spiral = m_spiralRotation.UploadOrder();
  const mlVector4D corkscrew = m_corkscrewRotation.UploadOrder();
  gxxSetBlockQuadword(destination, 6, spiral.x, spiral.y, spiral.z, spiral.w);
  gxxSetBlockQuadword(destination, 7, corkscrew.x, corkscrew.y, corkscrew.z, corkscrew.w);
  // The base diameter sits between the two rotation scales, which differs from the registration
  // order; the last word is filled with zero.
  gxxSetBlockQuadword(destination, 8, m_spiralRotationScale, m_spiralBaseDiameter, m_corkscrewRotationScale, 0.0f);
  // Both size scales come before the height scale, again with a zero in the last word.
  gxxSetBlockQuadword(destination, 9, m_spiralSizeScale, m_corkscrewSizeScale, m_spiralHeightScale, 0.0f);
}
