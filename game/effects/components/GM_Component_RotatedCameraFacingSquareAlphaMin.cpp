/*
 * Draws a rotated sprite with a temporary alpha minimum on the render device. RenderComponent
 * reads the current minimum, applies the state block, sets its own value, draws and restores what
 * it read. That order matters because the device state is shared with whatever draws next.
 */
#include "game/effects/components/GM_Component_RotatedCameraFacingSquareAlphaMin.h"

#include "game/effects/GM_SimplePrimitives.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"
#include "graphics/device/GX_PS2RenderStates.h"
#include "graphics/device/GX_RenderDeviceBase.h"

const gmParameterDescriptionFormal gmComponent_RotatedCameraFacingSquareAlphaMin::s_description[] = {
    {ParameterTime_Component, ParameterType_Vector3D, "Position"},
    {ParameterTime_Component, ParameterType_Float, "Angle"},
    {ParameterTime_Component, ParameterType_Float, "Size"},
    {ParameterTime_Component, ParameterType_Int, "Color"},
    {ParameterTime_ConstantOnly, ParameterType_Texture, "Texture"},
    {ParameterTime_ConstantOnly, ParameterType_Int, "Pixel Blend Mode"},
    {ParameterTime_Component, ParameterType_Int, "Pixel Blend Alpha Min"},
    {ParameterTime_Component, ParameterType_None, nullptr},
};

gmComponent_RotatedCameraFacingSquareAlphaMin::gmComponent_RotatedCameraFacingSquareAlphaMin(
    gmDataDrivenEffectComponentType* type)
    : gmDataDrivenEffectComponentSingleStateBlock(type, m_values, s_description) {
  SetPointerConstant(Texture, nullptr);
  SetIntConstant(PixelBlendMode, 0);
}

gmComponent_RotatedCameraFacingSquareAlphaMin::~gmComponent_RotatedCameraFacingSquareAlphaMin() = default;

void gmComponent_RotatedCameraFacingSquareAlphaMin::RenderComponent(float, gmDataDrivenEffectComponentInstance*,
                                                                    gmEffectSceneNode*) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  // The blend mode decides which state holds the minimum, so the read, the change and the restore
  // all have to use this one result.
  const gxRenderState minimum =
      gxPixelBlendToRenderStateForMin(static_cast<gxPixelBlendMode>(m_values[PixelBlendMode].i));
  // Read before the state block is applied, so the saved value is the one in force on entry.
  const int found = device->GetRenderState(minimum);
  gmApplyComponentStateBlock(GetStateBlock());
  // Follows the state block so that applying the block cannot replace this value before the draw.
  device->SetRenderState(minimum, m_values[PixelBlendAlphaMin].i);
  gmSimplePrimitives::DrawRotatedSprite(gmSlotVector3D(m_values[Position]), m_values[Size].f, m_values[Angle].f,
                                        static_cast<unsigned int>(m_values[Color].i));
  // Without this, later draws using the same state would inherit this sprite's minimum.
  device->SetRenderState(minimum, found);
}
