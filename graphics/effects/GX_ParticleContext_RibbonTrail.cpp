/*
 * Treats the ribbon's ten points as a ring whose head sits on the effect. While the effect plays,
 * each upload may move the head to the next slot, pins it to the effect's position, ages the
 * points and derives their widths from opacity; otherwise the ring is written as it stands.
 * Points, parameters and ages share one index. The base UploadContext is not called, so its
 * rewriting of v does not touch the trail.
 */
#include "graphics/effects/GX_ParticleContext_RibbonTrail.h"

#include "foundation/support/QOR_Profiler.h"
#include "graphics/effects/GX_PPPSpline.h"
#include "graphics/effects/GX_ParticleDrawState.h"

#include <algorithm>
#include <cmath>
#include <iterator>

gxxParticleContext_RibbonTrail::gxxParticleContext_RibbonTrail()
    : m_windVelocity(20.0f, 5.0f, 3.0f),
      m_windTurbulence(1.0f),
      m_segmentTimer(0.0f),
      m_widthMin(0.5f),
      m_widthMax(10.0f),
      m_head(0),
      m_seed(0) {
  SetProperty(gxxParticleProperty_Trail, true);
  std::fill(std::begin(m_ages), std::end(m_ages), 0.0f);
  Reset(mlVector3D(0.0f, 0.0f, 0.0f));
}

void gxxParticleContext_RibbonTrail::DoRegisterMemberVariables() {
  gxxParticleContext_Ribbon::DoRegisterMemberVariables();
  const mlVector3D low(-100.0f, -100.0f, -100.0f);
  const mlVector3D high(100.0f, 100.0f, 100.0f);
  RegisterMemberVariable("Trail Width Min", m_widthMin, m_widthMin, 0.0f, 10.0f);
  RegisterMemberVariable("Trail Width Max", m_widthMax, m_widthMax, 0.0f, 10.0f);
  RegisterMemberVariable("Wind Velocity", m_windVelocity, m_windVelocity, low, high);
  RegisterMemberVariable("Wind Turbulence", m_windTurbulence, m_windTurbulence, 0.0f, 1.0f);
}

void gxxParticleContext_RibbonTrail::Reset(const mlVector3D& position) {
  m_segmentTimer = 0.0f;
  // The clock gives trails reset at different times different seeds for the aging step.
  m_seed = static_cast<std::uint32_t>(qorProfiler::GetCurrentMicros());
  for (int i = 0; i < c_maxPoints; ++i) {
    // Filling all ten slots also raises the count to ten, where it stays.
    SetControlPoint(i, position);
    m_parameters[i] = mlVector4D(1.0f, 0.0f, 0.0f, 0.0f);
    m_ages[i] = 0.0f;
  }
  m_head = 0;
}

void gxxParticleContext_RibbonTrail::UploadContext(void* destination) {
  // The header uses nothing from the ring but the count, already ten since the constructor, so it
  // can be written before the trail advances.
  WriteHeader(destination);
  const gxxParticleDrawState e = gxxGetParticleDrawState();
  if (e.hasEffect && e.Playing()) {
    const float lifetime = e.lifetime;
    const float dt = e.timeStep;
    bool reset = false;
    if (e.restarted) {
      Reset(e.translation);
      reset = true;
    }
    m_segmentTimer += dt;
    // A lifetime of 2 gives a new point after each 0.2 of accumulated time, at most one per
    // upload; time left over is dropped. A restart takes a new slot at once.
    if (m_segmentTimer > lifetime / 10.0f || reset) {
      m_segmentTimer = 0.0f;
      // Read before the head moves, so the new point carries on from the old head's v and the
      // texture does not jump.
      const float previousV = m_parameters[m_head].z;
      m_head = (m_head + 1) % c_maxPoints;
      m_parameters[m_head] = mlVector4D(m_widthMin, m_parameters[m_head].y, previousV, 1.0f);
      // A fresh point starts at the full lifetime, not at 0; one made while the effect is stopping
      // starts at 0.
      m_ages[m_head] = e.stopping ? 0.0f : lifetime;
    }
    const float life = std::max(lifetime, gxxMinimumLifetime);
    float& v = m_parameters[m_head].z;
    // Over one lifetime v advances by the number of repeats: a step of 0.1 in a lifetime of 2 with
    // 4 repeats adds 0.2.
    v += dt / life * m_textureRepeats;
    if (v > m_textureRepeats) {
      const float r = std::max(gxxMinimumLifetime, m_textureRepeats);
      // Takes off whole multiples of the repeats: 4.1 with 4 repeats becomes 0.1.
      v -= std::trunc(v / r) * r;
    }
    // Done at each playing upload, so the head stays on the effect between new segments.
    SetControlPoint(m_head, e.translation);
    const mlVector3D wind = m_windVelocity + g_gmWeatherManager_windVelocity * e.weatherVelocity;
    float opacity[c_maxPoints];
    gxxAgeTrailPoints(m_seed, wind, m_windTurbulence, dt, life, m_ages, m_points, opacity);
    for (int i = 0; i < c_maxPoints; ++i) {
      m_parameters[i].w = opacity[i];
      // Points widen as they fade: with limits 0.5 and 10, opacity 1 gives 0.5, opacity 0.5 gives
      // 5.25 and opacity 0 gives 10.
      m_parameters[i].x = m_widthMin + (1.0f - opacity[i]) * (m_widthMax - m_widthMin);
    }
  }
  int sequence[c_maxPoints];
  // Rendering forward with the head at 2 gives 2, 1, 0, 9 and down to 3; adding c_maxPoints first
  // keeps the remainder from going negative.
  for (int j = 0; j < c_maxPoints; ++j)
    sequence[j] = m_renderForward ? (m_head - j + c_maxPoints) % c_maxPoints : (m_head + j) % c_maxPoints;
  WritePoints(destination, sequence);
}
