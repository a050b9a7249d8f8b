/*
 * Draws one quad a call straight from the parameter slots and keeps no state between frames. The
 * state block supplies the render settings, and the shared primitive receives the placed centre,
 * the orientation and both sizes.
 */
#include "game/effects/components/GM_Component_Quad.h"

#include "game/effects/GM_SimplePrimitives.h"

const gmParameterDescriptionFormal gmComponent_Quad::s_description[] = {
    {ParameterTime_Component, ParameterType_Vector3D, "Position"},
    {ParameterTime_Component, ParameterType_Quaternion, "Orientation"},
    {ParameterTime_Component, ParameterType_Vector3D, "Offset"},
    {ParameterTime_Component, ParameterType_Float, "USize"},
    {ParameterTime_Component, ParameterType_Float, "VSize"},
    {ParameterTime_Component, ParameterType_Int, "Color"},
    GM_SPRITE_RENDER_TAIL,
    {ParameterTime_Component, ParameterType_None, nullptr},
};

gmComponent_Quad::gmComponent_Quad(gmDataDrivenEffectComponentType* type)
    : gmDataDrivenEffectComponentSingleStateBlock(type, m_values, s_description) {
  gmSetSpriteRenderTail(*this, Tail);
}

gmComponent_Quad::~gmComponent_Quad() = default;

void gmComponent_Quad::RenderComponent(float, gmDataDrivenEffectComponentInstance*, gmEffectSceneNode*) {
  // Has to precede the draw, since DrawQuad takes no texture or blend arguments.
  gmApplyComponentStateBlock(GetStateBlock());
  const mlQuaternion& orientation = gmSlotQuaternion(m_values[Orientation]);
  // The offset is turned before it is added: an offset of (1, 0, 0) under a half turn about z
  // moves the centre by (-1, 0, 0).
  const mlVector3D centre =
      gmSlotVector3D(m_values[Position]) + orientation.TransformVector(gmSlotVector3D(m_values[Offset]));
  gmSimplePrimitives::DrawQuad(centre, orientation, m_values[USize].f, m_values[VSize].f,
                               static_cast<unsigned int>(m_values[Color].i));
}
