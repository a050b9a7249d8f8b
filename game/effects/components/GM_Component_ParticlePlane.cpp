/*
 * Emits particles at a steady rate into a manager that each instance owns. BeginComponent borrows
 * a buffer and derives the size and fade settings from the slots, UpdateComponent turns the rate
 * into whole particles and advances them, and EndComponent gives the buffer back. The parameter
 * slots belong to the component, while the manager and the emission carry belong to the instance.
 */
#include "game/effects/components/GM_Component_ParticlePlane.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/effects/components/GM_Component_ParticlePhysics.h"
#include "game/effects/components/GM_Component_ParticlePlaneInstance.h"
#include "game/effects/particles/GM_ParticleManager_Plane.h"

// Entries pair with the header's enum by position. The tail macro has to supply exactly
// c_spriteRenderTailCount entries, or EmissionRate would name the wrong slot.
const gmParameterDescriptionFormal gmComponent_ParticlePlane::s_description[] = {
    {ParameterTime_Component, ParameterType_Vector3D, "Position"},
    {ParameterTime_Component, ParameterType_Vector3D, "Plane Normal"},
    {ParameterTime_Component, ParameterType_Vector3D, "Initial Velocity"},
    {ParameterTime_Component, ParameterType_Vector3D, "Spread"},
    {ParameterTime_Component, ParameterType_Float, "Life Time"},
    {ParameterTime_Component, ParameterType_Float, "Max Alpha Time"},
    {ParameterTime_Component, ParameterType_Float, "Start Size"},
    {ParameterTime_Component, ParameterType_Float, "End Size"},
    {ParameterTime_Component, ParameterType_Int, "Start Color"},
    {ParameterTime_Component, ParameterType_Int, "End Color"},
    GM_SPRITE_RENDER_TAIL,
    {ParameterTime_Component, ParameterType_Float, "Emission Rate"},
    {ParameterTime_Component, ParameterType_None, nullptr},
};

namespace {
// Its buffers hold 50 particles.
constexpr gmParticleManagerBufferType c_planeBufferType = 2;

// The cast is unchecked, so pass only instances made by this component's CreateInstance.
gmComponent_ParticlePlaneInstance& PlaneOf(gmDataDrivenEffectComponentInstance* instance) {
  return *static_cast<gmComponent_ParticlePlaneInstance*>(instance);
}
}  // namespace

gmComponent_ParticlePlane::gmComponent_ParticlePlane(gmDataDrivenEffectComponentType* type)
    : gmDataDrivenEffectComponentSingleStateBlock(type, m_values, s_description) {}

gmComponent_ParticlePlane::~gmComponent_ParticlePlane() = default;

void gmComponent_ParticlePlane::InitialiseParameters() {
  gmSetSpriteRenderTail(*this, Tail);
}

gmDataDrivenEffectComponentInstance* gmComponent_ParticlePlane::CreateInstance() {
  auto* manager = new gmParticleManager_Plane;
  manager->SetRenderStateBlock(GetStateBlock());
  // The instance takes ownership of the manager through its unique_ptr.
  return new gmComponent_ParticlePlaneInstance(manager);
}

