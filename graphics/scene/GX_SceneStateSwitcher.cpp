/*
 * Queues itself around its subtree and tells its two draws apart by the parity of m_renderCount.
 */
#include "graphics/scene/GX_SceneStateSwitcher.h"

#include "graphics/scene/GX_DisplayList.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"

gxSceneStateSwitcher::gxSceneStateSwitcher() {
  SetFlags(GetFlags() | kNodeRenderable);
}

gxSceneStateSwitcher::~gxSceneStateSwitcher() = default;

void gxSceneStateSwitcher::Cull() {
  // Must come first: it queues the subtree, and the entry added below has to close the bracket
  // behind it.
  gxSceneNode::Cull();
  gxSceneTraversalInfo* walk = gxSceneTraversalInfo::s_current_traversal_info;
  if ((GetFlags() & walk->GetNodeMask()) == walk->GetNodeValue() && (GetFlags() & kNodeRenderable)) {
    if (gxDisplayList* list = walk->GetDisplayList(GetDisplayListIndex())) {
      list->Add(*this, walk->GetTopMatrix(), kSecondEntryClipFlags);
    }
  }
  // From 0, draws alternate: counts 0 and 2 open the bracket, 1 and 3 close it.
  m_renderCount = 0;
}

void gxSceneStateSwitcher::Render() {
  if (m_renderCount <= 0 || (m_renderCount & 1) == 0) {
    PreRenderTree();
  } else {
    PostRenderTree();
  }
  ++m_renderCount;
}
