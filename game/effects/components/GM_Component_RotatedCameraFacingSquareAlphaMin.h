// "Rotated Square With Alpha Min": a square 2 x "Size" across facing the camera, turned by "Angle", drawn
// with its pixel blend's alpha minimum set to "Pixel Blend Alpha Min" for the draw and put back after.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponentSingleStateBlock.h"

class gmComponent_RotatedCameraFacingSquareAlphaMin : public gmDataDrivenEffectComponentSingleStateBlock {
 public:
  static const gmParameterDescriptionFormal s_description[];

  explicit gmComponent_RotatedCameraFacingSquareAlphaMin(gmDataDrivenEffectComponentType* type);
  ~gmComponent_RotatedCameraFacingSquareAlphaMin() override;
  void RenderComponent(float localTime, gmDataDrivenEffectComponentInstance* instance,
                       gmEffectSceneNode* node) override;

 private:
  enum { Position, Angle, Size, Color, Texture, PixelBlendMode, PixelBlendAlphaMin, Count };
  gmParameterSlot m_values[Count];
};
