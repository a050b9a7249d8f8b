/*
 * Keeps ten control points with colours and hands them out padded to fourteen entries. The trail
 * uses the ten slots as a ring: its head slot follows the effect, and at intervals the next slot
 * becomes the head. On each update all slots then age, fade and drift, with the fade stored in the
 * colours' w.
 */
#include "graphics/effects/GX_PPPSpline.h"

#include "foundation/maths/ML_RandomGeneratorRange.h"
#include "foundation/support/QOR_Profiler.h"
#include "graphics/effects/GX_ParticleDrawState.h"

#include <algorithm>
#include <iterator>

namespace {

const mlVector3D kInitialWind(20.0f, 5.0f, 3.0f);

// Trail points fade out 5% of their life early.
constexpr float kFadeOffset = 0.05f;

}  // namespace

gxxPPP_Spline::gxxPPP_Spline() : m_count(0) {
  for (int i = 0; i < c_maxPoints; ++i) {
    m_points[i] = mlVector4D(0.0f, 0.0f, 0.0f, 0.0f);
    m_colours[i] = mlVector4D(0.0f, 0.0f, 0.0f, 0.0f);
  }
  for (int i = 0; i < 4; ++i) SetPoint(i, gxxDefaultSplinePoints[i]);
}

void gxxPPP_Spline::SetPoint(int index, const mlVector3D& position) {
  if (index < 0 || index >= c_maxPoints) return;
  m_points[index] = mlVector4D(position.x, position.y, position.z, 0.0f);
  // The count never falls, and a gap counts too: setting 7 after the four defaults gives 8.
  m_count = std::max(m_count, index + 1);
}

// All ten slots are copied whatever the count, so both arrays need room for 14 entries.
void gxxPPP_Spline::CopyControlPoints(mlVector4D* points, mlVector4D* colours) const {
  points[0] = points[1] = m_points[0];
  colours[0] = colours[1] = m_colours[0];
  for (int i = 0; i < c_maxPoints; ++i) {
    points[2 + i] = m_points[i];
    colours[2 + i] = m_colours[i];
  }
  points[12] = points[13] = m_points[c_maxPoints - 1];
  colours[12] = colours[13] = m_colours[c_maxPoints - 1];
}

gxxPPP_SplineTrail::gxxPPP_SplineTrail()
    : m_windVelocity(kInitialWind), m_windTurbulence(1.0f), m_sinceLastPoint(0.0f), m_head(0), m_seed(0) {
  std::fill(std::begin(m_remaining), std::end(m_remaining), 0.0f);
  Reset(mlVector3D(0.0f, 0.0f, 0.0f));
}

void gxxPPP_SplineTrail::Reset(const mlVector3D& position) {
  m_sinceLastPoint = 0.0f;
  m_seed = static_cast<std::uint32_t>(qorProfiler::GetCurrentMicros());
  for (int i = 0; i < c_maxPoints; ++i) {
    SetPoint(i, position);
    m_colours[i] = mlVector4D(1.0f, 0.0f, 0.0f, 0.0f);
    m_remaining[i] = 0.0f;
  }
  m_head = 0;
}

void gxxPPP_SplineTrail::Update(const gxxParticleDrawState& effect) {
  const float lifetime = effect.lifetime;
  bool reset = false;
  if (effect.restarted) {
    Reset(effect.translation);
    reset = true;
  }
  m_sinceLastPoint += effect.timeStep;
  // With a lifetime of 2 a new point starts after more than 0.2. Extra time is dropped, so one
  // update adds at most one point; a reset starts one at once. While stopping, new points start
  // expired and the old ones fade out.
  if (m_sinceLastPoint > lifetime / 10.0f || reset) {
    m_sinceLastPoint = 0.0f;
    m_head = (m_head + 1) % c_maxPoints;
    m_remaining[m_head] = effect.stopping ? 0.0f : lifetime;
  }
  const float life = lifetime > gxxMinimumLifetime ? lifetime : gxxMinimumLifetime;
  // The head is put back on the effect every update, so its drift does not build up until it is
  // left behind.
  SetPoint(m_head, effect.translation);
  const mlVector3D wind = m_windVelocity + g_gmWeatherManager_windVelocity * effect.weatherVelocity;
  float opacity[c_maxPoints];
  gxxAgeTrailPoints(m_seed, wind, m_windTurbulence, effect.timeStep, life, m_remaining, m_points, opacity);
  for (int i = 0; i < c_maxPoints; ++i) m_colours[i].w = opacity[i];
}

void gxxAgeTrailPoints(std::uint32_t seed, const mlVector3D& wind, float turbulence, float dt, float life,
                       float* remaining, mlVector4D* points, float* opacity) {
  // One draw per slot, even for expired points, keeps each slot on its own number of the sequence.
  mlRandomGeneratorRange random(seed);
  for (int i = 0; i < gxxPPP_Spline::c_maxPoints; ++i) {
    remaining[i] -= dt;
    // With life 2 and 1.1 remaining the opacity is 0.55 - 0.05 = 0.5. Remaining time may go below
    // zero; the clamp holds the opacity at 0.
    opacity[i] = std::clamp(remaining[i] / life - kFadeOffset, 0.0f, 1.0f);
    const float share = turbulence * random.GetFloat(0.0f, 1.0f) * dt;
    points[i].x += share * wind.x;
    points[i].y += share * wind.y;
    points[i].z += share * wind.z;
  }
}
