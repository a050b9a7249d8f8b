// "Multi Palette Model": a model drawn with one palette ("Texture Palette Index") of a multi-palette texture.
#pragma once
#include "game/effects/components/GM_Component_ModelBase_SingleStateBlock.h"

class gmComponent_TweakableModelMultiPalette : public gmComponent_ModelBase_SingleStateBlock {
 public:
  static const gmParameterDescriptionFormal s_TweakableModelMultiPaletteParametersDescription[];
  enum { TexturePaletteIndex = c_baseParameterCount, c_count };

  explicit gmComponent_TweakableModelMultiPalette(gmDataDrivenEffectComponentType* type);
  void InitialiseExtraParameters() override;

 private:
  gmParameterSlot m_values[c_count];
};
