// "Rotated Square Sprite": a square 2 x "Size" across facing the camera, turned in the picture by "Angle"
// plus its instance's spin, which grows by "Spin Rate" radians a second and stays within -pi to pi.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponentSingleStateBlock.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"

class gmComponent_RotatedCameraFacingSquare : public gmDataDrivenEffectComponentSingleStateBlock {
 public:
  static const gmParameterDescriptionFormal s_description[];

  explicit gmComponent_RotatedCameraFacingSquare(gmDataDrivenEffectComponentType* type);
  ~gmComponent_RotatedCameraFacingSquare() override;
  bool DoUpdate() override { return true; }
  void UpdateComponent(float frameTime, float localTime, gmDataDrivenEffectComponentInstance* instance) override;
  void InitialiseParameters() override;
  gmDataDrivenEffectComponentInstance* CreateInstance() override;
  void RenderComponent(float localTime, gmDataDrivenEffectComponentInstance* instance,
                       gmEffectSceneNode* node) override;

 private:
  enum { Position, Angle, Size, Color, Tail, SpinRate = Tail + c_spriteRenderTailCount, Count };
  gmParameterSlot m_values[Count];
};
