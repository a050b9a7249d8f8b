// "Particle Gravity": particles in "Color" launched from around "Position" (plus the emitter's launch offset)
// at "Emission Rate" a second, falling with "Buoyancy" times gravity, drawn as sprites of random sizes about
// "Radius".
#pragma once
#include "game/effects/components/GM_Component_ParticlePhysics.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentSingleStateBlock.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"

class gmComponent_ParticleGravity : public gmDataDrivenEffectComponentSingleStateBlock {
 public:
  static const gmParameterDescriptionFormal s_description[];
  enum {
    Position,
    InitialVelocity,
    PositionSpread,
    Spread,
    Color,
    LifeTime,
    Buoyancy,
    Radius,
    EmissionRate,
    ParticleBufferSize,
    Tail,
    Phys = Tail + c_spriteRenderTailCount,
    Count = Phys + ParticlePhysics_Count,
  };

  explicit gmComponent_ParticleGravity(gmDataDrivenEffectComponentType* type);
  ~gmComponent_ParticleGravity() override;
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
