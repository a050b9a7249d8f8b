/*
 * Owns one pipeline effect and controls whether it is drawn, through the renderable bit of its
 * scene node flags; the other flags are kept.
 */
#include "game/effects/components/GM_Component_ParticlePipelineInstance.h"

#include "graphics/effects/GX_ParticleEffect_DataDriven.h"

gmComponent_ParticlePipelineInstance::gmComponent_ParticlePipelineInstance(gxxParticleEffect_DataDriven* effect)
    : m_effect(effect) {
  SetShown(m_effect, false);
}

gmComponent_ParticlePipelineInstance::~gmComponent_ParticlePipelineInstance() {
  delete m_effect;
}

bool gmComponent_ParticlePipelineInstance::IsShown(const gxxParticleEffect_DataDriven* effect) {
  return (effect->GetFlags() & gxSceneNode::kNodeRenderable) != 0;
}

void gmComponent_ParticlePipelineInstance::SetShown(gxxParticleEffect_DataDriven* effect, bool shown) {
  const unsigned int flags = effect->GetFlags();
  effect->SetFlags(shown ? flags | gxSceneNode::kNodeRenderable : flags & ~gxSceneNode::kNodeRenderable);
}

void gmComponent_ParticlePipelineInstance::SetVisible(bool visible) {
  // Recorded even for a finished instance, because the next BeginComponent reads it to decide
  // whether to show the effect.
  m_visible = visible;
  if (m_state == State_Finished) return;
  // Showing the effect again does not restart it here; the next render that follows an update
  // calls Play.
  if (!visible && m_effect->GetState() == gxxParticleEffect::State_Playing)
    m_effect->SetState(gxxParticleEffect::State_Paused);
  SetShown(m_effect, visible);
}