void gmComponent_ParticlePlane::BeginComponent(gmDataDrivenEffectComponentInstance* instance) {
  gmComponent_ParticlePlaneInstance& plane = PlaneOf(instance);
  gmParticleManager_Plane& manager = *plane.m_manager;
  // Drops any fraction left over, so a new run does not emit its first particle early.
  plane.m_emissionCarry = 0.0f;
  // Hands over the life time before GetInverseLife is read below.
  manager.BeginTemporaryUse(c_planeBufferType, m_values[LifeTime].f);
  manager.SetStartSize(m_values[StartSize].f);
  manager.SetSizeGrowth(m_values[EndSize].f - m_values[StartSize].f);
  // Expresses the peak as a fraction of the life: 0.5 seconds into a life of 2 gives 0.25. With a
  // peak alpha of 1 the rise rate is then 1 / 0.25 = 4 and the fall rate 1 / 0.75, about 1.33.
  const float peakTime = m_values[MaxAlphaTime].f * manager.GetInverseLife();
  const float peakAlpha =
      static_cast<float>((static_cast<unsigned int>(m_values[StartColor].i) >> 24) & 0xFFu) / 255.0f;
  manager.SetPeakTime(peakTime);
  manager.SetPeakAlpha(peakAlpha);
  manager.SetRiseRate(peakAlpha / peakTime);
  manager.SetFallRate(peakAlpha / (1.0f - peakTime));
  manager.SetStartColour(static_cast<unsigned int>(m_values[StartColor].i));
  manager.SetEndColour(static_cast<unsigned int>(m_values[EndColor].i));
}

void gmComponent_ParticlePlane::UpdateComponent(float frameTime, float localTime,
                                                gmDataDrivenEffectComponentInstance* instance) {
  gmComponent_ParticlePlaneInstance& plane = PlaneOf(instance);
  gmParticleManager_Plane& manager = *plane.m_manager;
  if (!FadingOut(instance, localTime, m_values[LifeTime].f)) {
    const float rate = m_values[EmissionRate].f;
    // Written as a negated range test so that a rate that is not a number fails it too.
    if (!(rate >= c_minimumRate && rate <= c_maximumRate)) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "Effect \"%s\": component \"%s\" (Particle Plane): \"Emission Rate\" %g outside %g to %g\n", GetContextName(),
          m_name.c_str(), static_cast<double>(rate), static_cast<double>(c_minimumRate),
          static_cast<double>(c_maximumRate)));
      qorFatalErrorMinimal();
    }
    // Rates from -0.01 up to 0 count as 0, so they never eat into the carry.
    plane.m_emissionCarry += frameTime * (rate > 0.0f ? rate : 0.0f);
    // The whole particles owed; those the ring cannot take are not owed later.
    const float owed = std::trunc(plane.m_emissionCarry);
    // Keeps the fraction for the next update. At 24 a second and 1/16 second frames, 1.5 is owed:
    // one particle goes out and 0.5 stays, then the next update reaches 2.0 and emits two.
    plane.m_emissionCarry -= owed;
    const int free = manager.GetFreeSlotCount();
    // Compares as floats before converting, so a huge amount is cut to the free slots and never
    // overflows the int.
    const int n = !(owed > 0.0f) ? 0 : owed >= static_cast<float>(free) ? free : static_cast<int>(owed);
    for (int i = 0; i < n; ++i) {
      const mlVector3D velocity =
          gmSlotVector3D(m_values[InitialVelocity]) + gmParticleRandomSpread(gmSlotVector3D(m_values[Spread]));
      manager.CreateParticle(0.0f, gmSlotVector3D(m_values[Position]), velocity, 0);
    }
  }
  // Runs during the fade-out as well, so particles already emitted keep advancing after emission
  // stops.
  manager.Update(frameTime);
}

float gmComponent_ParticlePlane::KillComponent(float localTime, gmDataDrivenEffectComponentInstance*) {
  return GetKillTime(localTime, m_values[LifeTime].f);
}

void gmComponent_ParticlePlane::RenderComponent(float, gmDataDrivenEffectComponentInstance* instance,
                                                gmEffectSceneNode*) {
  gmParticleManager_Plane& manager = *PlaneOf(instance).m_manager;
  manager.SetRenderRequested(true);
  manager.Render();
}

void gmComponent_ParticlePlane::EndComponent(gmDataDrivenEffectComponentInstance* instance) {
  gmComponent_ParticlePlaneInstance& plane = PlaneOf(instance);
  plane.m_emissionCarry = 0.0f;
  // Returns the borrow made in BeginComponent; the instance's destructor returns one still held if
  // the run never gets here.
  plane.m_manager->EndTemporaryUse();
}
