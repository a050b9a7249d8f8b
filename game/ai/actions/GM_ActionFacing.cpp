/*
 * Works out the heading from a node to a target and moves the node's rotation a fixed share of the
 * way there per call.
 */
#include "game/ai/actions/GM_ActionFacing.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/GM_Positionable.h"
#include "graphics/scene/GX_SceneNode.h"

#include <cmath>

void gmActionFacing::TurnNodeTowards(gmActorBase* actor, const gmPositionable* target) {
  gxSceneNode* node = actor != nullptr ? actor->GetNode() : nullptr;
  if (node == nullptr || target == nullptr) return;
  const mlTransform* transform = node->GetLocalToParentTransform();
  const mlVector3D from = transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
  const mlQuaternion current = transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity;
  mlVector3D d = target->GetPosition() - from;
  d.NormaliseSafe();
  const float heading = std::atan2(d.y, d.x);
  // Half-angle form of a turn about z, w first: a target straight along +y gives a heading of 90
  // degrees and (0.707, 0, 0, 0.707).
  const mlQuaternion towards(std::cos(heading * 0.5f), 0.0f, 0.0f, std::sin(heading * 0.5f));
  node->SetOrientation(mlQuaternionInterpolate(c_turnShare, current, towards, 0));
}
