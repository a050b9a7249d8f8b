#include "graphics/effects/GX_SpriteEllipse.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Matrix3x4.h"

namespace {

// The ellipse part's texts, in the order they are written.
constexpr const char* kUAxisText = "U Axis: (";
constexpr const char* kVAxisText = "V Axis: (";
constexpr const char* kWAxisText = "W Axis: (";
constexpr const char* kScaleText = "Scale: (";

constexpr const char* kEllipseClassLevel = "gxxSpriteEllipse";

// `v` normalised; false for a vector of length 0.
bool NormalisedDirection(mlVector3D& v) {
  const float length = v.Magnitude();
  if (length == 0.0f) return false;
  v *= 1.0f / length;
  return true;
}

}  // namespace

const qorString gxxSpriteEllipse::typeName = "SpriteEllipse";

gxxSpriteEllipse::gxxSpriteEllipse() = default;

gxxSpriteEllipse::~gxxSpriteEllipse() = default;

const qorString& gxxSpriteEllipse::GetEffectType() const {
  return typeName;
}

void gxxSpriteEllipse::CloneData(gxxEffectBase& target) const {
  auto& ellipse = static_cast<gxxSpriteEllipse&>(target);
  CloneSpriteData(ellipse);
  ellipse.m_uAxis = m_uAxis;
  ellipse.m_vAxis = m_vAxis;
  ellipse.m_wAxis = m_wAxis;
  ellipse.m_scale = m_scale;
}

void gxxSpriteEllipse::SerialiseData(pkSerialiser& s) {
  gxxSprite::SerialiseData(s);
  if (!SerialiseClassVersion(s, kEllipseClassLevel)) return;
  SerialiseFloats(s, kUAxisText, &m_uAxis.x, 3);
  SerialiseFloats(s, kVAxisText, &m_vAxis.x, 3);
  SerialiseFloats(s, kWAxisText, &m_wAxis.x, 3);
  SerialiseFloats(s, kScaleText, &m_scale.x, 3);
}

gxBoundingVolume gxxSpriteEllipse::GetBoundingVolume() const {
  return gxBoundingVolume(m_position, m_scale.Magnitude());
}

void gxxSpriteEllipse::Render(const mlMatrix3x4& camera) {
  // The ellipsoid's shape E = sum of scale_i * axis_i axis_i^T, applied to a direction.
  const auto shape = [this](const mlVector3D& v) {
    return m_uAxis * (m_scale.x * (m_uAxis * v)) + m_vAxis * (m_scale.y * (m_vAxis * v)) +
           m_wAxis * (m_scale.z * (m_wAxis * v));
  };
  const mlVector3D d = m_position - camera.row3;
  // Both directions lie across the line of sight: h along the screen's horizontal, k its vertical.
  mlVector3D h = mlVectorCross(camera.row2, d);
  if (!NormalisedDirection(h)) return;
  mlVector3D k = mlVectorCross(h, d);
  if (!NormalisedDirection(k)) return;
  RenderQuad(camera, shape(k), shape(h));
}
