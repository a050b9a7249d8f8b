// One body part of an actor's hit locations ("Head", "LeftForeArm", "Shield" ...): a small collider carried by
// the actor's container volume that follows one node of the figure, and tells weapons which part they struck.
#pragma once
#include "collision/PL_CollisionSubEntity.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionSubEntity_EventHandler.h"

#include <cstdint>

class anAnimationActorNodeData;
class gmHitLocationCollisionHelper;

class gmHitLocationCollisionSubEntity : public plCollisionSubEntity {
 public:
  gmHitLocationCollisionSubEntity(gmHitLocationCollisionHelper* owner, anAnimationActorNodeData* node,
                                  std::int32_t bodyPart, float scaleFactor);
  ~gmHitLocationCollisionSubEntity() override;

  // The body-part bit (gmGetHitLocationID).
  std::int32_t GetBodyPart() const { return m_bodyPart; }
  // The node it follows; null when its file named none of the figure's nodes (it then follows the actor).
  anAnimationActorNodeData* GetActorNode() const { return m_node; }
  gmHitLocationCollisionHelper* GetOwner() const { return m_owner; }
  float GetScaleFactor() const { return m_scaleFactor; }
  gmHitLocationCollisionSubEntity_EventHandler& GetEventHandler() { return m_handler; }

 private:
  gmHitLocationCollisionHelper* m_owner;
  anAnimationActorNodeData* m_node;
  std::int32_t m_bodyPart;
  float m_scaleFactor;
  gmHitLocationCollisionSubEntity_EventHandler m_handler;
};
