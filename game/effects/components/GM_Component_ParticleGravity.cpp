/*
 * Emits sprite particles at a timed rate into a buffer that is borrowed at each begin and given
 * back at the end. The component holds the parameter values, while each instance holds its own
 * manager and launch velocity, so instances of one component run side by side. Begin borrows the
 * buffer and draws the launch; each update creates the particles owed and then advances the
 * manager; render draws it. All spreads come from the game's shared random generator, so the
 * number and order of draws here affect its other users.
 */
#include "game/effects/components/GM_Component_ParticleGravity.h"

#include "game/effects/components/GM_Component_ParticleGravityInstance.h"
#include "game/effects/particles/GM_ParticleManager_Gravity.h"

// The entries follow the order of the header's enum, because m_values is read by those numbers.
// The two macros fill the slots from Tail and from Phys, and the closing entry with no name has no
// slot.
const gmParameterDescriptionFormal gmComponent_ParticleGravity::s_description[] = {
    {ParameterTime_Component, ParameterType_Vector3D, "Position"},
    {ParameterTime_Component, ParameterType_Vector3D, "Initial Velocity"},
    {ParameterTime_Component, ParameterType_Vector3D, "Position Spread"},
    {ParameterTime_Component, ParameterType_Vector3D, "Spread"},
    {ParameterTime_Component, ParameterType_Int, "Color"},
    {ParameterTime_Component, ParameterType_Float, "Life Time"},
    {ParameterTime_Component, ParameterType_Float, "Buoyancy"},
    {ParameterTime_Component, ParameterType_Float, "Radius"},
    {ParameterTime_Component, ParameterType_Float, "Emission Rate"},
    {ParameterTime_ConstantOnly, ParameterType_Int, "Particle Buffer Size"},
    GM_SPRITE_RENDER_TAIL,
    GM_PARTICLE_PHYSICS_TAIL,
    {ParameterTime_Component, ParameterType_None, nullptr},
};

namespace {
const float c_gravityZero[4] = {0.0f, 0.0f, 0.0f, 0.0f};

gmComponent_ParticleGravityInstance& GravityOf(gmDataDrivenEffectComponentInstance* instance) {
  return *static_cast<gmComponent_ParticleGravityInstance*>(instance);
}
}  // namespace

gmComponent_ParticleGravity::gmComponent_ParticleGravity(gmDataDrivenEffectComponentType* type)
    : gmDataDrivenEffectComponentSingleStateBlock(type, m_values, s_description) {
  SetFloatConstant(EmissionRate, 30.0f);
  SetIntConstant(ParticleBufferSize, 2);
  SetVector3DConstant(PositionSpread, c_gravityZero);
}

gmComponent_ParticleGravity::~gmComponent_ParticleGravity() = default;

void gmComponent_ParticleGravity::InitialiseParameters() {
  gmSetSpriteRenderTail(*this, Tail);
  // Both loops rely on the order of gmParticlePhysicsSlot: three vectors first, then three floats.
  // With all six at 0 the emitter's offset is 0.
  for (int i = ParticlePhysics_InitialVelocity; i <= ParticlePhysics_Acceleration; ++i)
    SetVector3DConstant(Phys + i, c_gravityZero);
  for (int i = ParticlePhysics_MinVelocity; i <= ParticlePhysics_Time; ++i) SetFloatConstant(Phys + i, 0.0f);
  SetFloatConstant(EmissionRate, 30.0f);
  SetIntConstant(ParticleBufferSize, 2);
  SetVector3DConstant(PositionSpread, c_gravityZero);
}

gmDataDrivenEffectComponentInstance* gmComponent_ParticleGravity::CreateInstance() {
  auto* manager = new gmParticleManager_Gravity;
  manager->SetRenderStateBlock(GetStateBlock());
  // The instance owns the manager through its unique_ptr and deletes it.
  return new gmComponent_ParticleGravityInstance(manager);
}

void gmComponent_ParticleGravity::BeginComponent(gmDataDrivenEffectComponentInstance* instance) {
  gmComponent_ParticleGravityInstance& gravity = GravityOf(instance);
  gmParticleManager_Gravity& manager = *gravity.m_manager;
  manager.BeginTemporaryUse(m_values[ParticleBufferSize].i, m_values[LifeTime].f);
  // Draws the launch once per run; every particle of the run then starts from the same emitter
  // offset.
  PHYSICS_INSTANCE_BEGIN(&gravity, m_values + Phys);
  manager.SetBouyancy(m_values[Buoyancy].f);
  manager.SetSize(m_values[Radius].f);
}

void gmComponent_ParticleGravity::UpdateComponent(float frameTime, float localTime,
                                                  gmDataDrivenEffectComponentInstance* instance) {
  gmComponent_ParticleGravityInstance& gravity = GravityOf(instance);
  gmParticleManager_Gravity& manager = *gravity.m_manager;
  if (!FadingOut(instance, localTime, m_values[LifeTime].f)) {
    // Differences of whole counts carry fractions over between updates: at rate 30, from 0.05 s
    // over 0.1 s, trunc(4.5) - trunc(1.5) gives 3 particles. The free slots are counted before the
    // loop and cap it.
    const int n = gmParticleEmissionCount(m_values[EmissionRate].f, localTime, frameTime, manager.GetFreeSlotCount());
    for (int i = 0; i < n; ++i) {
      // Position is drawn before velocity, three draws each; swapping the two changes what every
      // particle gets from the same seed.
      const mlVector3D offset = gmParticleRandomSpread(gmSlotVector3D(m_values[PositionSpread]));
      const mlVector3D spread = gmParticleRandomSpread(gmSlotVector3D(m_values[Spread]));
      const mlVector3D position =
          gmSlotVector3D(m_values[Position]) + offset + PHYSICS_INSTANCE_POSITION(&gravity, m_values + Phys);
      manager.CreateParticle(0.0f, position, gmSlotVector3D(m_values[InitialVelocity]) + spread, m_values[Color].i);
    }
  }
  // Stands outside the fade test, so particles already launched are still updated when no new ones
  // are emitted.
  manager.Update(frameTime);
}

float gmComponent_ParticleGravity::KillComponent(float localTime, gmDataDrivenEffectComponentInstance*) {
  return GetKillTime(localTime, m_values[LifeTime].f);
}

void gmComponent_ParticleGravity::RenderComponent(float, gmDataDrivenEffectComponentInstance* instance,
                                                  gmEffectSceneNode*) {
  gmParticleManager_Gravity& manager = *GravityOf(instance).m_manager;
  manager.SetRenderRequested(true);
  manager.Render();
}

void gmComponent_ParticleGravity::EndComponent(gmDataDrivenEffectComponentInstance* instance) {
  // Matches the one borrow made in BeginComponent.
  GravityOf(instance).m_manager->EndTemporaryUse();
}
