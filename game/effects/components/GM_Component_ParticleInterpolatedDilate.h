// "Particle Interpolated Dilate": one particle an update from "Position" (plus the emitter's launch offset),
// each drawn along its whole travel by its age with a spread fixed per slot, growing and running through five
// colour keys. Its buffer and particles last from run to run.
#pragma once
#include "game/effects/components/GM_Component_ParticleDilate.h"

class gmComponent_ParticleInterpolatedDilate : public gmDataDrivenEffectComponentSingleStateBlock {
 public:
  static const gmParameterDescriptionFormal s_description[];
  using Slot = gmComponent_ParticleDilate;
  // "ParticlesPerMeter" stands where the dilate list has "Particle Buffer Size".
  enum { ParticlesPerMeter = Slot::ParticleBufferSize, Count = Slot::Count };

  explicit gmComponent_ParticleInterpolatedDilate(gmDataDrivenEffectComponentType* type);
  ~gmComponent_ParticleInterpolatedDilate() override;
  bool DoUpdate() override { return true; }
  void BeginComponent(gmDataDrivenEffectComponentInstance* instance) override;
  void EndComponent(gmDataDrivenEffectComponentInstance*) override {}
  void UpdateComponent(float frameTime, float localTime, gmDataDrivenEffectComponentInstance* instance) override;
  float KillComponent(float localTime, gmDataDrivenEffectComponentInstance* instance) override;
  void RenderComponent(float localTime, gmDataDrivenEffectComponentInstance* instance,
                       gmEffectSceneNode* node) override;
  void InitialiseParameters() override;
  gmDataDrivenEffectComponentInstance* CreateInstance() override;

 private:
  gmParameterSlot m_values[Count];
};
