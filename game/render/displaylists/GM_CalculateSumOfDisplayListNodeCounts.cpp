/*
 * Adds up GetNodeCount over the display-list slots of the traversal in progress; a slot without a
 * list adds nothing, so gaps in the set are allowed.
 */
#include "game/render/displaylists/GM_CalculateSumOfDisplayListNodeCounts.h"

#include "graphics/scene/GX_DisplayList.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"

int gmCalculateSumOfDisplayListNodeCounts() {
  const gxSceneTraversalInfo* walk = gxSceneTraversalInfo::s_current_traversal_info;
  if (!walk) return 0;
  int sum = 0;
  for (int index = 0; index < gxSceneTraversalInfo::kDisplayListCount; ++index)
    if (const gxDisplayList* list = walk->GetDisplayList(index)) sum += list->GetNodeCount();
  return sum;
}
