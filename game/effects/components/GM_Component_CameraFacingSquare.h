// "Square Sprite": a square facing the camera round "Position", drawn as one point sprite of the device's
// sprite shader, "Size" scaled to the shader's sprite size.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponentSingleStateBlock.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"

class gmComponent_CameraFacingSquare : public gmDataDrivenEffectComponentSingleStateBlock {
 public:
  static const gmParameterDescriptionFormal s_description[];
  // The component's size to the sprite shader's.
  static constexpr float primitiveRenderSizeFactor = 6.37f;

  explicit gmComponent_CameraFacingSquare(gmDataDrivenEffectComponentType* type);
  ~gmComponent_CameraFacingSquare() override;
  void InitialiseParameters() override;
  void RenderComponent(float localTime, gmDataDrivenEffectComponentInstance* instance,
                       gmEffectSceneNode* node) override;

 private:
  enum { Position, Size, Color, Tail, Count = Tail + c_spriteRenderTailCount };
  gmParameterSlot m_values[Count];
};
