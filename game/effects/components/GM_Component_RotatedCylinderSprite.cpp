/*
 * Draws a beam from a start point along a direction that two angles steer away from an
 * orientation's X axis. RenderComponent gets the unit direction from Direction, scales it by the
 * length to find the far end and passes both ends to the shared cylinder primitive. No state is
 * kept between frames.
 */
#include "game/effects/components/GM_Component_RotatedCylinderSprite.h"

#include "game/effects/components/GM_Component_CylinderSprite.h"
#include "game/effects/GM_SimplePrimitives.h"

const gmParameterDescriptionFormal gmComponent_RotatedCylinderSprite::s_description[] = {
    {ParameterTime_Component, ParameterType_Vector3D, "Position"},
    {ParameterTime_Component, ParameterType_Quaternion, "Orientation"},
    {ParameterTime_Component, ParameterType_Float, "Length"},
    {ParameterTime_Component, ParameterType_Float, "Radius"},
    {ParameterTime_Component, ParameterType_Int, "Color"},
    {ParameterTime_Component, ParameterType_Float, "Tile"},
    {ParameterTime_Component, ParameterType_Float, "TextureOffset"},
    {ParameterTime_Component, ParameterType_Float, "Angle1"},
    {ParameterTime_Component, ParameterType_Float, "Angle2"},
    GM_SPRITE_RENDER_TAIL,
    {ParameterTime_Component, ParameterType_None, nullptr},
};

gmComponent_RotatedCylinderSprite::gmComponent_RotatedCylinderSprite(gmDataDrivenEffectComponentType* type)
    : gmDataDrivenEffectComponentSingleStateBlock(type, m_values, s_description) {
  gmSetSpriteRenderTail(*this, Tail);
}

gmComponent_RotatedCylinderSprite::~gmComponent_RotatedCylinderSprite() = default;

mlVector3D gmComponent_RotatedCylinderSprite::Direction(const mlQuaternion& orientation, float angle1, float angle2) {
  // Turned in local space: an angle of 0 leaves (1, 0, 0) and a half turn gives (-1, 0, 0).
  const mlVector3D a = mlQuaternion(mlAxis::Y, angle2).TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
  // Orienting the vector after the local turn amounts to turning it about the orientation's own Y
  // axis.
  const mlVector3D b = orientation.TransformVector(a);
  const mlVector3D c = orientation.TransformVectorX();
  // "Angle2" sets how far the beam opens from the X axis and "Angle1" sweeps it round that axis.
  // With "Angle2" at 0 the beam lies on the axis and "Angle1" has no effect.
  return mlQuaternion(c, angle1).TransformVector(b);
}

void gmComponent_RotatedCylinderSprite::RenderComponent(float, gmDataDrivenEffectComponentInstance*,
                                                        gmEffectSceneNode*) {
  gmApplyComponentStateBlock(GetStateBlock());
  const mlVector3D& from = gmSlotVector3D(m_values[Position]);
  // Used for the far end and for the texture repeats, so both follow the same length.
  const float length = m_values[Length].f;
  const mlVector3D to =
      from + Direction(gmSlotQuaternion(m_values[Orientation]), m_values[Angle1].f, m_values[Angle2].f) * length;
  gmSimplePrimitives::DrawCylinderSprite(from, to, m_values[Radius].f, static_cast<unsigned int>(m_values[Color].i),
                                         nullptr, m_values[TextureOffset].f,
                                         gmComponent_CylinderSprite::TextureRepeats(m_values[Tile].f, length));
}
