// "Particle Suck In": one streak an update that flies in to "Position" from 10 x "Size" along a random
// direction on a cone of half angle "Spread" x pi (at least 5 degrees) around "Out Axis", fading in to
// "Color" over its life.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponentSingleStateBlock.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"

class gmComponent_ParticleSuckIn : public gmDataDrivenEffectComponentSingleStateBlock {
 public:
  static const gmParameterDescriptionFormal s_description[];
  enum { Position, OutAxis, Spread, SpreadSize, LifeTime, Size, Color, Tail, Count = Tail + c_spriteRenderTailCount };
  // The narrowest cone: 5 degrees in radians.
  static constexpr float c_minimumConeAngle = 0.0872665f;

  explicit gmComponent_ParticleSuckIn(gmDataDrivenEffectComponentType* type);
  ~gmComponent_ParticleSuckIn() override;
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
