/*
 * Feeds the parameter slots to a particle manager that each instance gets when it is created.
 * Beginning a run makes sure of storage, then writes sizes, colours and key times; each update
 * refreshes the sizes and colours that can change, launches new particles and advances the
 * manager. Ending a run gives borrowed storage back, whereas permanent storage stays with the
 * manager from one run to the next.
 */
#include "game/effects/components/GM_Component_ParticleDilate.h"

#include "game/effects/components/GM_Component_ParticleDilateInstance.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/particles/GM_ParticleManager_Dilate.h"
#include "graphics/device/GX_RenderDeviceBase.h"

// The places must agree with the slot enum. The five colours have to stay adjacent, since
// SetColourKeys and UpdateComponent step through them by index.
const gmParameterDescriptionFormal gmComponent_ParticleDilate::s_description[] = {
    {ParameterTime_Component, ParameterType_Vector3D, "Position"},
    {ParameterTime_Component, ParameterType_Vector3D, "Initial Velocity"},
    {ParameterTime_Component, ParameterType_Vector3D, "Spread"},
    {ParameterTime_Component, ParameterType_Float, "Life Time"},
    {ParameterTime_Component, ParameterType_Float, "Max Alpha Time"},
    {ParameterTime_Component, ParameterType_Float, "Emission Rate"},
    {ParameterTime_Component, ParameterType_Float, "Start Size"},
    {ParameterTime_Component, ParameterType_Float, "End Size"},
    {ParameterTime_Component, ParameterType_Int, "Start Color"},
    {ParameterTime_Component, ParameterType_Int, "Intermediate Color1"},
    {ParameterTime_Component, ParameterType_Int, "Intermediate Color2"},
    {ParameterTime_Component, ParameterType_Int, "Intermediate Color3"},
    {ParameterTime_Component, ParameterType_Int, "End Color"},
    {ParameterTime_Component, ParameterType_Float, "Intermediate Color Time1"},
    {ParameterTime_Component, ParameterType_Float, "Intermediate Color Time2"},
    {ParameterTime_Component, ParameterType_Float, "Intermediate Color Time3"},
    {ParameterTime_ConstantOnly, ParameterType_Int, "Particle Buffer Size"},
    GM_SPRITE_RENDER_TAIL,
    GM_PARTICLE_PHYSICS_TAIL,
    {ParameterTime_Component, ParameterType_None, nullptr},
};

namespace {
// The cast is unchecked: the instance has to be one made by CreateInstance.
gmComponent_ParticleDilateInstance& DilateOf(gmDataDrivenEffectComponentInstance* instance) {
  return *static_cast<gmComponent_ParticleDilateInstance*>(instance);
}
}  // namespace

gmComponent_ParticleDilate::gmComponent_ParticleDilate(gmDataDrivenEffectComponentType* type)
    : gmDataDrivenEffectComponentSingleStateBlock(type, m_values, s_description) {
  SetFloatConstant(EmissionRate, 30.0f);
  // This is a size class, not a number of particles; gmParticleManagerBufferTypeToCount turns it
  // into one.
  SetIntConstant(ParticleBufferSize, 2);
}

gmComponent_ParticleDilate::~gmComponent_ParticleDilate() = default;

void gmComponent_ParticleDilate::InitialiseParameters() {
  static const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  gmSetSpriteRenderTail(*this, Tail);
  // Both loops rely on the order of the physics slots: the vectors lie together from
  // InitialVelocity to Acceleration, the floats from MinVelocity to Time.
  for (int i = ParticlePhysics_InitialVelocity; i <= ParticlePhysics_Acceleration; ++i)
    SetVector3DConstant(Phys + i, zero);
  for (int i = ParticlePhysics_MinVelocity; i <= ParticlePhysics_Time; ++i) SetFloatConstant(Phys + i, 0.0f);
  SetFloatConstant(EmissionRate, 30.0f);
  SetIntConstant(ParticleBufferSize, 2);
}

gmDataDrivenEffectComponentInstance* gmComponent_ParticleDilate::CreateInstance() {
  auto* manager = new gmParticleManager_Dilate;
  manager->SetRenderStateBlock(GetStateBlock());
  // A buffer size outside the five classes gets no storage, as a borrow of it would get none.
  const int count = gmParticleManagerBufferTypeToCount(m_values[ParticleBufferSize].i);
  // Permanent storage is set up with the buffer size and life time as they stand now;
  // BeginComponent then finds it owned and borrows nothing.
  if (g_DDE_allocPermanentBuffers && count > 0) manager->BeginPermanentUse(count, m_values[LifeTime].f);
  return new gmComponent_ParticleDilateInstance(manager);
}

void gmComponent_ParticleDilate::SetSizes(gmParticleManager_Dilate& manager, const gmParameterSlot* values) {
  manager.SetStartSize(values[StartSize].f);
  // The manager takes the difference, not the end size: growing from 1 to 3 is passed as 2,
  // shrinking from 3 to 1 as -2.
  manager.SetSizeGrowth(values[EndSize].f - values[StartSize].f);
}

