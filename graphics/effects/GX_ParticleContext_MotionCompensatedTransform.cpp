/*
 * Records where the effect has been in a ring of timed positions, then resamples that path at even
 * time steps for upload. The ring's newest entry is at the head, and older ones follow at rising
 * indices. Each upload first updates the history, then lets the transform base write its part, and
 * last adds the samples from quadword 11 on.
 */
#include "graphics/effects/GX_ParticleContext_MotionCompensatedTransform.h"

#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/effects/GX_ParticleDrawState.h"

#include <algorithm>

gxxParticleContext_MotionCompensatedTransform::gxxParticleContext_MotionCompensatedTransform()
    : m_head(0), m_count(0), m_sampleRate(gxPerformanceManager::GetTarget(gxPerformanceTarget_FrameRate)) {
  for (mlVector4D& entry : m_history) entry = mlVector4D(0.0f, 0.0f, 0.0f, 0.0f);
  // The samples start at quadword 11 and there can be 60 of them, which ends the block at 71.
  SetContextSizeInBytes(71 * 16);
  SetProperty(gxxParticleProperty_MotionCompensated, true);
}

void gxxParticleContext_MotionCompensatedTransform::Push(const mlVector3D& position, float time) {
  // The head steps backwards, so adding k to it reaches the k-th newest entry; once the ring is
  // full, the oldest is overwritten.
  m_head = m_head == 0 ? c_historySize - 1 : m_head - 1;
  m_history[m_head] = mlVector4D(position.x, position.y, position.z, time);
  m_count = std::min(m_count + 1, c_historySize);
}

void gxxParticleContext_MotionCompensatedTransform::UploadContext(void* destination) {
  const gxxParticleDrawState e = gxxGetParticleDrawState();
  const float t = e.time;
  const float rate = m_sampleRate;
  // An index past the oldest entry is held at the oldest, so short histories need no special case.
  auto entry = [this](int k) -> mlVector4D& {
    return m_history[(m_head + std::min(k, std::max(m_count - 1, 0))) % c_historySize];
  };
  // In state 2 the history is left as it is, and only the resampling below runs.
  if (e.state != 2) {
    if (e.restarted) m_count = 0;
    // An oldest time later than now means the clock has gone back. Shifting all entries by 1 keeps
    // them in the past: 0.9 becomes -0.1, behind a new time of 0.05.
    if (m_count > 0 && entry(m_count - 1).w > t) {
      for (int k = 0; k < m_count; ++k) entry(k).w -= 1.0f;
    }
    // The newest entry follows the effect and is fixed only once the one before it is over a
    // sample period old. At rate 60, a gap of 0.01 gives 0.6 and overwrites; 0.02 gives 1.2 and
    // pushes.
    if (m_count < 2 || (t - entry(1).w) * rate > 1.0f) {
      Push(e.translation, t);
    } else {
      entry(0) = mlVector4D(e.translation.x, e.translation.y, e.translation.z, t);
    }
  }
  gxxParticleContext_Transform::UploadContext(destination);
  if (m_count == 0) return;
  const float oldest = entry(m_count - 1).w;
  // A span of 0.055 at rate 60 gives 3.3, truncated to 3, plus one for the sample at the present:
  // 4 samples.
  int n = static_cast<int>((t - oldest) * rate) + 1;
  n = std::clamp(n, 1, c_historySize);
  const float step = rate != 0.0f ? 1.0f / rate : 0.0f;
  float a = t;
  int i = 0;
  int j = 0;
  // Sample times only fall, so j never has to move back and one pass over the history serves all
  // samples. Equal times give f = 0, which avoids a division by zero.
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
  // The extra sample lies one step beyond the others and may pass the oldest entry, in which case
  // f is negative and the last segment is extended in a straight line. It needs a segment with two
  // different times. m is the index of the last sample written.
  int m = n - 1;
  if (n < c_historySize && entry(i).w != entry(j).w) {
    sample(11 + n);
    m = n;
  }
  // The sampler stores a time in word 3, so these two values must go in after it.
  gxxBlockFloats(destination, 11)[3] = rate;
  gxxBlockFloats(destination, 12)[3] = static_cast<float>(m);
}
