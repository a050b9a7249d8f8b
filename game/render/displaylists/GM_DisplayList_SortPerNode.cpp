/*
 * Collects nodes in a fixed set of bins and draws them back to front. Add fills the bin behind the
 * next table slot, and Render sorts the table of pointers, so the bins with their matrices stay
 * where they are. Sorting leaves the table permuted, and Clear only rewinds its end.
 */
#include "game/render/displaylists/GM_DisplayList_SortPerNode.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/render/displaylists/GM_DisplayList.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/scene/GX_DisplayListRenderBehaviour.h"
#include "graphics/scene/GX_SceneNode.h"

#include <algorithm>

gmDisplayList_SortPerNode::gmDisplayList_SortPerNode(int capacity) {
  Allocate(capacity);
}

gmDisplayList_SortPerNode::~gmDisplayList_SortPerNode() {
  delete[] m_bins;
  delete[] m_binTable;
}

void gmDisplayList_SortPerNode::Allocate(int capacity) {
  m_capacity = capacity > 0 ? capacity : 0;
  m_bins = new BinEntry[static_cast<std::size_t>(m_capacity)];
  m_binTable = new BinEntry*[static_cast<std::size_t>(m_capacity)];
  for (int i = 0; i < m_capacity; ++i) m_binTable[i] = &m_bins[i];
  m_binEnd = m_binTable;
}

// Everything held before is lost, and references obtained from GetBin dangle.
void gmDisplayList_SortPerNode::Reserve(int count) {
  delete[] m_bins;
  delete[] m_binTable;
  Allocate(count);
}

void gmDisplayList_SortPerNode::Add(gxSceneNode& node, const mlMatrix3x4& modelToCamera, unsigned int clipFlags) {
  if (GetNodeCount() >= m_capacity) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmDisplayList_SortPerNode: more than %d entries\n", m_capacity));
    qorFatalErrorMinimal();
  }
  // After an earlier sort this slot may point at any bin, but each bin still has exactly one slot,
  // so no live entry is overwritten.
  BinEntry& bin = **m_binEnd;
  bin.node = &node;
  bin.modelToCamera = modelToCamera;
  bin.clipFlags = clipFlags;
  bin.depth = modelToCamera.TransformPoint(node.GetBoundingVolume().GetSphereCentre()).z;
  ++m_binEnd;
}

void gmDisplayList_SortPerNode::SortFurthestToClosest() {
  // Depths 5, 20 and 12 come out as 20, 12, 5. The comparison must stay strict, as std::sort
  // requires.
  std::sort(m_binTable, m_binEnd, [](const BinEntry* a, const BinEntry* b) { return a->depth > b->depth; });
}

void gmDisplayList_SortPerNode::Render() {
  if (!gxPerformanceManagerInternal::g_performanceSwitchArray[gxPerformanceSwitch_DisplayListRender]) return;
  gxDisplayListRenderBehaviour* listBehaviour = GetRenderBehaviour();
  if (listBehaviour) listBehaviour->PreRender();
  SortFurthestToClosest();
  for (BinEntry** slot = m_binTable; slot != m_binEnd; ++slot)
    gmDisplayList::RenderEntry(*(*slot)->node, (*slot)->modelToCamera, (*slot)->clipFlags);
  if (listBehaviour) listBehaviour->PostRender();
}
