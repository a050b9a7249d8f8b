/*
 * Emits jittered sprites whose look is worked out at draw time. UpdateComponent creates particles
 * against an emission clock and advances the manager; when the manager draws, it calls the
 * instance's DoParticle, which resolves the per-particle slots for one age and copies them to
 * m_particleData for the manager to read. Those slots are shared scratch space, overwritten from
 * particle to particle. EndComponent does nothing, so the buffer borrowed in BeginComponent stays
 * until the instance is destroyed.
 */
#include "game/effects/components/GM_Component_ParticleSprites.h"

#include "game/effects/components/GM_Component_ParticleEmitterRandom.h"
#include "game/effects/components/GM_Component_ParticleSpritesInstance.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"

#include <cmath>

// The order must match the header's enum, which indexes the slots. DoParticle resolves the
// ParameterTime_Particle entries separately for each particle.
const gmParameterDescriptionFormal gmComponent_ParticleSprites::s_description[] = {
    {ParameterTime_Component, ParameterType_Vector3D, "Position"},
    {ParameterTime_Component, ParameterType_Vector3D, "Initial Velocity"},
    {ParameterTime_Component, ParameterType_Float, "Position Jitter"},
    {ParameterTime_Component, ParameterType_Float, "Velocity Jitter"},
    {ParameterTime_Component, ParameterType_Vector3D, "Acceleration"},
    {ParameterTime_Component, ParameterType_Float, "Emmision Rate"},
    {ParameterTime_Component, ParameterType_Float, "Life Time"},
    {ParameterTime_ConstantOnly, ParameterType_Texture, "Texture"},
    {ParameterTime_ConstantOnly, ParameterType_Int, "Pixel Blend Mode"},
    {ParameterTime_Particle, ParameterType_Float, "Particle Opacity"},
    {ParameterTime_Particle, ParameterType_Float, "Particle Size"},
    {ParameterTime_Particle, ParameterType_Int, "Particle Color"},
    {ParameterTime_Component, ParameterType_None, nullptr},
};

namespace {
// Its buffers hold 25 particles.
constexpr gmParticleManagerBufferType c_spritesBufferType = 1;

gmComponent_ParticleSpritesInstance& SpritesOf(gmDataDrivenEffectComponentInstance* instance) {
  return *static_cast<gmComponent_ParticleSpritesInstance*>(instance);
}
}  // namespace

// ---- The instance -------------------------------------------------------------------------------------------

gmComponent_ParticleSpritesInstance::gmComponent_ParticleSpritesInstance()
    : m_manager(std::make_unique<gmParticleManager_Sprites>(&m_particleData, this)) {}

// Loops because borrows are counted. The manager was given the address of m_particleData; being
// declared after it, the manager is destroyed first and never outlives that data.
gmComponent_ParticleSpritesInstance::~gmComponent_ParticleSpritesInstance() {
  while (m_manager->IsInTemporaryUse()) m_manager->EndTemporaryUse();
}

void gmComponent_ParticleSpritesInstance::UpdateComponentPointer(gmDataDrivenEffectComponent* component) {
  gmDataDrivenEffectComponentInstance::UpdateComponentPointer(component);
  auto* sprites = static_cast<gmComponent_ParticleSprites*>(component);
  // A null component clears the block, so the manager does not hold on to one owned by the
  // previous component.
  m_manager->SetRenderStateBlock(sprites != nullptr ? sprites->GetStateBlock() : nullptr);
}

void gmComponent_ParticleSpritesInstance::DoParticle(float age) {
  gmDataDrivenEffectComponent* component = m_component;
  // Without a component the particle data keeps its last values.
  if (component == nullptr) return;
  if (component->GetNeedsResolve())
    component->ResolveParameters_Internal(ParameterTime_Particle, age, m_actualParameterValues);
  // Copied even when nothing was resolved, since the slots then already hold the values to use.
  m_particleData.opacity = component->GetSlot(gmComponent_ParticleSprites::ParticleOpacity).f;
  m_particleData.size = component->GetSlot(gmComponent_ParticleSprites::ParticleSize).f;
  m_particleData.colour = static_cast<unsigned int>(component->GetSlot(gmComponent_ParticleSprites::ParticleColor).i);
}

// ---- The component ------------------------------------------------------------------------------------------

gmComponent_ParticleSprites::gmComponent_ParticleSprites(gmDataDrivenEffectComponentType* type)
    : gmDataDrivenEffectComponentSingleStateBlock(type, m_values, s_description) {}

gmComponent_ParticleSprites::~gmComponent_ParticleSprites() = default;

