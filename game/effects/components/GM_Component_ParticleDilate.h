// "Particle Dilate": particles launched from "Position" (plus the emitter's launch offset) at "Emission Rate"
// a second, drawn as sprites that grow from "Start Size" to "End Size" and run through five colour keys.
#pragma once
#include "game/effects/components/GM_Component_ParticlePhysics.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentSingleStateBlock.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"

class gmParticleManager_Dilate;

class gmComponent_ParticleDilate : public gmDataDrivenEffectComponentSingleStateBlock {
 public:
  static const gmParameterDescriptionFormal s_description[];
  // The slots of the formal list; the interpolated dilate's list has the same places.
  enum {
    Position,
    InitialVelocity,
    Spread,
    LifeTime,
    MaxAlphaTime,
    EmissionRate,
    StartSize,
    EndSize,
    StartColor,
    IntermediateColor1,
    IntermediateColor2,
    IntermediateColor3,
    EndColor,
    IntermediateColorTime1,
    IntermediateColorTime2,
    IntermediateColorTime3,
    ParticleBufferSize,
    Tail,
    Phys = Tail + c_spriteRenderTailCount,
    Count = Phys + ParticlePhysics_Count,
  };

  explicit gmComponent_ParticleDilate(gmDataDrivenEffectComponentType* type);
  ~gmComponent_ParticleDilate() override;
  bool DoUpdate() override { return true; }
  void BeginComponent(gmDataDrivenEffectComponentInstance* instance) override;
  void EndComponent(gmDataDrivenEffectComponentInstance* instance) override;
  void UpdateComponent(float frameTime, float localTime, gmDataDrivenEffectComponentInstance* instance) override;
  float KillComponent(float localTime, gmDataDrivenEffectComponentInstance* instance) override;
  void RenderComponent(float localTime, gmDataDrivenEffectComponentInstance* instance,
                       gmEffectSceneNode* node) override;
  void InitialiseParameters() override;
  gmDataDrivenEffectComponentInstance* CreateInstance() override;

  // The manager's sizes from "Start Size" and "End Size", and its five colour keys.
  static void SetSizes(gmParticleManager_Dilate& manager, const gmParameterSlot* values);
  static void SetColourKeys(gmParticleManager_Dilate& manager, const gmParameterSlot* values);
  // The key times, each raised or lowered to keep 0 <= T1 <= T2 <= T3 <= 1.
  static void SetKeyTimes(gmParticleManager_Dilate& manager, const gmParameterSlot* values);

 private:
  gmParameterSlot m_values[Count];
};
