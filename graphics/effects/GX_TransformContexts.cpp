/*
 * Fills the quadword blocks that the transform stage of a particle pipeline uploads. The base form
 * writes eleven quadwords: a matrix for each of two cameras, with the window offsets, window
 * scales and size curve between them. The two motion-compensated forms call it first and add
 * samples of the effect's path from quadword 11 on. They record that path in a ring of 60 entries
 * during UploadContext itself, so an upload changes their state.
 */
#include "graphics/effects/GX_TransformContexts.h"

#include "foundation/maths/ML_Matrix4x4.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/effects/GX_ParticleDrawState.h"

#include <algorithm>

namespace {

constexpr int kTransformQuadwords = 11;
// The window covers the viewport plus 64 pixels each side.
constexpr float kGuardBand = 128.0f;
constexpr float kNoWindowScale = 1073741824.0f;  // 2^30: a fade window of no width
constexpr float kTransformConstant = 0.001f;
// The spline form's curve: Catmull-Rom basis, a point extrapolated six samples ahead, ten points every six.
constexpr float kCatmullRom[4][4] = {
    {-0.5f, 1.5f, -1.5f, 0.5f}, {1.0f, -2.5f, 2.0f, -0.5f}, {-0.5f, 0.0f, 0.5f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}};
constexpr float kExtrapolation = 6.0f;
constexpr int kSplineStride = 6;
constexpr int kSplinePoints = 9;
// A Catmull-Rom segment needs four neighbouring points, so the nine from the history and the
// extrapolated one make 10 - 3 = 7 segments.
constexpr float kSplineSegments = 7.0f;

void WriteMatrix(void* destination, int qw, const mlMatrix4x4& m) {
  const mlVector4D* rows[4] = {&m.row0, &m.row1, &m.row2, &m.row3};
  for (int i = 0; i < 4; ++i) gxxSetBlockQuadword(destination, qw + i, rows[i]->x, rows[i]->y, rows[i]->z, rows[i]->w);
}

mlMatrix4x4 DeviceTransform(gxRenderTransformState state) {
  mlMatrix4x4 m = mlMatrix4x4Identity;
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) device->GetTransform(state, &m);
  return m;
}

}  // namespace

gxxParticleContext_Transform::gxxParticleContext_Transform()
    : m_sizeCurve(0.0f, 1.0f, 0.0f, 5.0f), m_constant(kTransformConstant), m_windowStart(0.0f), m_windowEnd(0.0f) {
  SetContextSizeInBytes(kTransformQuadwords * 16);
}

void gxxParticleContext_Transform::DoRegisterMemberVariables() {
  RegisterMemberVariable("Size Square Graph", m_sizeCurve);
}

void gxxParticleContext_Transform::UploadContext(void* destination) {
  const gxxParticleDrawState e = gxxGetParticleDrawState();
  const float s = e.stopFade;
  const float end = e.startFade;
  m_windowStart = s;
  m_windowEnd = end;
  mlMatrix4x4 v;
  mlMatrix4x4 v2;
  if (e.trail) {
    // A trail starts from world space and leaves the model's transform out; other effects use the
    // model matrices.
    v = DeviceTransform(gxRenderTransformState_WorldToCamera);
    mlMatrixMultiply(v2, DeviceTransform(gxRenderTransformState_Camera1ToCamera2), v);
  } else {
    v = g_modelToCamera;
    v2 = g_model2ToCamera2;
  }
  mlMatrix4x4 m;
  mlMatrixMultiply(m, g_ps2ProjectionMatrices.camera1ViewToScreen, v);
  WriteMatrix(destination, 0, m);
  gxDeviceViewport viewport{};
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) device->GetViewport(viewport);
  // These offsets pair with the scales in quadword 5 to map each window to -1..1. A fade window
  // from 2 to 6 gives offset -4 and scale 0.5, so 2 becomes -1 and 6 becomes 1. A viewport 640
  // wide gives 2 / 768, reaching 1 at 384 pixels from the centre.
  gxxSetBlockQuadword(destination, 4, -gxxScreenCentre, -gxxScreenCentre, -(s + end) / 2.0f, m_constant);
  float* q5 = gxxBlockFloats(destination, 5);
  q5[0] = 2.0f / (kGuardBand + static_cast<float>(viewport.width));
  q5[1] = 2.0f / (kGuardBand + static_cast<float>(viewport.height));
  q5[2] = end - s <= 0.0f ? kNoWindowScale : 2.0f / (end - s);
  const mlVector4D size = m_sizeCurve.UploadOrder();
  gxxSetBlockQuadword(destination, 6, size.x, size.y, size.z, size.w);
  mlMatrixMultiply(m, g_ps2ProjectionMatrices.camera2ViewToScreen, v2);
  WriteMatrix(destination, 7, m);
}

gxxParticleContext_MotionCompensatedTransform::gxxParticleContext_MotionCompensatedTransform()
    : m_head(0), m_count(0), m_sampleRate(gxPerformanceManager::GetTarget(gxPerformanceTarget_FrameRate)) {
  for (mlVector4D& entry : m_history) entry = mlVector4D(0.0f, 0.0f, 0.0f, 0.0f);
  // Eleven quadwords of the base form plus one for each of the 60 possible samples.
  SetContextSizeInBytes(71 * 16);
  SetProperty(gxxParticleProperty_MotionCompensated, true);
}

