// The transform stage of a particle pipeline: the matrices from particle space to the screen, the guard-band
// window, the window of the effect's fades and the size curve; the motion-compensated forms also keep the
// path the effect travelled and upload samples of it.
#pragma once
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/effects/GX_ParticleContext.h"
#include "graphics/effects/GX_ParticleGraphControl.h"

class gxxParticleContext_Transform : public gxxParticleContext {
 public:
  gxxParticleContext_Transform();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;

 protected:
  gxxParticle_SimpleSquaredGraphControl m_sizeCurve;
  float m_constant;
  float m_windowStart;
  float m_windowEnd;
};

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

class gxxParticleContext_SplineMotionCompensatedTransform : public gxxParticleContext_MotionCompensatedTransform {
 public:
  gxxParticleContext_SplineMotionCompensatedTransform();
  void UploadContext(void* destination) override;
};
