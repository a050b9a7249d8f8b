/*
 * Gives a suspended creature a bare animation actor, hangs it in the scene tree at the placement
 * given, and detaches it on uninitialise and on destruction.
 */
#include "game/actors/actors/GM_ActorSuspended.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Transform.h"
#include "game/flow/models/GM_ManagedNodeType.h"
#include "game/render/scenes/GM_SceneTreeManager.h"

gmActorSuspended::gmActorSuspended() {
  // The array size is a global, so it drops to 1 just while this actor is built; left at 1, it
  // would also apply to whatever is built later.
  const int saved = g_quillon_animationControllerArraySize;
  g_quillon_animationControllerArraySize = 1;
  SetAnimationActor(new anAnimationActor());
  g_quillon_animationControllerArraySize = saved;
}

// The base destroys the node once it hangs nowhere.
gmActorSuspended::~gmActorSuspended() {
  GetAnimationActor()->SetParent(nullptr, 0);
}

void gmActorSuspended::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation,
                                    gmCreatureBase* creature) {
  gmActorBase::DoInitialise(position, orientation, creature);
  GetAnimationActor()->SetLocalToParentTransform(mlTransform(orientation, position, 1.0f));
  // With no scene tree the node still gets its transform but hangs nowhere.
  if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance())
    tree->AttachNode(GetAnimationActor(), gmManagedNodeType_NonRendering);
}

void gmActorSuspended::DoUninitialise() {
  GetAnimationActor()->SetParent(nullptr, 0);
  gmActorBase::DoUninitialise();
}
