#include "game/render/displaylists/GM_DisplayList_Dispatch.h"

#include "game/render/displaylists/GM_DisplayList_Proxy.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"

const gxDisplayList* gmDisplayList_Dispatch::GetDestination(const gxDisplayList* list) {
  // Proxies of proxies are followed to the list that finally stores the entry.
  for (int hops = 0; hops < gxSceneTraversalInfo::kDisplayListCount; ++hops) {
    const auto* proxy = dynamic_cast<const gmDisplayList_Proxy*>(list);
    if (!proxy || !proxy->GetTarget()) return list;
    list = proxy->GetTarget();
  }
  return list;
}

void gmDisplayList_Dispatch::Add(gxSceneNode& node, const mlMatrix3x4& modelToCamera, unsigned int clipFlags) {
  gxSceneTraversalInfo* walk = gxSceneTraversalInfo::s_current_traversal_info;
  if (!walk) return;
  if (m_dispatchIndex == gmDisplayListIndex_DispatchEffects) {
    for (int index = 11; index <= 27; ++index) {
      if (index == gmDisplayListIndex_Translucent) continue;
      gxDisplayList* list = walk->GetDisplayList(index);
      if (list && list != this) list->Add(node, modelToCamera, clipFlags);
    }
  } else if (m_dispatchIndex == gmDisplayListIndex_DispatchAll) {
    // A list is recognised as reached by where it stores the entry, so two proxies of one target hand it on
    // once while different lists that merely look alike each get it.
    const gxDisplayList* reached[gmDisplayListIndex_DispatchAll];
    int reachedCount = 0;
    for (int index = 0; index < gmDisplayListIndex_DispatchAll; ++index) {
      gxDisplayList* list = walk->GetDisplayList(index);
      if (!list || list == this) continue;
      const gxDisplayList* destination = GetDestination(list);
      bool seen = false;
      for (int i = 0; i < reachedCount && !seen; ++i) seen = reached[i] == destination;
      if (seen) continue;
      reached[reachedCount++] = destination;
      list->Add(node, modelToCamera, clipFlags);
    }
  }
}
