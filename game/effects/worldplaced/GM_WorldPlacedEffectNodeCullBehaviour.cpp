#include "game/effects/worldplaced/GM_WorldPlacedEffectNodeCullBehaviour.h"

#include "game/effects/worldplaced/GM_WorldPlacedEffectNode.h"

gxSceneNodeCullBehaviour::CullResult gmWorldPlacedEffectNodeCullBehaviour::PostCull(CullResult result) {
  return static_cast<CullResult>(m_owner->PostCull(result));
}
