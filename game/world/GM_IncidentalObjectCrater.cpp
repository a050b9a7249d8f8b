/*
 * Keeps a scene node and its collision box hidden and inactive until the current episode counts as
 * completed. The constructor prepares both in the off state, and Initialise turns them on
 * together.
 */
#include "game/world/GM_IncidentalObjectCrater.h"

#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "game/flow/models/GM_ManagedNodeType.h"
#include "game/render/textures/GM_TextureGroupUtil.h"
#include "game/world/GM_IncidentalWorldObjectUtil.h"
#include "game/world/incidental/GM_IncidentalDrawAt.h"
#include "game/world/incidental/GM_IncidentalScene.h"
#include "graphics/scene/GX_SceneNode.h"

namespace {

constexpr int kStateBlockDisplayList = 28;
constexpr int kDrawnDisplayList = 14;

}  // namespace

gmIncidentalObjectCrater::gmIncidentalObjectCrater(dbObject& object, gmIncidentalScene& owner)
    : gmIncidentalObjectStreamlined(object, owner) {
  activity = c_activityActive;
  distanceCull = false;
  // Without a node no collision is made either, so nothing invisible can block the way.
  if (node == nullptr) return;
  gmTextureGroupUtil::CompileStateBlocks(node, gmManagedNodeType_IncidentalScene, true, kStateBlockDisplayList);
  gmIncidentalSetDisplayListTree(*node, kDrawnDisplayList);
  if (const gmIncidentalPrototype* prototype = owner.Prototype(prototypeIndex)) {
    collision = gmIncidentalWorldObjectUtil::CreateMovingPlatform(prototype->collisionModel, false);
    if (collision != nullptr) {
      collision->SetTransform(transform);
      collision->SetActive(false);
    }
  }
  // Hiding here makes "not shown" the starting state, so Initialise has nothing to undo when the
  // episode is not completed.
  node->SetFlags(node->GetFlags() & ~c_shownFlag);
}

void gmIncidentalObjectCrater::Initialise(dbObject& object) {
  gmIncidentalObjectStreamlined::Initialise(object);
  // The question is asked once; an episode completed later changes nothing until Initialise runs
  // again.
  if (!gmIncidentalWorldObjectUtil::IsCurrentEpisodeCompleted()) return;
  if (collision != nullptr) collision->SetActive(true);
  if (node != nullptr) node->SetFlags(node->GetFlags() | c_shownFlag);
}

bool gmIncidentalObjectCrater::IsShown() const {
  return node != nullptr && (node->GetFlags() & c_shownFlag) != 0;
}
