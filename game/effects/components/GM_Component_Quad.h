// "Quad": a textured quad at "Position" + "Orientation" applied to "Offset", lying in the orientation's local
// x-y plane, "VSize" along local x and "USize" along local y, in "Color".
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponentSingleStateBlock.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"

class gmComponent_Quad : public gmDataDrivenEffectComponentSingleStateBlock {
 public:
  static const gmParameterDescriptionFormal s_description[];

  explicit gmComponent_Quad(gmDataDrivenEffectComponentType* type);
  ~gmComponent_Quad() override;
  void RenderComponent(float localTime, gmDataDrivenEffectComponentInstance* instance,
                       gmEffectSceneNode* node) override;

 private:
  enum { Position, Orientation, Offset, USize, VSize, Color, Tail, Count = Tail + c_spriteRenderTailCount };
  gmParameterSlot m_values[Count];
};
