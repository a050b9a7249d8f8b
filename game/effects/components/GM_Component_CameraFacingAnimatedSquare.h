// "Animated Square Sprite": an unturned square 2 x "Size" across facing the camera, showing one frame of a
// grid of "Columns" x "Rows" frames. A "Frame" outside 0 to Columns x Rows, or a grid without a column or a
// row, draws nothing.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponentSingleStateBlock.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"

class gmComponent_CameraFacingAnimatedSquare : public gmDataDrivenEffectComponentSingleStateBlock {
 public:
  static const gmParameterDescriptionFormal s_description[];

  explicit gmComponent_CameraFacingAnimatedSquare(gmDataDrivenEffectComponentType* type);
  ~gmComponent_CameraFacingAnimatedSquare() override;
  void RenderComponent(float localTime, gmDataDrivenEffectComponentInstance* instance,
                       gmEffectSceneNode* node) override;

 private:
  enum { Position, Size, Color, Columns, Rows, Frame, Tail, Count = Tail + c_spriteRenderTailCount };
  gmParameterSlot m_values[Count];
};
