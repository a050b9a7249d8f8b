/*
 * Draws a list of mesh-surface nodes under one shared set of surface properties and one shader
 * block. Add stores a node with its matrix and clip flags, and Render walks the entries. While the
 * constant state is enabled, Render first registers the list in gxMeshSurface::s_renderer, the
 * hook through which a surface's elements reach RenderMeshSurface. That pointer is shared by all
 * renderers, so it is cleared again when the walk ends.
 */
#include "game/render/displaylists/GM_DisplayList_ConstantState.h"

#include "game/render/scenes/GM_GeometrySetUtil.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_DisplayListRenderBehaviour.h"
#include "graphics/scene/GX_GeometrySet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_SceneNode.h"

gmDisplayList_ConstantState::gmDisplayList_ConstantState() : gmDisplayListBase(kEntrySize) {}

gmDisplayList_ConstantState::~gmDisplayList_ConstantState() {
  // Another list may be registered by now, so the pointer is dropped only while it still names
  // this one.
  if (gxMeshSurface::s_renderer == this) gxMeshSurface::s_renderer = nullptr;
}

void gmDisplayList_ConstantState::Add(gxSceneNode& node, const mlMatrix3x4& modelToCamera, unsigned int clipFlags) {
  if (!(node.GetFlags() & gxSceneNode::kNodeMeshSurface)) return;
  auto* entry = static_cast<gmDisplayListEntry*>(AddItem());
  entry->modelToCamera = modelToCamera;
  entry->node = &node;
  entry->clipFlags = clipFlags;
}

void gmDisplayList_ConstantState::ApplyConstantState() const {
  m_surfaceProperties.Apply();
  gxInternal_GetRenderDevice("gmDisplayList_ConstantState").SetMaterial(m_surfaceProperties.GetMaterial());
}

void gmDisplayList_ConstantState::Render() {
  if (!gxPerformanceManagerInternal::g_performanceSwitchArray[gxPerformanceSwitch_DisplayListRender]) return;
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmDisplayList_ConstantState::Render");
  gxDisplayListRenderBehaviour* listBehaviour = GetRenderBehaviour();
  if (listBehaviour) listBehaviour->PreRender();
  if (m_constantStateEnabled) {
    gxMeshSurface::s_renderer = this;
    ApplyConstantState();
  } else {
    gxMeshSurface::s_renderer = nullptr;
  }
  Iterator it(*this);
  while (auto* entry = static_cast<gmDisplayListEntry*>(it.Next())) {
    device.SetTransformModelToCamera(entry->modelToCamera, entry->clipFlags);
    entry->node->Render();
  }
  gxMeshSurface::s_renderer = nullptr;
  if (listBehaviour) listBehaviour->PostRender();
}

void gmDisplayList_ConstantState::RenderMeshSurface(gxMeshSurface* mesh, int first, int end) {
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmDisplayList_ConstantState::RenderMeshSurface");
  const bool keyed = mesh->GetDisplayListIndex() == m_surfaceKey;
  for (int i = first; i < end; ++i) {
    gxMeshElement& element = mesh->GetElement(i);
    if (keyed) {
      if (void* block = element.GetCurrentRenderStateBlock()) {
        device.SetStateBlock(block);
        // Set after the block so that a blend setting inside the block cannot win; 4 is the value
        // left in force.
        device.SetRenderState(gxRenderState_PixelBlend, 0);
        device.SetRenderState(gxRenderState_PixelBlend, 4);
      }
    }
    gxGeometrySet* geometry = element.GetGeometrySet();
    if (!geometry) continue;
    gmGeometrySetUtil::RenderWithShaderBlock(device, *geometry, m_shaderBlock);
  }
  // The elements' own blocks have replaced the shared state, which Render applies just once before
  // its walk, so the next mesh needs it set again.
  if (keyed) ApplyConstantState();
}
