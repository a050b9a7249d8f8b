/*
 * Moves the spline trail on with the effect and uploads its control points behind the cube
 * emitter's own data.
 */
#include "graphics/effects/GX_ParticleContext_TrailEmitter.h"

#include "foundation/maths/ML_Vector4D.h"
#include "graphics/effects/GX_ParticleDrawState.h"

gxxParticleContext_TrailEmitter::gxxParticleContext_TrailEmitter() {
  SetContextSizeInBytes(36 * 16);
  SetProperty(gxxParticleProperty_Trail, true);
}

void gxxParticleContext_TrailEmitter::UploadContext(void* destination) {
  const gxxParticleDrawState e = gxxGetParticleDrawState();
  if (!e.hasEffect) return;
  // The trail advances before the copy below, so the block holds this draw's control points; a
  // second upload in one frame would advance it twice.
  m_trail.Update(e);
  gxxParticleContext_PhysicsCubeEmitter::UploadContext(destination);
  // A draw of no particles uploads nothing, so N is above 0 here; a zero still never divides.
  gxxSetBlockQuadword(destination, 7, e.drawCount > 0 ? 10.0f / static_cast<float>(e.drawCount) : 0.0f, 0.0f, 0.0f,
                      0.0f);
  // Two sets of 14 quadwords, at 8 and 22, fill the block up to its 36.
  m_trail.CopyControlPoints(reinterpret_cast<mlVector4D*>(gxxBlockFloats(destination, 8)),
                            reinterpret_cast<mlVector4D*>(gxxBlockFloats(destination, 8 + 14)));
}
