/*
 * Drives one pipeline effect per instance through begin, update, render and end. Update copies the
 * parameters into the effect and raises m_updated; render uses that flag up, advancing the effect
 * if it is set and pausing it if not, so the effect moves on only once per host update however
 * often it is drawn. A kill stops the effect and reports the time Stop returns, while the end
 * hides it and stops it at once.
 */
#include "game/effects/components/GM_Component_ParticlePipeline.h"

#include "game/effects/components/GM_Component_ParticlePipelineInstance.h"
#include "game/effects/components/GM_Component_ParticlePipeline_Parameters.h"
#include "game/effects/particles/GM_ParticlePipelineManager.h"
#include "graphics/effects/GX_ParticleEffectContext.h"
#include "graphics/effects/GX_ParticleEffect_DataDriven.h"

#include <cstdint>

namespace {
constexpr std::uint32_t kSeedFirstState = 1234;
std::uint32_t s_seedState = kSeedFirstState;

// Seeds run from 0.235312 to 33.231349.
constexpr float kSeedBase = 0.235312f;
constexpr float kSeedRange = 32.996037f;

gmComponent_ParticlePipelineInstance* Instance(gmDataDrivenEffectComponentInstance* instance) {
  return static_cast<gmComponent_ParticlePipelineInstance*>(instance);
}
}  // namespace

// The state wraps at 32 bits and its upper 16 bits are scaled to the range. From the first state,
// 1234, the next is 3067928073, whose upper half is 46812, giving a seed of about 23.80.
float gmComponent_ParticlePipeline::DrawSeed() {
  s_seedState = s_seedState * 1664525u + 1013904223u;
  return kSeedBase + kSeedRange * static_cast<float>(s_seedState >> 16) / 65535.0f;
}

void gmComponent_ParticlePipeline::ResetSeedGenerator() {
  s_seedState = kSeedFirstState;
}

gmComponent_ParticlePipeline::gmComponent_ParticlePipeline(gmDataDrivenEffectComponentType* type,
                                                           gmParameterSlot* slots,
                                                           const gmComponent_ParticlePipeline_Parameters* parameters)
    : gmComponent_ParticlePipelineBase(type, slots, parameters) {}

gmComponent_ParticlePipeline::~gmComponent_ParticlePipeline() = default;

gmDataDrivenEffectComponentInstance* gmComponent_ParticlePipeline::CreateInstance() {
  // The manager is looked up by pipeline name; the effect it creates passes to the instance, which
  // deletes it.
  gmParticlePipelineManager& manager = gmParticlePipelineManager::Require(m_pipelineName, "Particle pipeline instance");
  return new gmComponent_ParticlePipelineInstance(manager.CreateEffect(m_pipelineName));
}

void gmComponent_ParticlePipeline::BeginComponent(gmDataDrivenEffectComponentInstance* instance) {
  gmComponent_ParticlePipelineInstance* c = Instance(instance);
  gxxContextMemberType type = gxxContextMemberType_Float;
  void* seed = c->m_effect->GetVariable("Random Seed", &type);
  // The pointer is kept only when the pipeline has this variable as a float. Otherwise it is null,
  // no seed is drawn and the shared generator does not advance.
  c->m_seedVariable = seed != nullptr && type == gxxContextMemberType_Float ? static_cast<float*>(seed) : nullptr;
  if (c->m_seedVariable != nullptr) c->m_seed = DrawSeed();
  // The effect is hidden from its creation and after each end, so a begin must show it again,
  // unless the host has hidden the instance.
  if (c->m_visible) gmComponent_ParticlePipelineInstance::SetShown(c->m_effect, true);
  c->m_effect->Reset(true);
  c->m_effect->Play();
  c->m_updated = false;
}

void gmComponent_ParticlePipeline::UpdateComponent(float frameTime, float,
                                                   gmDataDrivenEffectComponentInstance* instance) {
  gmComponent_ParticlePipelineInstance* c = Instance(instance);
  m_parameters->UpdateEffect(c->m_effect, m_values);
  c->m_effect->SetTimeStep(frameTime);
  // Written after UpdateEffect so that this run's seed is the value that stands, whatever the
  // parameters put there.
  if (c->m_seedVariable != nullptr) *c->m_seedVariable = c->m_seed;
  c->m_updated = true;
}

void gmComponent_ParticlePipeline::RenderComponent(float, gmDataDrivenEffectComponentInstance* instance,
                                                   gmEffectSceneNode*) {
  gmComponent_ParticlePipelineInstance* c = Instance(instance);
  gxxParticleEffectContext* context = c->m_effect->GetEffectContext();
  context->lodNear = m_LODNearClip;
  context->lodFar = m_LODFarClip;
  c->m_effect->SetStateBlock(GetStateBlock());
  if (c->m_updated) {
    // Resumes an effect that was paused by a draw without an update or by SetVisible(false).
    if (c->m_effect->GetState() != gxxParticleEffect::State_Playing) c->m_effect->Play();
    c->m_effect->Update();
  } else {
    c->m_effect->SetState(gxxParticleEffect::State_Paused);
  }
  c->m_updated = false;
}

void gmComponent_ParticlePipeline::ClipComponent(gmDataDrivenEffectComponentInstance* instance) {
  // Leaves m_updated and the play state alone, so an update not yet drawn still counts at the next
  // render.
  Instance(instance)->m_effect->SetRenderArmed(false);
}

float gmComponent_ParticlePipeline::KillComponent(float, gmDataDrivenEffectComponentInstance* instance) {
  return Instance(instance)->m_effect->Stop();
}

void gmComponent_ParticlePipeline::EndComponent(gmDataDrivenEffectComponentInstance* instance) {
  gmComponent_ParticlePipelineInstance* c = Instance(instance);
  gmComponent_ParticlePipelineInstance::SetShown(c->m_effect, false);
  c->m_effect->StopImmediately();
}
