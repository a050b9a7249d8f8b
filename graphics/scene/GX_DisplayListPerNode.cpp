/*
 * Queues nodes with their matrices and draws them later in the order they were added. Reserve sets
 * the room and empties the queue, Add fills it up to that limit, Render draws without emptying it,
 * and Clear readies it for refilling. Entries hold plain node pointers, so a queued node must
 * outlive the drawing.
 */
#include "graphics/scene/GX_DisplayListPerNode.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_DisplayListRenderBehaviour.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"

gxDisplayListPerNode::gxDisplayListPerNode(int count) {
  Reserve(count);
  Clear();
}

gxDisplayListPerNode::~gxDisplayListPerNode() = default;

void gxDisplayListPerNode::Clear() {
  m_entries.clear();
}

void gxDisplayListPerNode::Add(gxSceneNode& node, const mlMatrix3x4& modelToCamera, unsigned int clipFlags) {
  // The limit is m_reserved, so the push_back below never reallocates: with 2 reserved, the third
  // Add is fatal.
  if (GetNodeCount() >= m_reserved) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gxDisplayListPerNode: no room for entry %d (reserved %d)\n", GetNodeCount(), m_reserved));
    qorFatalErrorMinimal();
  }
  m_entries.push_back(gxSceneNodeBinEntry{&node, clipFlags, modelToCamera});
}

void gxDisplayListPerNode::Render() {
  if (!gxPerformanceManagerInternal::g_performanceSwitchArray[gxPerformanceSwitch_DisplayListRender]) return;
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gxDisplayListPerNode::Render");
  gxDisplayListRenderBehaviour* listBehaviour = GetRenderBehaviour();
  if (listBehaviour) listBehaviour->PreRender();
  for (const gxSceneNodeBinEntry& entry : m_entries) {
    // Set before the node's PreRender, so that hook and the drawing both start from this entry's
    // transform.
    device.SetTransformModelToCamera(entry.transform, entry.flags);
    gxSceneNodeRenderBehaviour* behaviour = entry.node->GetRenderBehaviour();
    if (behaviour) behaviour->PreRender();
    entry.node->Render();
    if (behaviour) behaviour->PostRender();
  }
  if (listBehaviour) listBehaviour->PostRender();
}

void gxDisplayListPerNode::Reserve(int count) {
  m_entries.clear();
  // The vector may keep more room than asked; the list holds no more than this.
  m_reserved = count > 0 ? count : 0;
  m_entries.reserve(static_cast<std::size_t>(m_reserved));
}

void gxDisplayListPerNode::Release() {
  // The swap gives the storage back, which clear() would keep; Reserve has to run before the next
  // Add.
  std::vector<gxSceneNodeBinEntry>().swap(m_entries);
  m_reserved = 0;
}
