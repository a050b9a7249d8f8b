/*
 * Draws one quad whose extra turn is built from three angles at each render call. The constructor
 * sets the angles to zero, so they add no turn until given values. RenderComponent applies the
 * state block, finds the centre from position, orientation and offset, then converts the angles to
 * a quaternion and combines it with the orientation.
 */
#include "game/effects/components/GM_Component_RotatedQuadWithEulerAngles.h"

#include "foundation/maths/ML_EulerAngles.h"
#include "game/effects/GM_SimplePrimitives.h"

// Row order has to match the enum, since slots are read by index; a new row needs its enumerator
// at the same place, before the tail.
const gmParameterDescriptionFormal gmComponent_RotatedQuadWithEulerAngles::s_description[] = {
    {ParameterTime_Component, ParameterType_Vector3D, "Position"},
    {ParameterTime_Component, ParameterType_Quaternion, "Orientation"},
    {ParameterTime_Component, ParameterType_Vector3D, "Offset"},
    {ParameterTime_Component, ParameterType_Float, "USize"},
    {ParameterTime_Component, ParameterType_Float, "VSize"},
    {ParameterTime_Component, ParameterType_Float, "Heading (deg)"},
    {ParameterTime_Component, ParameterType_Float, "Pitch (deg)"},
    {ParameterTime_Component, ParameterType_Float, "Bank (deg)"},
    {ParameterTime_Component, ParameterType_Int, "Color"},
    GM_SPRITE_RENDER_TAIL,
    {ParameterTime_Component, ParameterType_None, nullptr},
};

gmComponent_RotatedQuadWithEulerAngles::gmComponent_RotatedQuadWithEulerAngles(gmDataDrivenEffectComponentType* type)
    : gmDataDrivenEffectComponentSingleStateBlock(type, m_values, s_description) {
  gmSetSpriteRenderTail(*this, Tail);
  SetFloatConstant(Heading, 0.0f);
  SetFloatConstant(Pitch, 0.0f);
  SetFloatConstant(Bank, 0.0f);
}

gmComponent_RotatedQuadWithEulerAngles::~gmComponent_RotatedQuadWithEulerAngles() = default;

void gmComponent_RotatedQuadWithEulerAngles::RenderComponent(float, gmDataDrivenEffectComponentInstance*,
                                                             gmEffectSceneNode*) {
  gmApplyComponentStateBlock(GetStateBlock());
  const mlQuaternion& orientation = gmSlotQuaternion(m_values[Orientation]);
  const mlVector3D centre =
      gmSlotVector3D(m_values[Position]) + orientation.TransformVector(gmSlotVector3D(m_values[Offset]));
  // The angles go in as bank, pitch, heading, the reverse of their table order, with pitch and
  // heading negated. A heading of 90 becomes about -1.5708 radians, while a bank of 90 stays
  // positive.
  const mlQuaternion turn = mlQuaternionFromEulerAngles(mlEulerAngles(m_values[Bank].f * c_degreesToRadians,
                                                                      -m_values[Pitch].f * c_degreesToRadians,
                                                                      -m_values[Heading].f * c_degreesToRadians));
  gmSimplePrimitives::DrawQuad(centre, orientation * turn, m_values[USize].f, m_values[VSize].f,
                               static_cast<unsigned int>(m_values[Color].i));
}
