// "Cylinder Sprite": a beam "Radius" either side of the line from "Position" along "FowardDirection" x
// "Length" (the direction is not normalised: its length scales the beam), turned to face the camera. The
// texture starts at "TextureOffset" and repeats "Tile" times per unit of "Length", or once along the whole
// beam when "Tile" is not above 0.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponentSingleStateBlock.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"

class gmComponent_CylinderSprite : public gmDataDrivenEffectComponentSingleStateBlock {
 public:
  static const gmParameterDescriptionFormal s_description[];

  explicit gmComponent_CylinderSprite(gmDataDrivenEffectComponentType* type);
  ~gmComponent_CylinderSprite() override;
  void RenderComponent(float localTime, gmDataDrivenEffectComponentInstance* instance,
                       gmEffectSceneNode* node) override;

  // The texture's repeats along a beam: "Tile" x "Length" when "Tile" > 0, else 1.
  static float TextureRepeats(float tile, float length) { return tile > 0.0f ? tile * length : 1.0f; }

 private:
  enum {
    Position,
    FowardDirection,
    Length,
    Radius,
    Color,
    Tile,
    TextureOffset,
    Tail,
    Count = Tail + c_spriteRenderTailCount
  };
  gmParameterSlot m_values[Count];
};
