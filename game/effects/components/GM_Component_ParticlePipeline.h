// A component that runs one VU1 particle pipeline effect per component instance (the emitter, spiral and
// ribbon pipelines); its parameters are the pipeline's own variables. It fades when killed: the effect stops
// emitting and its last particles live out.
#pragma once
#include "game/effects/components/GM_Component_ParticlePipelineBase.h"

class gxxParticleEffect;

class gmComponent_ParticlePipeline : public gmComponent_ParticlePipelineBase {
 public:
  // The seed a pipeline's "Random Seed" gets at each begin, from one generator shared by every component.
  static float DrawSeed();
  // Starts the shared generator again from its first state.
  static void ResetSeedGenerator();

  gmComponent_ParticlePipeline(gmDataDrivenEffectComponentType* type, gmParameterSlot* slots,
                               const gmComponent_ParticlePipeline_Parameters* parameters);
  ~gmComponent_ParticlePipeline() override;

  bool DoUpdate() override { return true; }
  void BeginComponent(gmDataDrivenEffectComponentInstance* instance) override;
  void EndComponent(gmDataDrivenEffectComponentInstance* instance) override;
  void UpdateComponent(float frameTime, float localTime, gmDataDrivenEffectComponentInstance* instance) override;
  float KillComponent(float localTime, gmDataDrivenEffectComponentInstance* instance) override;
  void RenderComponent(float localTime, gmDataDrivenEffectComponentInstance* instance,
                       gmEffectSceneNode* node) override;
  void ClipComponent(gmDataDrivenEffectComponentInstance* instance) override;
  gmDataDrivenEffectComponentInstance* CreateInstance() override;
  virtual gxxParticleEffect* GetParticleEffect() { return nullptr; }
};
