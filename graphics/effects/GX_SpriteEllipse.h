// A sprite drawn as the outline quad of an ellipsoid given by three axes and its extents along them.
#pragma once
#include "graphics/effects/GX_Sprite.h"

class gxxSpriteEllipse : public gxxSprite {
 public:
  gxxSpriteEllipse();
  ~gxxSpriteEllipse() override;

  const qorString& GetEffectType() const override;
  void CloneData(gxxEffectBase& target) const override;
  void SerialiseData(pkSerialiser& s) override;
  // Nothing when the camera is at the centre or looks straight down its up axis.
  void Render(const mlMatrix3x4& camera) override;
  // A sphere of radius |scale|; the effect radius is not used.
  gxBoundingVolume GetBoundingVolume() const override;

  void SetAxes(const mlVector3D& u, const mlVector3D& v, const mlVector3D& w) {
    m_uAxis = u;
    m_vAxis = v;
    m_wAxis = w;
  }
  void SetScale(const mlVector3D& scale) { m_scale = scale; }
  const mlVector3D& GetUAxis() const { return m_uAxis; }
  const mlVector3D& GetVAxis() const { return m_vAxis; }
  const mlVector3D& GetWAxis() const { return m_wAxis; }
  const mlVector3D& GetScale() const { return m_scale; }

  static const qorString typeName;

 private:
  // The ellipsoid's principal directions and its extents along them.
  mlVector3D m_uAxis = mlVector3D(1.0f, 0.0f, 0.0f);
  mlVector3D m_vAxis = mlVector3D(0.0f, 1.0f, 0.0f);
  mlVector3D m_wAxis = mlVector3D(0.0f, 0.0f, 1.0f);
  mlVector3D m_scale = mlVector3D(0.0f, 0.0f, 0.0f);
};
