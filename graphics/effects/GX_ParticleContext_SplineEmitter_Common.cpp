/*
 * Gives the four control points their defaults and writes them out, one quadword each.
 */
#include "graphics/effects/GX_ParticleContext_SplineEmitter_Common.h"

#include "graphics/effects/GX_ParticleContext.h"

namespace {

// Point 3 lands in quadword 9, so a stage calling UploadPoints needs a block of at least ten
// quadwords.
constexpr int kSplinePointBase = 6;

const mlVector3D kDefaultControlPoints[4] = {
    {1.0f, 1.0f, 1.0f}, {3.0f, 9.0f, 2.5f}, {6.0f, 4.0f, 7.0f}, {10.0f, 10.0f, 10.0f}};

}  // namespace

gxxParticleContext_SplineEmitter_Common::gxxParticleContext_SplineEmitter_Common() {
  for (int i = 0; i < 4; ++i) m_points[i] = kDefaultControlPoints[i];
}

void gxxParticleContext_SplineEmitter_Common::UploadPoints(void* destination) const {
  for (int i = 0; i < 4; ++i)
    gxxSetBlockQuadword(destination, kSplinePointBase + i, m_points[i].x, m_points[i].y, m_points[i].z, 0.0f);
}
