// "Tweakable Model Haze": a model that feeds the haze shaders two travelling harmonics and the shield-impact
// settings as it draws.
#pragma once
#include "game/effects/components/GM_Component_ModelBase_SingleStateBlock.h"

class gmComponent_TweakableModelHaze : public gmComponent_ModelBase_SingleStateBlock {
 public:
  static const gmParameterDescriptionFormal s_TweakableModelHazeParametersDescription[];
  enum {
    HazeDirection1 = c_baseParameterCount, HazeAmplitude1, HazePeriod1, HazeVelocity1,
    HazeDirection2, HazeAmplitude2, HazePeriod2, HazeVelocity2,
    ImpactDirection, ImpactIntensity, AlphaMin, AlphaMax, c_count
  };

  explicit gmComponent_TweakableModelHaze(gmDataDrivenEffectComponentType* type);
  void InitialiseExtraParameters() override;
  void RenderSetExtraStates(float localTime) override;

 private:
  gmParameterSlot m_values[c_count];
};
