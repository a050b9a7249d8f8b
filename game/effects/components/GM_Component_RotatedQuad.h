// "RotatedQuad": a "Quad" turned further by "Rotation" within its orientation; the offset turns with
// "Orientation" only.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponentSingleStateBlock.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"

class gmComponent_RotatedQuad : public gmDataDrivenEffectComponentSingleStateBlock {
 public:
  static const gmParameterDescriptionFormal s_description[];

  explicit gmComponent_RotatedQuad(gmDataDrivenEffectComponentType* type);
  ~gmComponent_RotatedQuad() override;
  void RenderComponent(float localTime, gmDataDrivenEffectComponentInstance* instance,
                       gmEffectSceneNode* node) override;

 private:
  enum { Position, Orientation, Rotation, Offset, USize, VSize, Color, Tail, Count = Tail + c_spriteRenderTailCount };
  gmParameterSlot m_values[Count];
};
