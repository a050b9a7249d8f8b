/*
 * Draws one quad per render call from values held in a slot array. The constructor ties that array
 * to the parameter table and sets up the render slots at its end; RenderComponent then applies the
 * state block, places the centre and hands the combined turn to the quad drawer.
 */
#include "game/effects/components/GM_Component_RotatedQuad.h"

#include "game/effects/GM_SimplePrimitives.h"

// Rows must stay in the order of the enum, because RenderComponent picks slots by enum index; the
// None row ends the table.
const gmParameterDescriptionFormal gmComponent_RotatedQuad::s_description[] = {
    {ParameterTime_Component, ParameterType_Vector3D, "Position"},
    {ParameterTime_Component, ParameterType_Quaternion, "Orientation"},
    {ParameterTime_Component, ParameterType_Quaternion, "Rotation"},
    {ParameterTime_Component, ParameterType_Vector3D, "Offset"},
    {ParameterTime_Component, ParameterType_Float, "USize"},
    {ParameterTime_Component, ParameterType_Float, "VSize"},
    {ParameterTime_Component, ParameterType_Int, "Color"},
    GM_SPRITE_RENDER_TAIL,
    {ParameterTime_Component, ParameterType_None, nullptr},
};

gmComponent_RotatedQuad::gmComponent_RotatedQuad(gmDataDrivenEffectComponentType* type)
    : gmDataDrivenEffectComponentSingleStateBlock(type, m_values, s_description) {
  gmSetSpriteRenderTail(*this, Tail);
}

gmComponent_RotatedQuad::~gmComponent_RotatedQuad() = default;

void gmComponent_RotatedQuad::RenderComponent(float, gmDataDrivenEffectComponentInstance*, gmEffectSceneNode*) {
  gmApplyComponentStateBlock(GetStateBlock());
  // Only this quaternion moves the centre, so changing Rotation spins the quad about its own
  // centre without shifting it.
  const mlQuaternion& orientation = gmSlotQuaternion(m_values[Orientation]);
  const mlVector3D centre =
      gmSlotVector3D(m_values[Position]) + orientation.TransformVector(gmSlotVector3D(m_values[Offset]));
  gmSimplePrimitives::DrawQuad(centre, orientation * gmSlotQuaternion(m_values[Rotation]), m_values[USize].f,
                               m_values[VSize].f, static_cast<unsigned int>(m_values[Color].i));
}