void gmComponent_ParticleSprites::InitialiseParameters() {
  static const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  SetPositionMapping(Position);
  SetVector3DConstant(InitialVelocity, zero);
  SetVector3DConstant(Acceleration, zero);
  SetFloatConstant(PositionJitter, 0.0f);
  SetFloatConstant(VelocityJitter, 0.0f);
  SetFloatConstant(EmmisionRate, 30.0f);
  SetFloatConstant(LifeTime, 1.0f);
  SetPointerConstant(Texture, nullptr);
  SetIntConstant(PixelBlendMode, 2);
  SetFloatConstant(ParticleOpacity, 1.0f);
  SetFloatConstant(ParticleSize, 1.0f);
  // All bits set, 0xFFFFFFFF: opaque white.
  SetIntConstant(ParticleColor, -1);
}

gmDataDrivenEffectComponentInstance* gmComponent_ParticleSprites::CreateInstance() {
  auto* instance = new gmComponent_ParticleSpritesInstance;
  instance->m_manager->SetRenderStateBlock(GetStateBlock());
  return instance;
}

void gmComponent_ParticleSprites::BeginComponent(gmDataDrivenEffectComponentInstance* instance) {
  gmComponent_ParticleSpritesInstance& sprites = SpritesOf(instance);
  gmParticleManager_Sprites& manager = *sprites.m_manager;
  // Particles left from the last run keep their buffer; an empty ring borrows one (once: a borrow already held
  // only counts, so the buffer still goes back in one step with the instance).
  if (manager.IsEmpty() && !manager.IsInTemporaryUse())
    manager.BeginTemporaryUse(c_spritesBufferType, m_values[LifeTime].f);
  // Read once a run, so a change to the slot during the run does not reach the manager until the
  // next begin.
  manager.SetAcceleration(gmSlotVector3D(m_values[Acceleration]));
  // A clock at zero makes the first update emit at once.
  sprites.m_emissionClock = 0.0f;
}

void gmComponent_ParticleSprites::UpdateComponent(float frameTime, float localTime,
                                                  gmDataDrivenEffectComponentInstance* instance) {
  gmComponent_ParticleSpritesInstance& sprites = SpritesOf(instance);
  gmParticleManager_Sprites& manager = *sprites.m_manager;
  const float rate = m_values[EmmisionRate].f;
  // A negative rate (or not a number) emits nothing; 0 emits one particle and stops the clock for the run.
  if (!FadingOut(instance, localTime, m_values[LifeTime].f) && rate >= 0.0f) {
    // With a rate of 0 the step is infinite. After one particle the clock is infinity, and so is
    // each later limit; infinity is not less than itself, so the loop stays shut.
    const float step = rate > 0.0f ? 1.0f / rate : INFINITY;
    // The limit counts from the clock, not from elapsed time. At 8 a second and a 0.25 second
    // frame, particles go out at 0 and 0.125 and the clock stops at 0.25. A step longer than the
    // frame still gives one particle per update, as the clock always starts below the limit when
    // time passes. The 0.01 test in the loop lets the first particle out even if the frame time is
    // 0.
    const float limit = sprites.m_emissionClock + frameTime;
    // At most what the ring takes: a rate whose step vanishes against the clock would never end the loop.
    for (int free = manager.GetFreeSlotCount();
         free > 0 && (sprites.m_emissionClock < 0.01f || sprites.m_emissionClock < limit); --free) {
      // Separate declarators run in order, which keeps the random sequence repeatable; as
      // constructor arguments the calls would have no fixed order. The first draw lands in z, the
      // last in x.
      const float u1 = gmParticleEmitterRandom(), u2 = gmParticleEmitterRandom(), u3 = gmParticleEmitterRandom();
      const mlVector3D velocity =
          gmSlotVector3D(m_values[InitialVelocity]) + mlVector3D(u3, u2, u1) * m_values[VelocityJitter].f;
      // Position jitter uses three fresh draws, so it is not tied to the velocity jitter.
      const float u4 = gmParticleEmitterRandom(), u5 = gmParticleEmitterRandom(), u6 = gmParticleEmitterRandom();
      const mlVector3D position =
          gmSlotVector3D(m_values[Position]) + mlVector3D(u6, u5, u4) * m_values[PositionJitter].f;
      manager.CreateParticle(0.0f, position, velocity, 0);
      // Moves the clock to the next particle's due time; whatever passes the limit carries over to
      // the next update.
      sprites.m_emissionClock += step;
    }
  }
  // Outside the emission test, so existing particles go on moving while the component fades out or
  // emits nothing.
  manager.Update(frameTime);
}

float gmComponent_ParticleSprites::KillComponent(float localTime, gmDataDrivenEffectComponentInstance*) {
  return GetKillTime(localTime, m_values[LifeTime].f);
}

void gmComponent_ParticleSprites::RenderComponent(float, gmDataDrivenEffectComponentInstance* instance,
                                                  gmEffectSceneNode*) {
  gmParticleManager_Sprites& manager = *SpritesOf(instance).m_manager;
  // Set before each Render call, as the request has to be in place when the manager draws.
  manager.SetRenderRequested(true);
  manager.Render();
}
