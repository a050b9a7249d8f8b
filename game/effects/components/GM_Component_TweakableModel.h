// "Tweakable Model": the plain model component.
#pragma once
#include "game/effects/components/GM_Component_ModelBase_SingleStateBlock.h"

class gmComponent_TweakableModel : public gmComponent_ModelBase_SingleStateBlock {
 public:
  static const gmParameterDescriptionFormal s_TweakableModelParametersDescription[];

  explicit gmComponent_TweakableModel(gmDataDrivenEffectComponentType* type);
  void InitialiseExtraParameters() override;

 private:
  gmParameterSlot m_values[c_baseParameterCount];
};

// Pixel blend 0, texture blend 2, depth comparison and depth write on, no texture.
void gmInitialiseModelRenderParameters(gmParameterReceiver& receiver);
