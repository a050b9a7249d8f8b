// Particles that fall (or rise) under gravity scaled by a buoyancy, drawn as sprites whose sizes vary with
// their place in the ring.
#pragma once
#include "game/effects/particles/GM_ParticleManager.h"

class gmParticleManager_Gravity : public gmParticleManager {
 public:
  gmParticleManager_Gravity();
  ~gmParticleManager_Gravity() override;

  // Sprites of size x (0.5 + r / 128), r the low 7 bits of a generator restarted at 0 each frame.
  void RenderLoop(gxRenderDevicePrimitive* primitive) override;
  // position += velocity x dt, then velocity z -= 9.8 x buoyancy x dt.
  void CalculatePosition(gmParticleBase& particle, float dt) override;

  void SetBouyancy(float buoyancy) { m_buoyancy = buoyancy; }
  float GetBouyancy() const { return m_buoyancy; }
  // The sprite size before the random factor.
  void SetSize(float size) { m_size = size; }
  float GetSize() const { return m_size; }

 private:
  float m_buoyancy;
  float m_size;
  unsigned int m_drawSeed;
};
