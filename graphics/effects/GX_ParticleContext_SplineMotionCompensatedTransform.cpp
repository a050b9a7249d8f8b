/*
 * Records where the effect has been and uploads that path as spline control points. Each upload
 * adds the current translation to the inherited history, has the plain transform write quadwords 0
 * to 10, then appends the curve basis, one extrapolated point and nine history points to fill the
 * 25 quadwords.
 */
#include "graphics/effects/GX_ParticleContext_SplineMotionCompensatedTransform.h"

#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/effects/GX_ParticleDrawState.h"

#include <algorithm>

namespace {

// The spline form's curve: Catmull-Rom basis, a point extrapolated six samples ahead, ten points every six.
constexpr float kCatmullRom[4][4] = {
    {-0.5f, 1.5f, -1.5f, 0.5f}, {1.0f, -2.5f, 2.0f, -0.5f}, {-0.5f, 0.0f, 0.5f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}};
constexpr float kExtrapolation = 6.0f;
constexpr int kSplineStride = 6;
constexpr int kSplinePoints = 9;
constexpr float kSplineSegments = 7.0f;

}  // namespace

gxxParticleContext_SplineMotionCompensatedTransform::gxxParticleContext_SplineMotionCompensatedTransform() {
  m_sampleRate = gxPerformanceManager::GetTarget(gxPerformanceTarget_FrameRate);
  SetContextSizeInBytes(25 * 16);
}

void gxxParticleContext_SplineMotionCompensatedTransform::UploadContext(void* destination) {
  const gxxParticleDrawState e = gxxGetParticleDrawState();
  // Dropping the history on a restart keeps the spline from joining the last run's path to the new
  // place.
  if (e.restarted) m_count = 0;
  if (e.state != 2) {
    // The entry keeps the time its slot held: this form samples by position only.
    const int head = m_head == 0 ? c_historySize - 1 : m_head - 1;
    Push(e.translation, m_history[head].w);
  }
  gxxParticleContext_Transform::UploadContext(destination);
  for (int r = 0; r < 4; ++r)
    gxxSetBlockQuadword(destination, 11 + r, kCatmullRom[r][0], kCatmullRom[r][1], kCatmullRom[r][2],
                        kCatmullRom[r][3]);
  const mlVector4D zero(0.0f, 0.0f, 0.0f, 0.0f);
  const mlVector4D a = m_count > 0 ? GetEntry(0) : zero;
  // With a single entry the difference below is zero, so the extrapolated point is that entry.
  const mlVector4D b = m_count >= 2 ? GetEntry(1) : a;
  gxxSetBlockQuadword(destination, 15, a.x + kExtrapolation * (a.x - b.x), a.y + kExtrapolation * (a.y - b.y),
                      a.z + kExtrapolation * (a.z - b.z), m_sampleRate / kExtrapolation);
  for (int k = 0; k < kSplinePoints; ++k) {
    // Past the end the last entry repeats: 20 entries give indices 0, 6, 12, 18 and then 19 five
    // times.
    const int index = m_count > 0 ? std::min(k * kSplineStride, m_count - 1) : 0;
    const mlVector4D p = m_count > 0 ? GetEntry(index) : zero;
    gxxSetBlockQuadword(destination, 16 + k, p.x, p.y, p.z, p.w);
  }
  // Replaces the w of the first point; ten points make 10 - 3 = 7 Catmull-Rom segments.
  gxxBlockFloats(destination, 16)[3] = kSplineSegments;
}
