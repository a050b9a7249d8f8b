/*
 * Prepares a mesh surface to show a movie frame through a scaled texture transform. The
 * constructor binds the shader block to the surface's geometry sets once; after that PreRender and
 * PostRender bracket the draw. Both act on shared device state, and PostRender puts back only the
 * depth writes, while the global texture transform keeps its scale until it is next set.
 */
#include "game/ui/movies/GM_UIFMVScreenBehaviour.h"

#include "foundation/maths/ML_Matrix4x4.h"
#include "game/render/shaders/GM_ShaderGroup.h"
#include "game/render/shaders/GM_ShaderManager.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_MeshSurfaceUtil.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_VisitorApplyShaderBlock.h"
#include "graphics/scene/GX_VisitorForEachElement.h"
#include "graphics/scene/GX_VisitorForEachGeometrySet.h"

gmUIFMVScreenBehaviour::gmUIFMVScreenBehaviour(gxSceneNode* node, float uShare, float vShare)
    : m_uShare(uShare), m_vShare(vShare) {
  gmShaderManager* shaders = gmShaderManager::GetInstance();
  if (shaders != nullptr) shaders->LoadShaderGroup(gmShaderGroup_UI);
  gxMeshSurface* surface = gxMeshSurfaceUtil::DynamicCastToMeshSurface(node);
  if (surface == nullptr) return;
  const unsigned int block =
      shaders != nullptr ? shaders->GetShaderBlock(gmShaderGroup_UI, "TextureTransform") : gmDefaultShaderBlock;
  const gxVisitor_ApplyShaderBlock apply(block);
  const gxVisitor_ForEachGeometrySet sets(apply);
  gxVisitor_ForEachElement(sets).Visit(*surface);
}

// The private constructor takes the shares but binds no shader block, so no node is touched by
// cloning.
gxSceneNodeBehaviour* gmUIFMVScreenBehaviour::Clone() const {
  return new gmUIFMVScreenBehaviour(m_uShare, m_vShare);
}

void gmUIFMVScreenBehaviour::PreRender() {
  mlMatrix4x4& transform = *g_transformStateSource_texture.GetData();
  transform = mlMatrix4x4Identity;
  // With shares of 0.625 and 0.875, as fmvStream gives, the texture corner (1, 1) maps to (0.625,
  // 0.875): texel 640 by 448 of 1024 by 512.
  transform.row0.x = m_uShare;
  transform.row1.y = m_vShare;
  g_transformStateSource_texture.MarkChanged();
  if (gmShaderManager* shaders = gmShaderManager::GetInstance()) shaders->LoadShaderGroup(gmShaderGroup_UI);
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    device->SetRenderOption(gxRenderOption_DepthWriteEnable, false);
  }
}

void gmUIFMVScreenBehaviour::PostRender() {
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    device->SetRenderOption(gxRenderOption_DepthWriteEnable, true);
  }
}
