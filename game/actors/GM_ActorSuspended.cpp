/*
 * Keeps a scene node standing where a suspended creature is by attaching a bare animation actor at
 * the body's position and orientation. Uninitialising only detaches the node, so it can be
 * attached again.
 */
#include "game/actors/GM_ActorSuspended.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Transform.h"
#include "game/flow/GM_ManagedNodeType.h"
#include "game/flow/GM_SceneTreeManager.h"

gmActorSuspended::gmActorSuspended() {
  // The global is 1 only while the actor is constructed; restoring it keeps later actors at the
  // usual size.
  const int saved = g_quillon_animationControllerArraySize;
  g_quillon_animationControllerArraySize = 1;
  m_animationActor = new anAnimationActor();
  g_quillon_animationControllerArraySize = saved;
}

gmActorSuspended::~gmActorSuspended() {
  if (m_animationActor != nullptr) {
    // The node leaves its parent before it is deleted.
    m_animationActor->SetParent(nullptr, 0);
    delete m_animationActor;
  }
}

void gmActorSuspended::DoInitialise() {
  m_animationActor->SetLocalToParentTransform(mlTransform(GetOrientation(), GetPosition(), 1.0f));
  if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance())
    tree->AttachNode(m_animationActor, gmManagedNodeType_NonRendering);
}

void gmActorSuspended::DoUninitialise() {
  m_animationActor->SetParent(nullptr, 0);
}
