// The component that reads and discards the data of a component block whose type is not registered. The
// effect system owns the one there is.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponent.h"

class gmComponent_Null : public gmDataDrivenEffectComponent {
 public:
  explicit gmComponent_Null(gmDataDrivenEffectComponentType* type);
  void RenderComponent(float, gmDataDrivenEffectComponentInstance*, gmEffectSceneNode*) override {}

  static const gmParameterDescriptionFormal s_NullParametersDecription[];

 private:
  gmParameterSlot m_slot[1];
};
