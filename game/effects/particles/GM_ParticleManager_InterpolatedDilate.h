// Dilate particles that do not move between updates: each is drawn at its start plus its travel scaled by
// its age with a spread fixed per storage slot, the oldest or the newest first as the camera sees them.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/particles/GM_ParticleManager_Dilate.h"
#include "graphics/device/GX_Color.h"

class gmParticleManager_InterpolatedDilate : public gmParticleManager_Dilate {
 public:
  gmParticleManager_InterpolatedDilate();
  ~gmParticleManager_InterpolatedDilate() override;

  // Ages and retires as the base does, without moving anything.
  void Update(float dt) override;
  // Walks the ring oldest first when the head is nearer the camera than the newest (or the newest is behind
  // it), otherwise newest first.
  void RenderLoop(gxRenderDevicePrimitive* primitive) override;

  // position + velocity x age.
  mlVector3D CalculateCurrentPosition(gmParticleBase& particle) const;
  // Draws the particle as one sprite, its spread seeded by the previous particle's slot; gives back its
  // place, colour and size.
  void RenderParticles(gxRenderDevicePrimitive* primitive, gmParticleBase& previous, gmParticleBase& particle,
                       mlVector3D& position, gxColor& colour, float& size);

  // Per-axis half range of the random addition to each particle's travel.
  void SetJitter(const mlVector3D& jitter) { m_jitter = jitter; }
  const mlVector3D& GetJitter() const { return m_jitter; }

 private:
  mlVector3D m_jitter;
};
