/*
 * Resolves the striking node's index to its data, which the placing of points on that node then
 * depends on.
 */
#include "game/enemies/commands/GM_MeleeHitData.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Transform.h"

void gmMeleeHitData::LookUpNode(const anAnimationActor* actor) {
  strikingNodeData = nullptr;
  if (actor == nullptr || strikingNode < 0 || strikingNode >= actor->GetNodeCount()) return;
  strikingNodeData = actor->GetNodeData(strikingNode);
}

bool gmMeleeHitData::PlacePoint(const anAnimationActor* actor, const mlVector3D& local, mlVector3D& out) const {
  if (actor == nullptr || strikingNodeData == nullptr) return false;
  mlTransform world;
  actor->BuildLocalToWorldTransform(world, strikingNodeData);
  // TransformVector's result carries the node's scale: at scale 2 a unit offset comes back 2 long
  // and is halved. Scale 0 skips the division.
  const float scale = world.GetScale();
  const mlVector3D turned = world.TransformVector(local);
  out = world.GetTranslation() + (scale != 0.0f ? turned * (1.0f / scale) : turned);
  return true;
}
