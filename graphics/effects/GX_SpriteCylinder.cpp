/*
 * Draws a quad whose length is fixed by an axis vector and whose width is set at each render
 * square to both that axis and the line of sight. The inherited RenderQuad does the drawing.
 */
#include "graphics/effects/GX_SpriteCylinder.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Transform.h"

#include <cmath>

namespace {

constexpr const char* kAxisText = "Axis: (";
constexpr const char* kCylinderClassLevel = "gxxSpriteCylinder";

}  // namespace

const qorString gxxSpriteCylinder::typeName = "SpriteCylinder";

gxxSpriteCylinder::gxxSpriteCylinder() = default;

gxxSpriteCylinder::~gxxSpriteCylinder() = default;

void gxxSpriteCylinder::TransformCoordinates(const mlTransform& transform) {
  gxxEffectBase::TransformCoordinates(transform);
  m_axis = transform.TransformVector(m_axis);
}

const qorString& gxxSpriteCylinder::GetEffectType() const {
  return typeName;
}

void gxxSpriteCylinder::CloneData(gxxEffectBase& target) const {
  auto& cylinder = static_cast<gxxSpriteCylinder&>(target);
  CloneSpriteData(cylinder);
  cylinder.m_axis = m_axis;
}

void gxxSpriteCylinder::SerialiseData(pkSerialiser& s) {
  gxxSprite::SerialiseData(s);
  if (!SerialiseClassVersion(s, kCylinderClassLevel)) return;
  SerialiseFloats(s, kAxisText, &m_axis.x, 3);
}

gxBoundingVolume gxxSpriteCylinder::GetBoundingVolume() const {
  // Corners lie at the root of axis squared plus radius squared. Axis length 3 and radius 4 put
  // them at 5, inside the sphere's 6.4.
  return gxBoundingVolume(m_position, std::sqrt(m_axis.MagnitudeSquared() + 2.0f * m_radius * m_radius));
}

void gxxSpriteCylinder::Render(const mlMatrix3x4& camera) {
  mlVector3D side = mlVectorCross(m_axis, m_position - camera.row3);
  const float length = side.Magnitude();
  // The cross product is also zero for an axis of length 0, the initial value, so SetAxis must
  // come before anything is drawn.
  if (length == 0.0f) return;
  side *= m_radius / length;
  RenderQuad(camera, side, m_axis);
}
