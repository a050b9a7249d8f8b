/*
 * Draws one cell of a texture grid on a freely oriented quad. The constructor ties the value slots
 * to their parameter descriptions. When rendered, the slots are checked first, then the state
 * block is applied and the quad is drawn, so a rejected frame leaves the device's state untouched.
 */
#include "game/effects/components/GM_Component_AnimatedQuad.h"

#include "game/effects/GM_SimplePrimitives.h"

// The entries keep the order of the slot enum, because rendering reads the values by those
// indices.
const gmParameterDescriptionFormal gmComponent_AnimatedQuad::s_description[] = {
    {ParameterTime_Component, ParameterType_Vector3D, "Position"},
    {ParameterTime_Component, ParameterType_Quaternion, "Orientation"},
    {ParameterTime_Component, ParameterType_Vector3D, "Offset"},
    {ParameterTime_Component, ParameterType_Float, "USize"},
    {ParameterTime_Component, ParameterType_Float, "VSize"},
    {ParameterTime_Component, ParameterType_Int, "Color"},
    {ParameterTime_Component, ParameterType_Int, "Columns"},
    {ParameterTime_Component, ParameterType_Int, "Rows"},
    {ParameterTime_Component, ParameterType_Float, "Frame"},
    GM_SPRITE_RENDER_TAIL,
    {ParameterTime_Component, ParameterType_None, nullptr},
};

gmComponent_AnimatedQuad::gmComponent_AnimatedQuad(gmDataDrivenEffectComponentType* type)
    : gmDataDrivenEffectComponentSingleStateBlock(type, m_values, s_description) {
  gmSetSpriteRenderTail(*this, Tail);
}

gmComponent_AnimatedQuad::~gmComponent_AnimatedQuad() = default;

bool gmComponent_AnimatedQuad::FrameDrawn(int columns, int rows, float frame) {
  // A grid without frames has no rectangle to show (and would divide by zero).
  if (columns < 1 || rows < 1) return false;
  // NaN fails both comparisons and so draws nothing.
  return frame >= 0.0f && frame <= static_cast<float>(columns * rows);
}

void gmComponent_AnimatedQuad::RenderComponent(float, gmDataDrivenEffectComponentInstance*, gmEffectSceneNode*) {
  const int columns = m_values[Columns].i, rows = m_values[Rows].i;
  const float frame = m_values[Frame].f;
  if (!FrameDrawn(columns, rows, frame)) return;
  gmApplyComponentStateBlock(GetStateBlock());
  const mlQuaternion& orientation = gmSlotQuaternion(m_values[Orientation]);
  // The offset is turned by the quad's orientation before it is added, so it moves with the quad's
  // own axes while Position does not.
  const mlVector3D centre =
      gmSlotVector3D(m_values[Position]) + orientation.TransformVector(gmSlotVector3D(m_values[Offset]));
  // The cast drops the fraction: in a 4 x 2 grid, a Frame of 5.9 shows frame 5.
  gmSimplePrimitives::DrawAnimatedQuad(centre, orientation, m_values[USize].f, m_values[VSize].f,
                                       static_cast<unsigned int>(m_values[Color].i), columns, rows,
                                       static_cast<int>(frame));
}
