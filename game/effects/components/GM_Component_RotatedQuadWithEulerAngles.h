// "RotatedQuad With Euler Angles": a "Quad" turned further within its orientation by a heading, a pitch and
// a bank in degrees; the offset turns with "Orientation" only.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponentSingleStateBlock.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"

class gmComponent_RotatedQuadWithEulerAngles : public gmDataDrivenEffectComponentSingleStateBlock {
 public:
  static const gmParameterDescriptionFormal s_description[];
  static constexpr float c_degreesToRadians = 0.0174533f;

  explicit gmComponent_RotatedQuadWithEulerAngles(gmDataDrivenEffectComponentType* type);
  ~gmComponent_RotatedQuadWithEulerAngles() override;
  void RenderComponent(float localTime, gmDataDrivenEffectComponentInstance* instance,
                       gmEffectSceneNode* node) override;

 private:
  enum {
    Position,
    Orientation,
    Offset,
    USize,
    VSize,
    Heading,
    Pitch,
    Bank,
    Color,
    Tail,
    Count = Tail + c_spriteRenderTailCount
  };
  gmParameterSlot m_values[Count];
};
