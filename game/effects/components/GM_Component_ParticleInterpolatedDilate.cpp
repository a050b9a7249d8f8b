/*
 * Feeds a ring of particles that outlives single runs: begin borrows a buffer only when the ring
 * is empty and none is held, and the end of a run gives nothing back. Values are stored in the
 * slot layout of gmComponent_ParticleDilate, whose static setters load sizes, colours and key
 * times into this component's manager. Each update then adds at most one particle and advances the
 * manager, and render draws it. The instance owns the manager and returns the buffer when it is
 * destroyed.
 */
#include "game/effects/components/GM_Component_ParticleInterpolatedDilate.h"

#include "game/effects/components/GM_Component_ParticleInterpolatedDilateInstance.h"
#include "game/effects/particles/GM_ParticleManager_InterpolatedDilate.h"

// The order must match the slot numbers of gmComponent_ParticleDilate, not just this class's own
// enum: the values are read through Slot, and the dilate setters index the same array. An entry
// added or moved here alone would shift every later value.
const gmParameterDescriptionFormal gmComponent_ParticleInterpolatedDilate::s_description[] = {
    {ParameterTime_Component, ParameterType_Vector3D, "Position"},
    {ParameterTime_Component, ParameterType_Vector3D, "Initial Velocity"},
    {ParameterTime_Component, ParameterType_Vector3D, "Spread"},
    {ParameterTime_Component, ParameterType_Float, "Life Time"},
    {ParameterTime_Component, ParameterType_Float, "Max Alpha Time"},
    {ParameterTime_Component, ParameterType_Float, "Emission Rate"},
    {ParameterTime_Component, ParameterType_Float, "Start Size"},
    {ParameterTime_Component, ParameterType_Float, "End Size"},
    {ParameterTime_Component, ParameterType_Int, "Initial Color"},
    {ParameterTime_Component, ParameterType_Int, "Intermediate Color1"},
    {ParameterTime_Component, ParameterType_Int, "Intermediate Color2"},
    {ParameterTime_Component, ParameterType_Int, "Intermediate Color3"},
    {ParameterTime_Component, ParameterType_Int, "Final Color"},
    {ParameterTime_Component, ParameterType_Float, "Intermediate Color Time1"},
    {ParameterTime_Component, ParameterType_Float, "Intermediate Color Time2"},
    {ParameterTime_Component, ParameterType_Float, "Intermediate Color Time3"},
    {ParameterTime_Component, ParameterType_Float, "ParticlesPerMeter"},
    GM_SPRITE_RENDER_TAIL,
    GM_PARTICLE_PHYSICS_TAIL,
    {ParameterTime_Component, ParameterType_None, nullptr},
};

namespace {
// Its buffers are of the largest class (200 particles).
constexpr gmParticleManagerBufferType c_interpolatedBufferType = 4;

// The cast is unchecked, so the instance must be one made by this class's CreateInstance.
gmComponent_ParticleInterpolatedDilateInstance& InterpolatedOf(gmDataDrivenEffectComponentInstance* instance) {
  return *static_cast<gmComponent_ParticleInterpolatedDilateInstance*>(instance);
}
}  // namespace

gmComponent_ParticleInterpolatedDilate::gmComponent_ParticleInterpolatedDilate(gmDataDrivenEffectComponentType* type)
    : gmDataDrivenEffectComponentSingleStateBlock(type, m_values, s_description) {
  SetFloatConstant(Slot::EmissionRate, 30.0f);
}

gmComponent_ParticleInterpolatedDilate::~gmComponent_ParticleInterpolatedDilate() = default;

void gmComponent_ParticleInterpolatedDilate::InitialiseParameters() {
  static const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  gmSetSpriteRenderTail(*this, Slot::Tail);
  // The vectors must come before the floats in gmParticlePhysicsSlot for these two ranges to set
  // each slot by its own type.
  for (int i = ParticlePhysics_InitialVelocity; i <= ParticlePhysics_Acceleration; ++i)
    SetVector3DConstant(Slot::Phys + i, zero);
  for (int i = ParticlePhysics_MinVelocity; i <= ParticlePhysics_Time; ++i) SetFloatConstant(Slot::Phys + i, 0.0f);
  SetFloatConstant(Slot::EmissionRate, 30.0f);
}

