/*
 * Records each added node with its matrix and clip flags in pooled chunks and later replays the
 * records onto the render device. Two levels of hooks nest: the list's behaviour runs once around
 * the whole replay, each node's own behaviour around that node alone.
 */
#include "game/render/displaylists/GM_DisplayList.h"

#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_DisplayListRenderBehaviour.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"

gmDisplayList::gmDisplayList() : gmDisplayListBase(kEntrySize) {}

// AddItem hands out raw room in a block, so every field has to be written here. The matrix is
// copied, but the node is held by pointer and must outlive the entry.
void gmDisplayList::Add(gxSceneNode& node, const mlMatrix3x4& modelToCamera, unsigned int clipFlags) {
  auto* entry = static_cast<gmDisplayListEntry*>(AddItem());
  entry->modelToCamera = modelToCamera;
  entry->node = &node;
  entry->clipFlags = clipFlags;
}

void gmDisplayList::RenderEntry(gxSceneNode& node, const mlMatrix3x4& modelToCamera, unsigned int clipFlags) {
  gxInternal_GetRenderDevice("gmDisplayList::Render").SetTransformModelToCamera(modelToCamera, clipFlags);
  gxSceneNodeRenderBehaviour* behaviour = node.GetRenderBehaviour();
  if (behaviour) behaviour->PreRender();
  node.Render();
  if (behaviour) behaviour->PostRender();
}

void gmDisplayList::Render() {
  // With the switch off neither hooks nor nodes run, and the entries stay until Clear.
  if (!gxPerformanceManagerInternal::g_performanceSwitchArray[gxPerformanceSwitch_DisplayListRender]) return;
  gxDisplayListRenderBehaviour* listBehaviour = GetRenderBehaviour();
  if (listBehaviour) listBehaviour->PreRender();
  Iterator it(*this);
  while (auto* entry = static_cast<gmDisplayListEntry*>(it.Next()))
    RenderEntry(*entry->node, entry->modelToCamera, entry->clipFlags);
  if (listBehaviour) listBehaviour->PostRender();
}
