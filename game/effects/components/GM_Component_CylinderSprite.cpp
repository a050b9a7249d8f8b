/*
 * Draws a textured beam between two points worked out from a start, a direction and a length.
 * Rendering applies the state block, finds the far end and passes both ends on with the radius,
 * colour and texture mapping.
 */
#include "game/effects/components/GM_Component_CylinderSprite.h"

#include "game/effects/GM_SimplePrimitives.h"

const gmParameterDescriptionFormal gmComponent_CylinderSprite::s_description[] = {
    {ParameterTime_Component, ParameterType_Vector3D, "Position"},
    {ParameterTime_Component, ParameterType_Vector3D, "FowardDirection"},
    {ParameterTime_Component, ParameterType_Float, "Length"},
    {ParameterTime_Component, ParameterType_Float, "Radius"},
    {ParameterTime_Component, ParameterType_Int, "Color"},
    {ParameterTime_Component, ParameterType_Float, "Tile"},
    {ParameterTime_Component, ParameterType_Float, "TextureOffset"},
    GM_SPRITE_RENDER_TAIL,
    {ParameterTime_Component, ParameterType_None, nullptr},
};

gmComponent_CylinderSprite::gmComponent_CylinderSprite(gmDataDrivenEffectComponentType* type)
    : gmDataDrivenEffectComponentSingleStateBlock(type, m_values, s_description) {
  gmSetSpriteRenderTail(*this, Tail);
}

gmComponent_CylinderSprite::~gmComponent_CylinderSprite() = default;

void gmComponent_CylinderSprite::RenderComponent(float, gmDataDrivenEffectComponentInstance*, gmEffectSceneNode*) {
  gmApplyComponentStateBlock(GetStateBlock());
  const mlVector3D& from = gmSlotVector3D(m_values[Position]);
  const float length = m_values[Length].f;
  // A direction of (0, 2, 0) with a Length of 3 puts the far end 6 units from Position.
  const mlVector3D to = from + gmSlotVector3D(m_values[FowardDirection]) * length;
  // The repeats follow the Length slot, not the distance between the ends: with Tile 0.5 and
  // Length 3 the texture repeats 1.5 times, even if a longer direction stretches the beam.
  gmSimplePrimitives::DrawCylinderSprite(from, to, m_values[Radius].f, static_cast<unsigned int>(m_values[Color].i),
                                         nullptr, m_values[TextureOffset].f, TextureRepeats(m_values[Tile].f, length));
}
