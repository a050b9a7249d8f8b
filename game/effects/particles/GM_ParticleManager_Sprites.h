// Particles that accelerate, drawn as sprites whose opacity, size and colour its context gives for each
// particle's age.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/particles/GM_ParticleManager.h"

struct gmParticleManager_Sprites_ParticleData;
class gmParticleManager_SpritesContext;

class gmParticleManager_Sprites : public gmParticleManager {
 public:
  gmParticleManager_Sprites(gmParticleManager_Sprites_ParticleData* particleData,
                            gmParticleManager_SpritesContext* context);
  ~gmParticleManager_Sprites() override;

  // Per particle: the context's DoParticle(age), then a sprite of the particle data's size and colour with
  // alpha 255 x opacity.
  void RenderLoop(gxRenderDevicePrimitive* primitive) override;
  // position += velocity x dt, then velocity += acceleration x dt.
  void CalculatePosition(gmParticleBase& particle, float dt) override;

  void SetAcceleration(const mlVector3D& acceleration) { m_acceleration = acceleration; }
  const mlVector3D& GetAcceleration() const { return m_acceleration; }
  void SetParticleData(gmParticleManager_Sprites_ParticleData* particleData) { m_particleData = particleData; }
  gmParticleManager_Sprites_ParticleData* GetParticleData() const { return m_particleData; }
  void SetContext(gmParticleManager_SpritesContext* context) { m_context = context; }
  gmParticleManager_SpritesContext* GetContext() const { return m_context; }

 private:
  mlVector3D m_acceleration;
  gmParticleManager_Sprites_ParticleData* m_particleData;
  gmParticleManager_SpritesContext* m_context;
};
