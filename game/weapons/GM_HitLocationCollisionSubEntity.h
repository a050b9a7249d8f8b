// One small collision volume of an actor's hit locations, on one of its bones: the body part it stands for
// (one bit of the hit-location names) and the node it follows. Weapons read the body part of what they hit.
#pragma once
#include "collision/PL_CollisionSubEntity.h"

#include <cstdint>

class anAnimationActorNodeData;

class gmHitLocationCollisionSubEntity : public plCollisionSubEntity {
 public:
  gmHitLocationCollisionSubEntity() = default;
  ~gmHitLocationCollisionSubEntity() override = default;

  std::int32_t GetBodyPart() const { return m_bodyPart; }
  void SetBodyPart(std::int32_t bodyPart) { m_bodyPart = bodyPart; }
  anAnimationActorNodeData* GetActorNode() const { return m_node; }
  void SetActorNode(anAnimationActorNodeData* node) { m_node = node; }

 private:
  std::int32_t m_bodyPart = 0;
  anAnimationActorNodeData* m_node = nullptr;
};
