/*
 * Places a collision volume by its follow mode and reports its mass. SetFollow chooses what to
 * follow, ComputeTransform works out the place without changing the helper, and Update writes that
 * place into the helper's own transform.
 */
#include "game/weapons/GM_CollisionHelper.h"

#include "animation/AN_AnimationActor.h"
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionMaterial.h"
#include "game/actors/actors/GM_ActorBase.h"

gmCollisionHelper::gmCollisionHelper(gmActorBase* actor, gmHitLocationCollisionHelper* owner)
    : m_actor(actor), m_handler(owner, this) {
  // The handler is a member, so it lives as long as the helper's own data.
  SetEventHandler(&m_handler);
}

void gmCollisionHelper::SetFollow(FollowMode mode, anAnimationActorNodeData* node, float inverseScale) {
  m_followMode = mode;
  m_node = node;
  m_inverseScale = inverseScale;
}

void gmCollisionHelper::ComputeTransform(mlTransform& out) const {
  const anAnimationActor* animation = m_actor != nullptr ? m_actor->GetAnimationActor() : nullptr;
  switch (m_followMode) {
    case Follow_Node:
      if (animation != nullptr && m_node != nullptr) {
        animation->BuildLocalToWorldTransform(out, m_node);
        // With a node scale of 2 and an inverse scale of 0.5 the volume gets scale 1.
        out.SetScale(out.GetScale() * m_inverseScale);
        return;
      }
      // Without an animation actor or a node, the helper's current transform is the answer.
      break;
    case Follow_Actor:
      out = m_actor != nullptr ? m_actor->GetTransform() : mlTransform();
      return;
    case Follow_None:
      break;
  }
  out = transform;
}

void gmCollisionHelper::Update() {
  if (m_followMode == Follow_None) return;
  ComputeTransform(transform);
}

float gmCollisionHelper::GetMass() const {
  if (entity != nullptr) return entity->GetMass();
  return material != nullptr ? material->suggestedMass : 0.0f;
}
