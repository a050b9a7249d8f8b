// "Particle Plane": squares lying in the world's x-y plane, "Emission Rate" a second from "Position", that
// slide with "Initial Velocity" plus a random "Spread", grow from "Start Size" to "End Size", run from "Start
// Color" to "End Color" and fade in to the start colour's alpha at "Max Alpha Time" and out again.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponentSingleStateBlock.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"

class gmComponent_ParticlePlane : public gmDataDrivenEffectComponentSingleStateBlock {
 public:
  static const gmParameterDescriptionFormal s_description[];
  enum {
    Position,
    PlaneNormal,
    InitialVelocity,
    Spread,
    LifeTime,
    MaxAlphaTime,
    StartSize,
    EndSize,
    StartColor,
    EndColor,
    Tail,
    EmissionRate = Tail + c_spriteRenderTailCount,
    Count,
  };
  // The rates the component can emit at; data outside them is fatal.
  static constexpr float c_minimumRate = -0.01f;
  static constexpr float c_maximumRate = 15000.0f;

  explicit gmComponent_ParticlePlane(gmDataDrivenEffectComponentType* type);
  ~gmComponent_ParticlePlane() override;
  bool DoUpdate() override { return true; }
  void BeginComponent(gmDataDrivenEffectComponentInstance* instance) override;
  void EndComponent(gmDataDrivenEffectComponentInstance* instance) override;
  void UpdateComponent(float frameTime, float localTime, gmDataDrivenEffectComponentInstance* instance) override;
  float KillComponent(float localTime, gmDataDrivenEffectComponentInstance* instance) override;
  void RenderComponent(float localTime, gmDataDrivenEffectComponentInstance* instance,
                       gmEffectSceneNode* node) override;
  void InitialiseParameters() override;
  gmDataDrivenEffectComponentInstance* CreateInstance() override;

 private:
  gmParameterSlot m_values[Count];
};
