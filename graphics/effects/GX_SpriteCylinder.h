// A sprite that spans a fixed axis and turns about it to face the camera, as a beam or a trunk would.
#pragma once
#include "graphics/effects/GX_Sprite.h"

class gxxSpriteCylinder : public gxxSprite {
 public:
  gxxSpriteCylinder();
  ~gxxSpriteCylinder() override;

  // Also turns the axis.
  void TransformCoordinates(const mlTransform& transform) override;
  const qorString& GetEffectType() const override;
  void CloneData(gxxEffectBase& target) const override;
  void SerialiseData(pkSerialiser& s) override;
  // Nothing when the camera looks along the axis.
  void Render(const mlMatrix3x4& camera) override;
  gxBoundingVolume GetBoundingVolume() const override;

  const mlVector3D& GetAxis() const { return m_axis; }
  void SetAxis(const mlVector3D& axis) { m_axis = axis; }

  static const qorString typeName;

 private:
  // Half the quad's length along the cylinder, as a vector.
  mlVector3D m_axis = mlVector3D(0.0f, 0.0f, 0.0f);
};
