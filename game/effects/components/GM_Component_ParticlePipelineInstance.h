// One running particle-pipeline component: its own pipeline effect (owned), whether the host updated it
// since the last draw, whether it is shown, and the emitter's random seed when the pipeline has one.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponentInstance.h"

class gxxParticleEffect_DataDriven;

class gmComponent_ParticlePipelineInstance : public gmDataDrivenEffectComponentInstance {
 public:
  // Takes the effect, which starts hidden.
  explicit gmComponent_ParticlePipelineInstance(gxxParticleEffect_DataDriven* effect);
  ~gmComponent_ParticlePipelineInstance() override;

  // Hiding a playing effect pauses it; a finished instance keeps its effect as it is.
  void SetVisible(bool visible) override;

  static bool IsShown(const gxxParticleEffect_DataDriven* effect);
  static void SetShown(gxxParticleEffect_DataDriven* effect, bool shown);

  gxxParticleEffect_DataDriven* m_effect;
  bool m_updated = false;
  bool m_visible = true;
  float* m_seedVariable = nullptr;
  float m_seed = 0.0f;
};
