// "Rotated Cylinder Sprite": a "Cylinder Sprite" whose direction is the X axis of "Orientation" turned by two
// angles in radians: "Angle2" turns it about the orientation's Y axis, then "Angle1" about its X axis.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponentSingleStateBlock.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"

class gmComponent_RotatedCylinderSprite : public gmDataDrivenEffectComponentSingleStateBlock {
 public:
  static const gmParameterDescriptionFormal s_description[];

  explicit gmComponent_RotatedCylinderSprite(gmDataDrivenEffectComponentType* type);
  ~gmComponent_RotatedCylinderSprite() override;
  void RenderComponent(float localTime, gmDataDrivenEffectComponentInstance* instance,
                       gmEffectSceneNode* node) override;

  // The beam's unit direction.
  static mlVector3D Direction(const mlQuaternion& orientation, float angle1, float angle2);

 private:
  enum {
    Position,
    Orientation,
    Length,
    Radius,
    Color,
    Tile,
    TextureOffset,
    Angle1,
    Angle2,
    Tail,
    Count = Tail + c_spriteRenderTailCount
  };
  gmParameterSlot m_values[Count];
};
