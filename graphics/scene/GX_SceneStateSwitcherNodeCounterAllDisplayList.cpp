/*
 * Measures how many nodes the subtree adds to each display list and skips the state changes where
 * it added none. Cull takes the list sizes before and after the base cull, and Render later looks
 * up the count of the list being drawn.
 */
#include "graphics/scene/GX_SceneStateSwitcherNodeCounterAllDisplayList.h"

#include "graphics/scene/GX_DisplayList.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneDisplayView.h"

namespace {

// The switcher's own two entries are not the subtree's.
constexpr int kOwnEntries = 2;

}  // namespace

void gxSceneStateSwitcherNodeCounterAllDisplayList::Cull() {
  PreTreeCullCount();
  gxSceneStateSwitcher::Cull();
  PostTreeCullCount();
}

void gxSceneStateSwitcherNodeCounterAllDisplayList::Render() {
  // The list being drawn is the current display's; outside a display's drawing there is none.
  const gxSceneDisplay* display = gxGetSceneDisplay();
  if (display == nullptr || GetCount(display->GetCurrentDisplayListIndex()) < 1) return;
  gxSceneStateSwitcher::Render();
}

void gxSceneStateSwitcherNodeCounterAllDisplayList::PreTreeCullCount() {
  gxSceneTraversalInfo* walk = gxSceneTraversalInfo::s_current_traversal_info;
  for (int i = 0; i < m_countsInUse; ++i) {
    // Until PostTreeCullCount runs, m_counts holds the starting size rather than a count; a null
    // list leaves its value unchanged.
    if (gxDisplayList* list = walk->GetDisplayList(i)) m_counts[i] = list->GetNodeCount();
  }
}

void gxSceneStateSwitcherNodeCounterAllDisplayList::PostTreeCullCount() {
  gxSceneTraversalInfo* walk = gxSceneTraversalInfo::s_current_traversal_info;
  for (int i = 0; i < m_countsInUse; ++i) {
    // A list that grew from 10 to 15 gives 15 - 10 - 2 = 3. One that neither the switcher nor its
    // subtree entered gives -2, which Render treats like 0.
    if (gxDisplayList* list = walk->GetDisplayList(i)) m_counts[i] = list->GetNodeCount() - m_counts[i] - kOwnEntries;
  }
}

int gxSceneStateSwitcherNodeCounterAllDisplayList::GetCount(int displayListIndex) const {
  if (displayListIndex < 0 || displayListIndex >= m_countsInUse) return -1;
  return m_counts[displayListIndex];
}
