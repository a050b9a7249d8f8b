// The ribbon stage that follows its effect and leaves aging points behind that drift with the wind.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/effects/GX_ParticleContext_Ribbon.h"

#include <cstdint>

class gxxParticleContext_RibbonTrail : public gxxParticleContext_Ribbon {
 public:
  gxxParticleContext_RibbonTrail();
  void DoRegisterMemberVariables() override;
  // Advances the trail while its effect plays, then writes the ring newest first (or oldest last).
  void UploadContext(void* destination) override;

  // All ten points at `position`, parameters (1, 0, 0, 0), ages 0, head 0, a new seed.
  void Reset(const mlVector3D& position);
  int GetHead() const { return m_head; }
  float GetAge(int index) const { return m_ages[index]; }

 private:
  mlVector3D m_windVelocity;
  float m_windTurbulence;
  float m_ages[c_maxPoints];
  float m_segmentTimer;
  float m_widthMin;
  float m_widthMax;
  int m_head;
  std::uint32_t m_seed;
};
