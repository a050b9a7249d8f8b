/*
 * Draws a camera-facing sprite whose turn is the sum of a parameter and an angle built up over
 * time. UpdateComponent advances the angle held in the instance, and RenderComponent only reads
 * it, so drawing does not change the spin. The constructor fills the shared render slots and
 * InitialiseParameters the component's own defaults.
 */
#include "game/effects/components/GM_Component_RotatedCameraFacingSquare.h"

#include "foundation/maths/ML_Scalar.h"
#include "game/effects/components/GM_Component_RotatedCameraFacingSquareInstance.h"
#include "game/effects/GM_SimplePrimitives.h"

const gmParameterDescriptionFormal gmComponent_RotatedCameraFacingSquare::s_description[] = {
    {ParameterTime_Component, ParameterType_Vector3D, "Position"},
    {ParameterTime_Component, ParameterType_Float, "Angle"},
    {ParameterTime_Component, ParameterType_Float, "Size"},
    {ParameterTime_Component, ParameterType_Int, "Color"},
    GM_SPRITE_RENDER_TAIL,
    {ParameterTime_Component, ParameterType_Float, "Spin Rate"},
    {ParameterTime_Component, ParameterType_None, nullptr},
};

gmComponent_RotatedCameraFacingSquare::gmComponent_RotatedCameraFacingSquare(gmDataDrivenEffectComponentType* type)
    : gmDataDrivenEffectComponentSingleStateBlock(type, m_values, s_description) {
  gmSetSpriteRenderTail(*this, Tail);
}

gmComponent_RotatedCameraFacingSquare::~gmComponent_RotatedCameraFacingSquare() = default;

void gmComponent_RotatedCameraFacingSquare::InitialiseParameters() {
  SetFloatConstant(Angle, 0.0f);
  SetFloatConstant(Size, 1.0f);
  // -1 has every bit set, so the cast to unsigned in RenderComponent yields 0xFFFFFFFF.
  SetIntConstant(Color, -1);
  SetFloatConstant(SpinRate, 0.0f);
}

gmDataDrivenEffectComponentInstance* gmComponent_RotatedCameraFacingSquare::CreateInstance() {
  return new gmComponent_RotatedCameraFacingSquareInstance;
}

void gmComponent_RotatedCameraFacingSquare::UpdateComponent(float frameTime, float,
                                                            gmDataDrivenEffectComponentInstance* instance) {
  auto* square = static_cast<gmComponent_RotatedCameraFacingSquareInstance*>(instance);
  // Adding up per frame, rather than multiplying the rate by the total time, lets "Spin Rate"
  // change without a jump in angle. Wrapping keeps the sum small and so precise: 3.1 + 0.1 s x 1 =
  // 3.2 becomes about -3.083.
  square->m_spin = mlAngleNormalise(square->m_spin + frameTime * m_values[SpinRate].f);
}

void gmComponent_RotatedCameraFacingSquare::RenderComponent(float, gmDataDrivenEffectComponentInstance* instance,
                                                            gmEffectSceneNode*) {
  gmApplyComponentStateBlock(GetStateBlock());
  const float spin = static_cast<const gmComponent_RotatedCameraFacingSquareInstance*>(instance)->m_spin;
  gmSimplePrimitives::DrawRotatedSprite(gmSlotVector3D(m_values[Position]), m_values[Size].f, m_values[Angle].f + spin,
                                        static_cast<unsigned int>(m_values[Color].i));
}
