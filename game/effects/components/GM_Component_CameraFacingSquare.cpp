/*
 * Draws a square as a single point sprite through the device's microcode primitive renderer.
 * Rendering applies the state block, sets the sprite shader's corner offsets and radii, then sends
 * one vertex between the start and end of a sprite set. The shader settings are static and not put
 * back, so they are set again for every draw.
 */
#include "game/effects/components/GM_Component_CameraFacingSquare.h"

#include "graphics/device/GX_MicrocodePrimitive.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Shader_DualTransformSprite.h"

const gmParameterDescriptionFormal gmComponent_CameraFacingSquare::s_description[] = {
    {ParameterTime_Component, ParameterType_Vector3D, "Position"},
    {ParameterTime_Component, ParameterType_Float, "Size"},
    {ParameterTime_Component, ParameterType_Int, "Color"},
    GM_SPRITE_RENDER_TAIL,
    {ParameterTime_Component, ParameterType_None, nullptr},
};

gmComponent_CameraFacingSquare::gmComponent_CameraFacingSquare(gmDataDrivenEffectComponentType* type)
    : gmDataDrivenEffectComponentSingleStateBlock(type, m_values, s_description) {}

gmComponent_CameraFacingSquare::~gmComponent_CameraFacingSquare() = default;

// The render tail is filled in here and not in the constructor, so the tail slots depend on this
// call coming before the component is used.
void gmComponent_CameraFacingSquare::InitialiseParameters() {
  gmSetSpriteRenderTail(*this, Tail);
}

void gmComponent_CameraFacingSquare::RenderComponent(float, gmDataDrivenEffectComponentInstance*, gmEffectSceneNode*) {
  gmApplyComponentStateBlock(GetStateBlock());
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  // The sprite set calls belong to the microcode renderer, so with another kind of renderer
  // nothing is drawn, though the state block has already been applied.
  auto* sprites = dynamic_cast<gxMicrocodePrimitive*>(device->GetPrimitiveRenderer());
  if (sprites == nullptr) return;
  // The shader negates the first offset for its first corner: (1, 1) and (1, 1) span the square from
  // (-1, -1) to (1, 1). (Passing (-1, -1) for the first would put both corners at (1, 1): no square at all.)
  const mlVector3D offsets[2] = {mlVector3D(1.0f, 1.0f, 0.0f), mlVector3D(1.0f, 1.0f, 0.0f)};
  gxShader_DualTransformSprite::SetSpriteOffsets(offsets);
  gxShader_DualTransformSprite::SetSpriteRadius(1.0f);
  gxShader_DualTransformSprite::SetSpriteRadiusMax(128.0f);
  sprites->PrimitiveStartSpriteSet();
  // The size is scaled on the way to the shader: a Size of 2 is sent as 12.74.
  sprites->PrimitiveAddSpriteVertex(&gmSlotVector3D(m_values[Position]), static_cast<unsigned int>(m_values[Color].i),
                                    m_values[Size].f * primitiveRenderSizeFactor);
  sprites->PrimitiveEndSpriteSet();
}