void gmComponent_ParticleDilate::SetColourKeys(gmParticleManager_Dilate& manager, const gmParameterSlot* values) {
  for (int key = 0; key < gmParticleManager_Dilate::c_colourKeyCount; ++key)
    manager.SetColourKey(key, static_cast<unsigned int>(values[StartColor + key].i));
}

// Works from the first time to the last, each one falling back to the time before it, or to 0 for
// the first. Times of 0.5, 0.3 and 0.8 become 0, 0.3 and 0.8, because the first lies past the
// second.
void gmComponent_ParticleDilate::SetKeyTimes(gmParticleManager_Dilate& manager, const gmParameterSlot* values) {
  float t1 = values[IntermediateColorTime1].f;
  float t2 = values[IntermediateColorTime2].f;
  float t3 = values[IntermediateColorTime3].f;
  // Each test uses the times as corrected so far; a time that is not a number is corrected too.
  if (!(t1 >= 0.0f) || t1 > t2) t1 = 0.0f;
  // Here the earlier time gives way, not the later one: 0.2, 0.6 and 0.4 become 0.2, 0.2 and 0.4.
  if (!(t2 >= t1) || t2 > t3) t2 = t1;
  if (!(t3 >= t2) || t3 > 1.0f) t3 = t2;
  manager.SetKeyTime(0, t1);
  manager.SetKeyTime(1, t2);
  manager.SetKeyTime(2, t3);
}

void gmComponent_ParticleDilate::BeginComponent(gmDataDrivenEffectComponentInstance* instance) {
  gmComponent_ParticleDilateInstance& dilate = DilateOf(instance);
  gmParticleManager_Dilate& manager = *dilate.m_manager;
  // A borrow made here is returned by EndComponent under the same test, so the two conditions have
  // to stay alike.
  if (!manager.OwnsPermanentStorage()) manager.BeginTemporaryUse(m_values[ParticleBufferSize].i, m_values[LifeTime].f);
  SetSizes(manager, m_values);
  SetColourKeys(manager, m_values);
  // UpdateComponent does not write the key times again, so these hold for the whole run.
  SetKeyTimes(manager, m_values);
  PHYSICS_INSTANCE_BEGIN(&dilate, m_values + Phys);
}

void gmComponent_ParticleDilate::UpdateComponent(float frameTime, float localTime,
                                                 gmDataDrivenEffectComponentInstance* instance) {
  gmComponent_ParticleDilateInstance& dilate = DilateOf(instance);
  gmParticleManager_Dilate& manager = *dilate.m_manager;
  // Constant sizes were already written by BeginComponent. If either one varies, both are sent,
  // because the growth depends on the two together.
  if (GetParameterMetaType(StartSize) != MetaType_Constant || GetParameterMetaType(EndSize) != MetaType_Constant)
    SetSizes(manager, m_values);
  for (int key = StartColor; key <= EndColor; ++key) {
    // One varying colour is enough to send all five keys, after which the search ends.
    if (GetParameterMetaType(key) == MetaType_Constant) continue;
    SetColourKeys(manager, m_values);
    break;
  }
  // Once fading out, no more particles are launched, but the manager is still updated below so
  // that those already in flight carry on.
  if (!FadingOut(instance, localTime, m_values[LifeTime].f)) {
    // The free slot count goes into the calculation so that the launch can take account of the
    // room left in the manager.
    const int n = gmParticleEmissionCount(m_values[EmissionRate].f, localTime, frameTime, manager.GetFreeSlotCount());
    for (int i = 0; i < n; ++i) {
      // The spread is drawn anew for each particle, so those launched in one update still part
      // from each other.
      const mlVector3D velocity =
          gmSlotVector3D(m_values[InitialVelocity]) + gmParticleRandomSpread(gmSlotVector3D(m_values[Spread]));
      const mlVector3D position =
          gmSlotVector3D(m_values[Position]) + PHYSICS_INSTANCE_POSITION(&dilate, m_values + Phys);
      manager.CreateParticle(0.0f, position, velocity, 0);
    }
  }
  manager.Update(frameTime);
}

float gmComponent_ParticleDilate::KillComponent(float localTime, gmDataDrivenEffectComponentInstance*) {
  // Uses the same life time as the FadingOut test in UpdateComponent, so the end of emission and
  // the kill time follow from one value.
  return GetKillTime(localTime, m_values[LifeTime].f);
}

void gmComponent_ParticleDilate::RenderComponent(float, gmDataDrivenEffectComponentInstance* instance,
                                                 gmEffectSceneNode*) {
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance())
    device->SetRenderOption(gxRenderOption_VertexColour32Bit, true);
  gmParticleManager_Dilate& manager = *DilateOf(instance).m_manager;
  // The request has to be set before Render is called; both happen even when there is no device to
  // take the colour option.
  manager.SetRenderRequested(true);
  manager.Render();
}

void gmComponent_ParticleDilate::EndComponent(gmDataDrivenEffectComponentInstance* instance) {
  gmParticleManager_Dilate& manager = *DilateOf(instance).m_manager;
  // Only borrowed storage is handed back; permanent storage is kept for the instance's next run.
  if (!manager.OwnsPermanentStorage()) manager.EndTemporaryUse();
}
