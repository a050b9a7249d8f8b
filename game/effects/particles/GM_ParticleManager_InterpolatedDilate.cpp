/*
 * Draws growing, colour-keyed sprites whose stored position stays at the start, so the drawn place
 * is worked out from the age at draw time. RenderLoop projects the oldest and newest particles to
 * pick a walk direction, then hands RenderParticles each particle together with the one visited
 * before it.
 */
#include "game/effects/particles/GM_ParticleManager_InterpolatedDilate.h"

#include "foundation/maths/ML_RandomGeneratorRange.h"
#include "game/render/GM_RenderingInfo.h"
#include "graphics/device/GX_MicrocodePrimitive.h"

namespace {

// An exact all-zero projection is taken as the mark of a point behind the camera.
bool IsBehindCamera(const mlVector3D& screen) {
  return screen.x == 0.0f && screen.y == 0.0f && screen.z == 0.0f;
}

}  // namespace

gmParticleManager_InterpolatedDilate::gmParticleManager_InterpolatedDilate() : m_jitter(0.0f, 0.0f, 0.0f) {}

gmParticleManager_InterpolatedDilate::~gmParticleManager_InterpolatedDilate() = default;

void gmParticleManager_InterpolatedDilate::Update(float dt) {
  AgeParticles(dt, false);
}

mlVector3D gmParticleManager_InterpolatedDilate::CalculateCurrentPosition(gmParticleBase& particle) const {
  return particle.GetPosition() + particle.GetVelocity() * particle.age;
}

void gmParticleManager_InterpolatedDilate::RenderLoop(gxRenderDevicePrimitive* primitive) {
  if (!IsInUse() || m_capacity == 0 || IsEmpty()) return;
  // The newest particle sits one slot before the tail, wrapping round: with capacity 8 and tail 0
  // it is slot 7. The ring must not be empty here, or that slot would hold no live particle.
  const unsigned int newest = m_tail == 0 ? m_capacity - 1u : m_tail - 1u;
  mlVector3D head(0.0f, 0.0f, 0.0f);
  mlVector3D last(0.0f, 0.0f, 0.0f);
  // Without rendering info both points stay zero and count as behind the camera, which selects the
  // newest-first walk.
  if (gmRenderingInfo* info = gmRenderingInfo::GetInstance()) {
    head = info->WorldToScreenSpace(m_particles[m_head].GetPosition());
    last = info->WorldToScreenSpace(m_particles[newest].GetPosition());
  }
  const bool oldestFirst = !IsBehindCamera(head) && (IsBehindCamera(last) || head.z <= last.z);
  mlVector3D position;
  gxColor colour;
  float size = 0.0f;
  if (oldestFirst) {
    // The first particle has none before it, so it stands as its own previous and seeds its spread
    // from its own slot.
    gmParticleBase* previous = &m_particles[m_head];
    ForEachLive([&](gmParticleBase& particle) {
      RenderParticles(primitive, *previous, particle, position, colour, size);
      previous = &particle;
    });
    return;
  }
  gmParticleBase* previous = &m_particles[newest];
  for (unsigned int i = newest;; i = i == 0 ? m_capacity - 1u : i - 1u) {
    RenderParticles(primitive, *previous, m_particles[i], position, colour, size);
    previous = &m_particles[i];
    // Tested after drawing, so the head is drawn too and a ring of one particle is drawn once.
    if (i == m_head) break;
  }
}

void gmParticleManager_InterpolatedDilate::RenderParticles(gxRenderDevicePrimitive* primitive, gmParticleBase& previous,
                                                           gmParticleBase& particle, mlVector3D& position,
                                                           gxColor& colour, float& size) {
  // Seeded by the previous particle's storage slot, so a slot's spread is the same every frame.
  mlRandomGeneratorRange random(static_cast<std::uint32_t>(&previous - m_particles));
  const mlVector3D p = CalculateCurrentPosition(particle);
  const unsigned int packed = GetKeyColour(particle.age);
  const float spriteSize = m_startSize + particle.age * m_sizeGrowth;
  // Each call advances the generator, so changing the order z, y, x would change every spread.
  const float jz = random.GetFloat(-m_jitter.z, m_jitter.z);
  const float jy = random.GetFloat(-m_jitter.y, m_jitter.y);
  const float jx = random.GetFloat(-m_jitter.x, m_jitter.x);
  const mlVector3D drawn = p + (particle.GetVelocity() + mlVector3D(jx, jy, jz)) * particle.age;
  if (auto* sprites = dynamic_cast<gxMicrocodePrimitive*>(primitive)) {
    sprites->PrimitiveAddSpriteVertex(drawn.x, drawn.y, drawn.z, packed, spriteSize);
  }
  // The results are filled in even when no sprite could be added, and the place handed back is
  // without the random spread.
  position = p;
  colour = gxColorFromPacked(packed);
  size = spriteSize;
}
