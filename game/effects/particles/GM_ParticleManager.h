// A CPU particle component's particles: a ring of fixed records in storage borrowed from the effect system's
// pools (or owned), aged and moved on the main processor and drawn as point sprites through the device's
// primitive renderer. Subclasses change how a particle moves and how it is drawn.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/particles/GM_ParticleBase.h"
#include "game/effects/particles/GM_ParticleManagerBufferType.h"

struct gmEffectSystemParticleBuffer;
class gxRenderDevicePrimitive;

class gmParticleManager {
 public:
  gmParticleManager();
  // Deletes the own array; a borrowed buffer is not given back.
  virtual ~gmParticleManager();
  gmParticleManager(const gmParticleManager&) = delete;
  gmParticleManager& operator=(const gmParticleManager&) = delete;

  // Ages the live particles by dt / life, moves the living and retires the dead at the front.
  virtual void Update(float dt);
  // Draws the live particles as point sprites when drawing was requested; clears the request.
  virtual void Render();
  // One primitive per live particle, between the start and end of a primitive set.
  virtual void RenderLoop(gxRenderDevicePrimitive* primitive);
  // Moves one particle by one step: position += velocity x dt.
  virtual void CalculatePosition(gmParticleBase& particle, float dt);

  // Borrows a buffer of the type for one run (nested calls only count); without a free buffer, or for a type
  // outside 0-4, the manager stays out of use.
  void BeginTemporaryUse(gmParticleManagerBufferType type, float life);
  // Gives the buffer back when the last begun run ends.
  void EndTemporaryUse();
  // Allocates an own array of count particles; the manager stays in use for its whole life.
  void BeginPermanentUse(int count, float life);
  // Puts a particle in the tail slot; dropped when out of use or when the ring is full.
  void CreateParticle(float age, const mlVector3D& position, const mlVector3D& velocity, int colour);

  bool IsInUse() const { return m_inTemporaryUse || m_ownsPermanentStorage; }
  bool IsInTemporaryUse() const { return m_inTemporaryUse; }
  bool OwnsPermanentStorage() const { return m_ownsPermanentStorage; }
  // Set by the owning component just before it asks for drawing.
  void SetRenderRequested(bool requested) { m_renderRequested = requested; }
  bool IsRenderRequested() const { return m_renderRequested; }

  int GetHead() const { return m_head; }
  int GetTail() const { return m_tail; }
  int GetCapacity() const { return m_capacity; }
  int GetTemporaryUseCount() const { return m_temporaryUseCount; }
  bool IsEmpty() const { return m_head == m_tail; }
  // The live particles (0 when out of use).
  int GetParticleCount() const;
  // How many more particles CreateParticle takes now (0 when out of use): one slot always stays free.
  int GetFreeSlotCount() const;
  float GetLife() const { return m_life; }
  float GetInverseLife() const { return m_inverseLife; }
  gmEffectSystemParticleBuffer* GetDynamicBuffer() const { return m_dynamicBuffer; }
  gmParticleBase* GetParticles() const { return m_particles; }
  // The particle in a storage slot (0 to capacity - 1).
  gmParticleBase& GetParticle(int slot) const { return m_particles[slot]; }

  // The compiled render-state block drawing applies (the owning component's; not owned).
  void SetRenderStateBlock(void* block) { m_renderStateBlock = block; }
  void* GetRenderStateBlock() const { return m_renderStateBlock; }

 protected:
  // Calls f(particle) for every live particle from head to tail, wrapping past the last slot.
  template <class F>
  void ForEachLive(F&& f) {
    if (!IsInUse() || m_capacity == 0) return;
    for (unsigned int i = m_head; i != m_tail; i = i + 1 == m_capacity ? 0 : i + 1) f(m_particles[i]);
  }
  // Ages and retires like Update; moves the particles only when move is set.
  void AgeParticles(float dt, bool move);
  // Texture clamp 3 and the render-state block around a set of sprites (sprites true) or triangle strips;
  // restores the clamp mode when it changed it.
  void RenderSet(bool sprites);

  bool m_renderRequested;
  unsigned short m_head;
  unsigned short m_tail;
  unsigned short m_capacity;
  unsigned short m_temporaryUseCount;
  bool m_inTemporaryUse;
  bool m_ownsPermanentStorage;
  float m_life;
  float m_inverseLife;
  gmEffectSystemParticleBuffer* m_dynamicBuffer;
  gmParticleBase* m_particles;
  void* m_renderStateBlock;
};

// Fixed-point blend of two packed colours: w = trunc(128 t); each byte (a (128 - w) + b w) >> 7.
unsigned int gmParticleManager_PackedColorInterpolate(float t, unsigned int a, unsigned int b);
