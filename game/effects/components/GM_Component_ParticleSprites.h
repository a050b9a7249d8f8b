// "Particle Sprites": sprites from "Position" with "Initial Velocity", each plus a random jitter, at "Emmision
// Rate" a second (at least one an update), accelerating by "Acceleration"; each is drawn with the opacity,
// size and colour that the per-particle parameters give for its age. Its buffer and particles last from run
// to run.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponentSingleStateBlock.h"

class gmComponent_ParticleSprites : public gmDataDrivenEffectComponentSingleStateBlock {
 public:
  static const gmParameterDescriptionFormal s_description[];
  enum {
    Position,
    InitialVelocity,
    PositionJitter,
    VelocityJitter,
    Acceleration,
    EmmisionRate,
    LifeTime,
    Texture,
    PixelBlendMode,
    ParticleOpacity,
    ParticleSize,
    ParticleColor,
    Count,
  };

  explicit gmComponent_ParticleSprites(gmDataDrivenEffectComponentType* type);
  ~gmComponent_ParticleSprites() override;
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
