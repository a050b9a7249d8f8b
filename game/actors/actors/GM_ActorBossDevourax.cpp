/*
 * Manages the boss's shared data, which must exist before an actor is constructed, and works out
 * which way its beam frame faces in the world.
 */
#include "game/actors/actors/GM_ActorBossDevourax.h"

#include "foundation/maths/ML_Transform.h"
#include "graphics/scene/GX_SceneUtil.h"

#include "game/actors/actors/GM_ActorTypeStaticData.h"

gmActorTypeStaticData* gmActorBossDevourax::s_staticData = nullptr;

void gmActorBossDevourax::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorBossDevourax");
}

void gmActorBossDevourax::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}

mlQuaternion gmActorBossDevourax::GetDevouraxOrientation() const {
  const gxSceneNode* frame = GetBeamFrame();
  if (frame == nullptr) return mlQuaternionIdentity;
  mlTransform world;
  // Goes through the node's parents, unlike GetOrientation, which gives the rotation relative to
  // the parent only.
  gxSceneUtil::BuildLocalToWorldTransform(world, frame);
  return world.GetRotation();
}