// The head moves downwards, from 0 to 59, so that entry k is found at head + k. Once 60 entries
// are held, the oldest is overwritten.
void gxxParticleContext_MotionCompensatedTransform::Push(const mlVector3D& position, float time) {
  m_head = m_head == 0 ? c_historySize - 1 : m_head - 1;
  m_history[m_head] = mlVector4D(position.x, position.y, position.z, time);
  m_count = std::min(m_count + 1, c_historySize);
}

void gxxParticleContext_MotionCompensatedTransform::UploadContext(void* destination) {
  const gxxParticleDrawState e = gxxGetParticleDrawState();
  const float t = e.time;
  const float rate = m_sampleRate;
  auto entry = [this](int k) -> mlVector4D& {
    return m_history[(m_head + std::min(k, std::max(m_count - 1, 0))) % c_historySize];
  };
  if (e.state != 2) {
    if (e.restarted) m_count = 0;
    // An oldest entry later than the present means the time has wrapped by 1. Moving every entry
    // back by 1 keeps their spacing: 0.9 becomes -0.1 when the time is now 0.02.
    if (m_count > 0 && entry(m_count - 1).w > t) {
      for (int k = 0; k < m_count; ++k) entry(k).w -= 1.0f;
    }
    // The newest entry follows the effect until more than one sample interval separates the time
    // from the entry before it. At rate 60, a gap of 0.01 gives 0.6 and overwrites; 0.02 gives 1.2
    // and pushes. Fast frames therefore don't use up the ring.
    if (m_count < 2 || (t - entry(1).w) * rate > 1.0f) {
      Push(e.translation, t);
    } else {
      entry(0) = mlVector4D(e.translation.x, e.translation.y, e.translation.z, t);
    }
  }
  gxxParticleContext_Transform::UploadContext(destination);
  if (m_count == 0) return;
  const float oldest = entry(m_count - 1).w;
  // A history of 0.11 at rate 60 gives 6 + 1 = 7 samples. The clamp keeps them within the block.
  int n = static_cast<int>((t - oldest) * rate) + 1;
  n = std::clamp(n, 1, c_historySize);
  const float step = rate != 0.0f ? 1.0f / rate : 0.0f;
  float a = t;
  int i = 0;
  int j = 0;
  // Writes the path's position at time a, interpolated between entry i and the older entry j. j is
  // kept between calls and moves only towards older entries, so a must not rise from one sample to
  // the next. Equal times give f = 0 instead of a division by zero.
  auto sample = [&](int qw) {
    while (j < m_count - 1 && a < entry(j).w) ++j;
    i = j == 0 ? 0 : j - 1;
    const mlVector4D& pi = entry(i);
    const mlVector4D& pj = entry(j);
    const float f = pi.w == pj.w ? 0.0f : (a - pj.w) / (pi.w - pj.w);
    gxxSetBlockQuadword(destination, qw, pj.x + f * (pi.x - pj.x), pj.y + f * (pi.y - pj.y), pj.z + f * (pi.z - pj.z),
                        a);
  };
  for (int k = 0; k < n; ++k) {
    sample(11 + k);
    a -= step;
  }
  int m = n - 1;
  // One more sample, extrapolated past the oldest entry when a lies before it, closes the tail; it
  // needs two different times to give a direction.
  if (n < c_historySize && entry(i).w != entry(j).w) {
    sample(11 + n);
    m = n;
  }
  // The rate and the last sample's index replace the times of the first two samples, so this must
  // follow the sampling, which writes all four floats.
  gxxBlockFloats(destination, 11)[3] = rate;
  gxxBlockFloats(destination, 12)[3] = static_cast<float>(m);
}

gxxParticleContext_SplineMotionCompensatedTransform::gxxParticleContext_SplineMotionCompensatedTransform() {
  m_sampleRate = gxPerformanceManager::GetTarget(gxPerformanceTarget_FrameRate);
  SetContextSizeInBytes(25 * 16);
}

void gxxParticleContext_SplineMotionCompensatedTransform::UploadContext(void* destination) {
  const gxxParticleDrawState e = gxxGetParticleDrawState();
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
  const mlVector4D b = m_count >= 2 ? GetEntry(1) : a;
  // Six times the newest step is added to the newest point; with a single entry b equals a, and
  // the point stays where it is.
  gxxSetBlockQuadword(destination, 15, a.x + kExtrapolation * (a.x - b.x), a.y + kExtrapolation * (a.y - b.y),
                      a.z + kExtrapolation * (a.z - b.z), m_sampleRate / kExtrapolation);
  for (int k = 0; k < kSplinePoints; ++k) {
    // Takes entries 0, 6, 12 up to 48; a short history repeats its oldest entry.
    const int index = m_count > 0 ? std::min(k * kSplineStride, m_count - 1) : 0;
    const mlVector4D p = m_count > 0 ? GetEntry(index) : zero;
    gxxSetBlockQuadword(destination, 16 + k, p.x, p.y, p.z, p.w);
  }
  gxxBlockFloats(destination, 16)[3] = kSplineSegments;
}
