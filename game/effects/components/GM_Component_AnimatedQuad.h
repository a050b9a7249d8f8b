// "Animated Quad": a "Quad" showing one frame of a grid of "Columns" x "Rows" frames in its texture. A
// "Frame" outside 0 to Columns x Rows, or a grid without a column or a row, draws nothing.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponentSingleStateBlock.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"

class gmComponent_AnimatedQuad : public gmDataDrivenEffectComponentSingleStateBlock {
 public:
  static const gmParameterDescriptionFormal s_description[];

  explicit gmComponent_AnimatedQuad(gmDataDrivenEffectComponentType* type);
  ~gmComponent_AnimatedQuad() override;
  void RenderComponent(float localTime, gmDataDrivenEffectComponentInstance* instance,
                       gmEffectSceneNode* node) override;

  // Whether "Frame" `frame` of a grid is drawn: a grid of at least one column and one row, and 0 <= frame <=
  // columns x rows (the last bound included, as the product converted to float).
  static bool FrameDrawn(int columns, int rows, float frame);

 private:
  enum {
    Position,
    Orientation,
    Offset,
    USize,
    VSize,
    Color,
    Columns,
    Rows,
    Frame,
    Tail,
    Count = Tail + c_spriteRenderTailCount
  };
  gmParameterSlot m_values[Count];
};
