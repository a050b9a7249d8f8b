/*
 * Owns a set of scene-state switchers and, on each cull, queues them around the actor's own nodes
 * in mirrored order.
 */
#include "game/flow/lod/GM_SwitcherAnimationActor.h"

#include "graphics/scene/GX_DisplayList.h"
#include "graphics/scene/GX_SceneStateSwitcher.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"

#include <algorithm>

gmSwitcherAnimationActor::gmSwitcherAnimationActor(anAnimationPrototype* prototype, bool instanced)
    : anAnimationActor(prototype, instanced) {}

gmSwitcherAnimationActor::gmSwitcherAnimationActor(anAnimationActor_Template* actorTemplate)
    : anAnimationActor(actorTemplate) {}

gmSwitcherAnimationActor::~gmSwitcherAnimationActor() {
  for (gxSceneStateSwitcher* switcher : m_switchers) delete switcher;
}

void gmSwitcherAnimationActor::AddSwitcher(gxSceneStateSwitcher* switcher) {
  // Duplicates are refused because the destructor deletes every entry, and one held twice would be
  // freed twice.
  if (switcher == nullptr || std::find(m_switchers.begin(), m_switchers.end(), switcher) != m_switchers.end()) return;
  m_switchers.push_back(switcher);
}

void gmSwitcherAnimationActor::Cull() {
  gxSceneTraversalInfo* walk = gxSceneTraversalInfo::s_current_traversal_info;
  // Without a current walk or list the switchers are still counted and the actor still culled, but
  // no switcher is queued.
  gxDisplayList* list = walk != nullptr ? walk->GetDisplayList(GetDisplayListIndex()) : nullptr;
  for (gxSceneStateSwitcher* switcher : m_switchers) {
    switcher->PreTreeCullCount();
    if (list != nullptr) list->Add(*switcher, walk->GetTopMatrix(), gxSceneStateSwitcher::kSecondEntryClipFlags);
  }
  anAnimationActor::Cull();
  // Runs backwards so the brackets nest: switchers A and B give A, B, the nodes, B, A.
  for (auto it = m_switchers.rbegin(); it != m_switchers.rend(); ++it) {
    if (list != nullptr) list->Add(**it, walk->GetTopMatrix(), gxSceneStateSwitcher::kSecondEntryClipFlags);
    (*it)->PostTreeCullCount();
    (*it)->ResetRenderCount();
  }
}