gmDataDrivenEffectComponentInstance* gmComponent_ParticleInterpolatedDilate::CreateInstance() {
  auto* manager = new gmParticleManager_InterpolatedDilate;
  // The state block is handed over once, when the instance is made, and not again at begin or
  // render.
  manager->SetRenderStateBlock(GetStateBlock());
  return new gmComponent_ParticleInterpolatedDilateInstance(manager);
}

void gmComponent_ParticleInterpolatedDilate::BeginComponent(gmDataDrivenEffectComponentInstance* instance) {
  gmComponent_ParticleInterpolatedDilateInstance& dilate = InterpolatedOf(instance);
  gmParticleManager_InterpolatedDilate& manager = *dilate.m_manager;
  // Particles left from the last run keep their buffer; an empty ring borrows one (once: a borrow already held
  // only counts, so the buffer still goes back in one step with the instance).
  if (manager.IsEmpty() && !manager.IsInTemporaryUse())
    manager.BeginTemporaryUse(c_interpolatedBufferType, m_values[Slot::LifeTime].f);
  // Sizes, colour keys, key times and jitter belong to the manager and are not passed with each
  // particle, so they are set at every begin, even when the ring still holds particles of the last
  // run.
  gmComponent_ParticleDilate::SetSizes(manager, m_values);
  gmComponent_ParticleDilate::SetColourKeys(manager, m_values);
  gmComponent_ParticleDilate::SetKeyTimes(manager, m_values);
  PHYSICS_INSTANCE_BEGIN(&dilate, m_values + Slot::Phys);
  // Hands "Spread" to the manager as it stands; the update also uses it as the range of a random
  // draw for each new particle.
  manager.SetJitter(gmSlotVector3D(m_values[Slot::Spread]));
}

void gmComponent_ParticleInterpolatedDilate::UpdateComponent(float frameTime, float localTime,
                                                             gmDataDrivenEffectComponentInstance* instance) {
  gmComponent_ParticleInterpolatedDilateInstance& dilate = InterpolatedOf(instance);
  gmParticleManager_InterpolatedDilate& manager = *dilate.m_manager;
  // With a full ring this update's particle is skipped, not queued, and no random number is drawn
  // for it.
  if (!FadingOut(instance, localTime, m_values[Slot::LifeTime].f) && manager.GetFreeSlotCount() > 0) {
    // The spread is added per component: an initial velocity of (0, 2, 0) with a spread of (0.5,
    // 0, 0.5) keeps y at 2 and draws x and z between -0.5 and 0.5.
    const mlVector3D travel = gmSlotVector3D(m_values[Slot::InitialVelocity]) +
                              gmParticleRandomSpread(gmSlotVector3D(m_values[Slot::Spread]));
    const mlVector3D position =
        gmSlotVector3D(m_values[Slot::Position]) + PHYSICS_INSTANCE_POSITION(&dilate, m_values + Slot::Phys);
    // The colour argument is 0 because the colours come from the keys set at begin.
    manager.CreateParticle(0.0f, position, travel, 0);
  }
  // Runs whether or not a particle was added, so those in the ring keep ageing through the fade.
  manager.Update(frameTime);
}

float gmComponent_ParticleInterpolatedDilate::KillComponent(float localTime, gmDataDrivenEffectComponentInstance*) {
  // Uses the same "Life Time" as the fade test in UpdateComponent, so the two must change
  // together.
  return GetKillTime(localTime, m_values[Slot::LifeTime].f);
}

void gmComponent_ParticleInterpolatedDilate::RenderComponent(float, gmDataDrivenEffectComponentInstance* instance,
                                                             gmEffectSceneNode*) {
  gmParticleManager_InterpolatedDilate& manager = *InterpolatedOf(instance).m_manager;
  manager.SetRenderRequested(true);
  manager.Render();
}
