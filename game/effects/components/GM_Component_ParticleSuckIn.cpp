/*
 * Turns the component's parameters into a stream of streaks kept by a particle manager that each
 * instance owns. CreateInstance builds the manager, BeginComponent borrows a buffer for it and
 * loads distance, alpha ramp and colour, UpdateComponent adds at most one particle and then
 * advances the manager, and EndComponent gives the buffer back. The slots in m_values belong to
 * the component, while the particles belong to the instance's manager, so BeginComponent has to
 * run before the first update.
 */
#include "game/effects/components/GM_Component_ParticleSuckIn.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/effects/components/GM_Component_ParticleEmitterRandom.h"
#include "game/effects/components/GM_Component_ParticleSuckInInstance.h"
#include "game/effects/particles/GM_ParticleManager_SuckIn.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_RenderDeviceBase.h"

// The rows stand in the order of the header's slot enum, because the methods read m_values through
// that enum; a row added or moved here needs the same change there.
const gmParameterDescriptionFormal gmComponent_ParticleSuckIn::s_description[] = {
    {ParameterTime_Component, ParameterType_Vector3D, "Position"},
    {ParameterTime_Component, ParameterType_Vector3D, "Out Axis"},
    {ParameterTime_Component, ParameterType_Float, "Spread"},
    {ParameterTime_Component, ParameterType_Float, "Spread Size"},
    {ParameterTime_Component, ParameterType_Float, "Life Time"},
    {ParameterTime_Component, ParameterType_Float, "Size"},
    {ParameterTime_Component, ParameterType_Int, "Color"},
    GM_SPRITE_RENDER_TAIL,
    {ParameterTime_Component, ParameterType_None, nullptr},
};

namespace {
// Its buffers hold 50 particles.
constexpr gmParticleManagerBufferType c_suckInBufferType = 2;
constexpr float c_pi = 3.14159265f;

// The cast is unchecked and holds because CreateInstance makes no other type of instance.
gmComponent_ParticleSuckInInstance& SuckInOf(gmDataDrivenEffectComponentInstance* instance) {
  return *static_cast<gmComponent_ParticleSuckInInstance*>(instance);
}
}  // namespace

gmComponent_ParticleSuckIn::gmComponent_ParticleSuckIn(gmDataDrivenEffectComponentType* type)
    : gmDataDrivenEffectComponentSingleStateBlock(type, m_values, s_description) {}

gmComponent_ParticleSuckIn::~gmComponent_ParticleSuckIn() = default;

void gmComponent_ParticleSuckIn::InitialiseParameters() {
  gmSetSpriteRenderTail(*this, Tail);
}

gmDataDrivenEffectComponentInstance* gmComponent_ParticleSuckIn::CreateInstance() {
  // Ownership passes to the instance, which holds the manager in a unique_ptr.
  auto* manager = new gmParticleManager_SuckIn;
  manager->SetRenderStateBlock(GetStateBlock());
  return new gmComponent_ParticleSuckInInstance(manager);
}

void gmComponent_ParticleSuckIn::BeginComponent(gmDataDrivenEffectComponentInstance* instance) {
  gmParticleManager_SuckIn& manager = *SuckInOf(instance).m_manager;
  manager.BeginTemporaryUse(c_suckInBufferType, m_values[LifeTime].f);
  manager.SetDistance(10.0f * m_values[Size].f);
  // The end of the ramp is a fraction of the manager's life: 1 when its inverse life is exactly 1
  // / "Life Time".
  const float rampEnd = m_values[LifeTime].f * manager.GetInverseLife();
  const auto colour = static_cast<unsigned int>(m_values[Color].i);
  // Alpha is the top byte of the packed colour: 0x80FFFFFF gives 128 / 255, about 0.5.
  const float peakAlpha = static_cast<float>((colour >> 24) & 0xFFu) / 255.0f;
  manager.SetRampEnd(rampEnd);
  manager.SetPeakAlpha(peakAlpha);
  // Chosen so that rate x ramp end gives the peak: a peak of 0.5 reached at 1 needs a rate of 0.5.
  manager.SetRampRate(peakAlpha / rampEnd);
  manager.SetColour(gxColorFromPacked(colour));
}

void gmComponent_ParticleSuckIn::UpdateComponent(float frameTime, float localTime,
                                                 gmDataDrivenEffectComponentInstance* instance) {
  gmParticleManager_SuckIn& manager = *SuckInOf(instance).m_manager;
  const mlVector3D& axis = gmSlotVector3D(m_values[OutAxis]);
  mlVector3D unitAxis = axis;
  // A zero axis has no cone around it: no streak, rather than one of no direction.
  if (!FadingOut(instance, localTime, m_values[LifeTime].f) && unitAxis.NormaliseSafe() &&
      manager.GetFreeSlotCount() > 0) {
    float a = m_values[Spread].f * c_pi * gmParticleEmitterRandom();
    // Angles near zero of either sign become +5 degrees, so -0.02 turns into 0.087 while -0.5
    // stays. At an angle of zero the direction would equal the axis and the cross product for the
    // side below would vanish.
    if (a > -c_minimumConeAngle && a < c_minimumConeAngle) a = c_minimumConeAngle;
    const float b = c_pi * gmParticleEmitterRandom();
    // The pivot must be perpendicular to the axis for the tilt to open by the full angle. An axis
    // along z gives a zero cross product, and x, which is perpendicular to z, takes its place.
    mlVector3D pivot = mlVectorCross(axis, mlVector3D(0.0f, 0.0f, 1.0f));
    if (!pivot.NormaliseSafe()) pivot = mlVector3D(1.0f, 0.0f, 0.0f);
    mlQuaternion cone;
    cone.SetRotationAxisAndAngle(pivot, a);
    mlQuaternion roll;
    roll.SetRotationAxisAndAngle(unitAxis, b);
    // Tilt first, then roll about the axis. The other way round, the roll would leave the axis
    // where it is and the streaks would all lie in one plane.
    const mlVector3D direction = roll.TransformVector(cone.TransformVector(axis));
    // Equal to axis x direction, as a vector crossed with itself is zero, so the side is
    // perpendicular to the streak.
    mlVector3D side = mlVectorCross(axis - direction, direction);
    side.NormaliseSafe();
    const float size = m_values[Size].f;
    manager.CreateParticle(0.0f, direction * size, side * size, 0);
  }
  // Outside the branch, so that particles already in flight go on being updated when nothing is
  // emitted.
  manager.SetCentre(gmSlotVector3D(m_values[Position]));
  manager.Update(frameTime);
}

float gmComponent_ParticleSuckIn::KillComponent(float localTime, gmDataDrivenEffectComponentInstance*) {
  return GetKillTime(localTime, m_values[LifeTime].f);
}

void gmComponent_ParticleSuckIn::RenderComponent(float, gmDataDrivenEffectComponentInstance* instance,
                                                 gmEffectSceneNode*) {
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance())
    device->SetRenderOption(gxRenderOption_VertexColour32Bit, true);
  gmParticleManager_SuckIn& manager = *SuckInOf(instance).m_manager;
  manager.SetRenderRequested(true);
  manager.Render();
}

void gmComponent_ParticleSuckIn::EndComponent(gmDataDrivenEffectComponentInstance* instance) {
  SuckInOf(instance).m_manager->EndTemporaryUse();
}
