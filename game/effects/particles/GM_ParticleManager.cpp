/*
 * Particles live in a ring that fills at the tail and empties at the head, so creation order is
 * also storage order. A Begin call has to supply storage first; until then creating, ageing and
 * drawing do nothing. CreateParticle writes at the tail, Update ages the records and moves the
 * head past expired ones, and Render walks the span between the two when a request is set. Equal
 * head and tail mean an empty ring.
 */
#include "game/effects/particles/GM_ParticleManager.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/effects/GM_EffectSystem.h"
#include "graphics/device/GX_MicrocodePrimitive.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/device/GX_Shader_DualTransformSprite.h"

namespace {

// Texture clamp mode drawing needs: clamp in both directions.
constexpr int c_clampBoth = 3;
// The sprite shader's settings for particle sprites: a sprite spans its size on either side of its point.
// The shader negates its first corner offset, so both are given as (1, 1) for the corners (-1, -1) and (1, 1).
const mlVector3D c_spriteOffsets[2] = {mlVector3D(1.0f, 1.0f, 0.0f), mlVector3D(1.0f, 1.0f, 0.0f)};
constexpr float c_spriteRadius = 1.0f;
constexpr float c_spriteRadiusMax = 128.0f;

}  // namespace

gmParticleManager::gmParticleManager()
    : m_renderRequested(false),
      m_head(0),
      m_tail(0),
      m_capacity(0),
      m_temporaryUseCount(0),
      m_inTemporaryUse(false),
      m_ownsPermanentStorage(false),
      m_life(0.0f),
      m_inverseLife(1.0f),
      m_dynamicBuffer(nullptr),
      m_particles(nullptr),
      m_renderStateBlock(nullptr) {}

gmParticleManager::~gmParticleManager() {
  if (m_ownsPermanentStorage) delete[] m_particles;
}

// A nested call keeps the first call's buffer and life and only raises the count, so it needs its
// own EndTemporaryUse. The life must be non-zero, since 1 is divided by it, and in the same time
// unit as Update's dt.
void gmParticleManager::BeginTemporaryUse(gmParticleManagerBufferType type, float life) {
  if (m_inTemporaryUse) {
    ++m_temporaryUseCount;
    return;
  }
  m_life = life;
  m_inverseLife = 1.0f / life;
  const int count = gmParticleManagerBufferTypeToCount(type);
  if (count == 0) {
    // No pool holds such buffers: refused as if every buffer were lent.
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("Particle manager: no particle buffer of type %d (types are 0 to 4)\n", type));
    return;
  }
  gmEffectSystem* system = gmEffectSystem::GetInstance();
  gmEffectSystemParticleBuffer* buffer = system != nullptr ? system->AllocateDynamicParticleBuffer(type) : nullptr;
  // The use flag and the count are still untouched here, so the matching EndTemporaryUse returns
  // early.
  if (buffer == nullptr) return;
  m_dynamicBuffer = buffer;
  m_particles = buffer->particles;
  m_capacity = static_cast<unsigned short>(count);
  m_head = 0;
  m_tail = 0;
  m_inTemporaryUse = true;
  ++m_temporaryUseCount;
}

void gmParticleManager::EndTemporaryUse() {
  if (!m_inTemporaryUse) return;
  // After two Begins, the first End leaves the count at 1 and the particles keep their buffer.
  if (--m_temporaryUseCount != 0) return;
  gmEffectSystem* system = gmEffectSystem::GetInstance();
  if (system != nullptr) system->FreeDynamicParticleBuffer(m_dynamicBuffer);
  m_dynamicBuffer = nullptr;
  m_inTemporaryUse = false;
}

void gmParticleManager::BeginPermanentUse(int count, float life) {
  m_life = life;
  m_inverseLife = 1.0f / life;
  if (m_ownsPermanentStorage) delete[] m_particles;
  // The ring's indices are 16-bit.
  if (count < 0) count = 0;
  if (count > 0xFFFF) count = 0xFFFF;
  m_particles = new gmParticleBase[count];
  m_capacity = static_cast<unsigned short>(count);
  m_head = 0;
  m_tail = 0;
  m_ownsPermanentStorage = true;
}

void gmParticleManager::CreateParticle(float age, const mlVector3D& position, const mlVector3D& velocity, int colour) {
  if (!IsInUse() || m_capacity == 0) return;
  // With capacity 10, a tail of 9 wraps to 0; if the head is 0 too, the ring already holds 9
  // particles and the new one is dropped, because advancing the tail would make the ring look
  // empty.
  const unsigned int next = m_tail + 1u == m_capacity ? 0u : m_tail + 1u;
  if (next == m_head) return;
  gmParticleBase& particle = m_particles[m_tail];
  particle.SetPosition(position);
  particle.age = age;
  particle.SetVelocity(velocity);
  particle.colour = static_cast<unsigned int>(colour);
  m_tail = static_cast<unsigned short>(next);
}

