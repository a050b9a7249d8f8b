/*
 * Shifts a mesh's texture by copying the current "UV Offset" into its record at each update.
 * Nothing is accumulated here, so the texture scrolls only if the parameter itself changes over
 * time.
 */
#include "game/effects/components/GM_Component_MeshTextureAnimation.h"

#include "game/effects/datadriven/GM_DDE_MeshData.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"

const gmParameterDescriptionFormal gmComponent_MeshTextureAnimation::s_description[] = {
    {ParameterTime_ConstantOnly, ParameterType_Mesh, "Mesh"},
    {ParameterTime_Component, ParameterType_Vector2D, "UV Offset"},
    {ParameterTime_Component, ParameterType_None, nullptr},
};

gmComponent_MeshTextureAnimation::gmComponent_MeshTextureAnimation(gmDataDrivenEffectComponentType* type)
    : gmComponent_MeshBase(type, m_values, s_description, gmComponent_MeshInstance::Kind_TextureOffset) {}

void gmComponent_MeshTextureAnimation::InitialiseParameters() {
  const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  SetVector2DConstant(1, zero);
}

void gmComponent_MeshTextureAnimation::Apply(gmDDE_MeshData& record, const gmComponent_MeshInstance&) {
  // The two-component slot is read through the 3D accessor; its z is ignored.
  const mlVector3D& uv = gmSlotVector3D(m_values[1]);
  record.textureOffsetEnabled = true;
  record.textureOffset = mlVector2D(uv.x, uv.y);
}
