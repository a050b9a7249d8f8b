// The motion-compensated transform stage: also keeps the path the effect travelled and uploads samples
// of it.
#pragma once
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/effects/GX_ParticleContext_Transform.h"

class gxxParticleContext_MotionCompensatedTransform : public gxxParticleContext_Transform {
 public:
  static constexpr int c_historySize = 60;

  gxxParticleContext_MotionCompensatedTransform();
  void UploadContext(void* destination) override;

  int GetHistoryCount() const { return m_count; }
  int GetHead() const { return m_head; }
  // Entry `k` from the newest (k < count).
  const mlVector4D& GetEntry(int k) const { return m_history[(m_head + k) % c_historySize]; }

 protected:
  // Pushes (position, time) as the newest entry.
  void Push(const mlVector3D& position, float time);

  mlVector4D m_history[c_historySize];
  int m_head;
  int m_count;
  float m_sampleRate;
};
