/*
 * Recolours a mesh by writing factors and an offset into its record at each update. Taking the
 * record is the base's work, and clearing the enable flag again is the instance's, chosen by
 * Kind_Colour.
 */
#include "game/effects/components/GM_Component_MeshColorAnimation.h"

#include "game/effects/datadriven/GM_DDE_MeshData.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"

// Row order is slot order: the indices 1 to 3 below count rows of this list.
const gmParameterDescriptionFormal gmComponent_MeshColorAnimation::s_description[] = {
    {ParameterTime_ConstantOnly, ParameterType_Mesh, "Mesh"},
    {ParameterTime_Component, ParameterType_Vector3D, "RGB Factor"},
    {ParameterTime_Component, ParameterType_Float, "Alpha Factor"},
    {ParameterTime_Component, ParameterType_Int, "Color Offset"},
    {ParameterTime_Component, ParameterType_None, nullptr},
};

gmComponent_MeshColorAnimation::gmComponent_MeshColorAnimation(gmDataDrivenEffectComponentType* type)
    : gmComponent_MeshBase(type, m_values, s_description, gmComponent_MeshInstance::Kind_Colour) {}

void gmComponent_MeshColorAnimation::InitialiseParameters() {
  const float one[4] = {1.0f, 1.0f, 1.0f, 0.0f};
  SetVector3DConstant(1, one);
  SetFloatConstant(2, 1.0f);
  SetIntConstant(3, 0);
}

void gmComponent_MeshColorAnimation::Apply(gmDDE_MeshData& record, const gmComponent_MeshInstance&) {
  record.colourTransformEnabled = true;
  record.colourScale = gmSlotVector3D(m_values[1]);
  record.alphaScale = m_values[2].f;
  // The int slot only carries the bits of the packed colour, so -1 arrives as 0xFFFFFFFF.
  record.colourOffset = static_cast<std::uint32_t>(m_values[3].i);
}
