// The collider of an actor's main or container hit-location volume: a collision helper that follows the
// actor, one of its nodes, or nothing, keeping the volume at its authored size, and that hands its events to
// the actor through its own event handler.
#pragma once
#include "collision/PL_CollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper_EventHandler.h"

class anAnimationActorNodeData;
class gmActorBase;
class gmHitLocationCollisionHelper;
class plCollisionModel;

class gmCollisionHelper : public plCollisionHelper {
 public:
  enum FollowMode {
    Follow_Actor = 0,
    Follow_Node = 1,
    Follow_None = 2,
  };

  // Follows nothing until told; its event handler is its own.
  gmCollisionHelper(gmActorBase* actor, gmHitLocationCollisionHelper* owner);

  void SetFollow(FollowMode mode, anAnimationActorNodeData* node, float inverseScale);
  FollowMode GetFollowMode() const { return m_followMode; }
  anAnimationActorNodeData* GetNode() const { return m_node; }
  gmActorBase* GetActor() const { return m_actor; }

  // Where the volume stands now by its follow mode: the node's world transform with its scale undone, or the
  // actor's transform (identity without one); the helper's own transform when it follows nothing.
  void ComputeTransform(mlTransform& out) const;
  // The helper's transform moved to ComputeTransform's (nothing when it follows nothing).
  void Update();

  // The entity's mass while it is enabled, else the material's suggested mass; 0 without a material.
  float GetMass() const;
  const plCollisionModel* GetCollisionModel() const { return model; }

 private:
  gmActorBase* m_actor;
  anAnimationActorNodeData* m_node = nullptr;
  FollowMode m_followMode = Follow_None;
  float m_inverseScale = 1.0f;
  gmHitLocationCollisionHelper_EventHandler m_handler;
};
