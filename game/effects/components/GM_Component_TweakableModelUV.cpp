/*
 * Draws a model's mesh with a shifted texture by swapping shader blocks around each draw. The
 * first construction that finds a shader manager looks up three blocks shared by all components of
 * this class. RenderMesh loads the texture transform once, then picks a block for each geometry
 * set from its vertex format.
 */
#include "game/effects/components/GM_Component_TweakableModelUV.h"

#include "game/effects/components/GM_Component_TweakableModel.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"
#include "game/render/shaders/GM_ShaderGroup.h"
#include "game/render/shaders/GM_ShaderManager.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_GeometrySet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"

#include <cmath>

unsigned int gmComponent_TweakableModelUV::s_shaderPCT = gxGeometrySet::kNoShaderBlock;
unsigned int gmComponent_TweakableModelUV::s_shaderPNT = gxGeometrySet::kNoShaderBlock;
unsigned int gmComponent_TweakableModelUV::s_shaderPT = gxGeometrySet::kNoShaderBlock;
bool gmComponent_TweakableModelUV::s_shadersFetched = false;

const gmParameterDescriptionFormal gmComponent_TweakableModelUV::s_TweakableModelUVParametersDescription[] = {
    GM_MODEL_BASE_PARAMETERS,
    {ParameterTime_ConstantOnly, ParameterType_Int, "Texture Palette Index"},
    {ParameterTime_Component, ParameterType_Vector2D, "UV Offset"},
    {ParameterTime_Component, ParameterType_None, nullptr},
};

gmComponent_TweakableModelUV::gmComponent_TweakableModelUV(gmDataDrivenEffectComponentType* type)
    : gmComponent_ModelBase_SingleStateBlock(type, m_values, s_TweakableModelUVParametersDescription) {
  m_values[TexturePaletteIndex] = gmIntSlot(0);
  // If no manager exists yet the flag stays false, so a component constructed later tries again;
  // after one successful pass the lookups are not repeated.
  if (!s_shadersFetched) {
    if (const gmShaderManager* shaders = gmShaderManager::GetInstance()) {
      s_shaderPCT = shaders->GetShaderBlock(gmShaderGroup_Effects, "gmShaderName_TextureTransformPCT");
      s_shaderPNT = shaders->GetShaderBlock(gmShaderGroup_Effects, "gmShaderName_TextureTransformPNT");
      s_shaderPT = shaders->GetShaderBlock(gmShaderGroup_Effects, "gmShaderName_TextureTransformPT");
      s_shadersFetched = true;
    }
  }
}

void gmComponent_TweakableModelUV::InitialiseExtraParameters() {
  gmInitialiseModelRenderParameters(*this);
  SetIntConstant(TexturePaletteIndex, 0);
  const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  SetVector2DConstant(UVOffset, zero);
}

void gmComponent_TweakableModelUV::LoadTextureOffset(float u, float v) {
  g_transformStateSource_texture.MarkChanged();
  mlMatrix4x4& m = *g_transformStateSource_texture.GetData();
  m.row0 = mlVector4D(1.0f, 0.0f, 0.0f, 0.0f);
  m.row1 = mlVector4D(0.0f, 1.0f, 0.0f, 0.0f);
  // Whole repeats are dropped and the sign is kept: 1.25 becomes 0.25 and -1.25 becomes -0.25. The
  // old w is carried over, and row2 is not written at all.
  m.row3 = mlVector4D(u - std::trunc(u), v - std::trunc(v), 0.0f, m.row3.w);
}

void gmComponent_TweakableModelUV::RenderMesh(gxMeshSurface* mesh, gmEffectSceneNode*) {
  // The slot holds a 2D value read through the 3D accessor, so only x and y are used.
  const mlVector3D& uv = gmSlotVector3D(m_values[UVOffset]);
  LoadTextureOffset(uv.x, uv.y);
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    gxGeometrySet* set = mesh->GetElement(i).GetGeometrySet();
    if (set == nullptr) continue;
    const int format = set->GetVertexFormat();
    // The closing 0 never reaches a set, because formats outside 5 to 7 leave through the next
    // branch.
    const unsigned int block = format == 7 ? s_shaderPCT : format == 6 ? s_shaderPNT : format == 5 ? s_shaderPT : 0;
    // Other formats have no matching transform block, so they are drawn with the block they
    // already carry.
    if (format < 5 || format > 7) {
      device->RenderGeometrySet(*set, nullptr);
      continue;
    }
    // The block belongs to the geometry set, not to this component, so it is put back after the
    // draw; otherwise later draws of the set would keep the transform block.
    const unsigned int previous = set->GetShaderBlock();
    set->SetShaderBlock(block);
    device->RenderGeometrySet(*set, nullptr);
    set->SetShaderBlock(previous);
  }
}