int gmParticleManager::GetParticleCount() const {
  if (!IsInUse()) return 0;
  // Once the tail has wrapped, capacity 10, head 8 and tail 2 give 2 + 10 - 8 = 4 particles.
  return m_tail >= m_head ? m_tail - m_head : m_tail + m_capacity - m_head;
}

int gmParticleManager::GetFreeSlotCount() const {
  if (!IsInUse() || m_capacity == 0) return 0;
  return m_capacity - 1 - GetParticleCount();
}

void gmParticleManager::Update(float dt) {
  AgeParticles(dt, true);
}

void gmParticleManager::AgeParticles(float dt, bool move) {
  if (!IsInUse() || m_capacity == 0) return;
  const float step = m_inverseLife * dt;
  // A wrapped ring is walked with indices that run past the capacity: capacity 10, head 8 and tail
  // 2 take i from 8 to 11, visiting slots 8, 9, 0 and 1. Start and end are fixed before the loop
  // body runs, so moving the head inside it skips no particle.
  const unsigned int end = m_tail < m_head ? m_tail + m_capacity : m_tail;
  for (unsigned int i = m_head; i < end; ++i) {
    const unsigned int slot = i < m_capacity ? i : i - m_capacity;
    gmParticleBase& particle = m_particles[slot];
    particle.age += step;
    if (particle.age < 1.0f) {
      if (move) CalculatePosition(particle, dt);
    } else if (slot == m_head) {
      // The next slot is then compared with the new head, so a run of expired particles at the
      // front is retired in one pass.
      m_head = static_cast<unsigned short>(i + 1 < m_capacity ? i + 1 : i + 1 - m_capacity);
    } else {
      // Dead behind a younger live particle: held at the end of its life until it reaches the front.
      particle.age = 1.0f;
      if (move) CalculatePosition(particle, dt);
    }
  }
}

void gmParticleManager::CalculatePosition(gmParticleBase& particle, float dt) {
  particle.x += particle.vx * dt;
  particle.y += particle.vy * dt;
  particle.z += particle.vz * dt;
}

void gmParticleManager::Render() {
  if (!m_renderRequested) return;
  if (IsInUse()) RenderSet(true);
  // Cleared even when out of use, so an old request cannot cause drawing after a later Begin.
  m_renderRequested = false;
}

void gmParticleManager::RenderSet(bool sprites) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  const int clamp = device->GetRenderState(gxRenderState_TextureClamp);
  const bool restore = clamp != c_clampBoth;
  if (restore) device->SetRenderState(gxRenderState_TextureClamp, c_clampBoth);
  if (m_renderStateBlock != nullptr) device->SetStateBlock(m_renderStateBlock);
  gxRenderDevicePrimitive* primitive = device->GetPrimitiveRenderer();
  if (sprites) {
    // Sprites go through the device's microcode batcher; a device without one draws none.
    auto* batcher = dynamic_cast<gxMicrocodePrimitive*>(primitive);
    if (batcher != nullptr) {
      gxShader_DualTransformSprite::SetSpriteOffsets(c_spriteOffsets);
      gxShader_DualTransformSprite::SetSpriteRadius(c_spriteRadius);
      gxShader_DualTransformSprite::SetSpriteRadiusMax(c_spriteRadiusMax);
      batcher->PrimitiveStartSpriteSet();
      RenderLoop(batcher);
      batcher->PrimitiveEndSpriteSet();
    }
  } else if (primitive != nullptr) {
    primitive->PrimitiveStartTriStripSet();
    RenderLoop(primitive);
    primitive->PrimitiveEndTriStripSet();
  }
  if (restore) device->SetRenderState(gxRenderState_TextureClamp, clamp);
}

// Adds sprite vertices only, so a subclass that draws triangle strips needs its own loop.
void gmParticleManager::RenderLoop(gxRenderDevicePrimitive* primitive) {
  auto* sprites = dynamic_cast<gxMicrocodePrimitive*>(primitive);
  if (sprites == nullptr) return;
  ForEachLive([sprites](gmParticleBase& particle) {
    sprites->PrimitiveAddSpriteVertex(particle.x, particle.y, particle.z, particle.colour, 1.0f);
  });
}

unsigned int gmParticleManager_PackedColorInterpolate(float t, unsigned int a, unsigned int b) {
  // Weights outside 0..128 (t outside 0..1, or NaN) would carry one byte into the next: held at the ends.
  const float scaled = 128.0f * t;
  // At t = 0.5 the weight is 64, so bytes 0 and 255 blend to (255 × 64) >> 7 = 127. The two
  // weights sum to 128, which keeps each byte within 255.
  const unsigned int w = !(scaled > 0.0f) ? 0u : scaled >= 128.0f ? 128u : static_cast<unsigned int>(scaled);
  unsigned int result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const unsigned int byte = (((a >> shift) & 0xFFu) * (128u - w) + ((b >> shift) & 0xFFu) * w) >> 7;
    result |= byte << shift;
  }
  return result;
}
