/*
 * Draws one cell of a texture grid as a sprite that takes a position and a size but no
 * orientation. Rendering reads the grid slots, lets the animated quad's frame test decide whether
 * anything is drawn, and only then applies the state block and draws.
 */
#include "game/effects/components/GM_Component_CameraFacingAnimatedSquare.h"

#include "game/effects/components/GM_Component_AnimatedQuad.h"
#include "game/effects/GM_SimplePrimitives.h"

// New parameters need a matching slot in the enum at the same place, before the render tail, as
// values are read by index.
const gmParameterDescriptionFormal gmComponent_CameraFacingAnimatedSquare::s_description[] = {
    {ParameterTime_Component, ParameterType_Vector3D, "Position"},
    {ParameterTime_Component, ParameterType_Float, "Size"},
    {ParameterTime_Component, ParameterType_Int, "Color"},
    {ParameterTime_Component, ParameterType_Int, "Columns"},
    {ParameterTime_Component, ParameterType_Int, "Rows"},
    {ParameterTime_Component, ParameterType_Float, "Frame"},
    GM_SPRITE_RENDER_TAIL,
    {ParameterTime_Component, ParameterType_None, nullptr},
};

gmComponent_CameraFacingAnimatedSquare::gmComponent_CameraFacingAnimatedSquare(gmDataDrivenEffectComponentType* type)
    : gmDataDrivenEffectComponentSingleStateBlock(type, m_values, s_description) {
  gmSetSpriteRenderTail(*this, Tail);
}

gmComponent_CameraFacingAnimatedSquare::~gmComponent_CameraFacingAnimatedSquare() = default;

void gmComponent_CameraFacingAnimatedSquare::RenderComponent(float, gmDataDrivenEffectComponentInstance*,
                                                             gmEffectSceneNode*) {
  const int columns = m_values[Columns].i, rows = m_values[Rows].i;
  const float frame = m_values[Frame].f;
  // Sharing the quad's test keeps both components to the same frame range, and returning here
  // leaves the device's state untouched.
  if (!gmComponent_AnimatedQuad::FrameDrawn(columns, rows, frame)) return;
  gmApplyComponentStateBlock(GetStateBlock());
  // The fraction of Frame is dropped, so 2.75 shows frame 2 until the value reaches 3.
  gmSimplePrimitives::DrawLargeAnimatedSprite(gmSlotVector3D(m_values[Position]), m_values[Size].f,
                                              static_cast<unsigned int>(m_values[Color].i), columns, rows,
                                              static_cast<int>(frame));
}
