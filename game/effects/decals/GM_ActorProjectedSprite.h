// A projected sprite that an actor owns and places from its pose every frame; a member of the actor's
// projected-sprite set.
#pragma once
#include "foundation/util/UT_SingleLinkedList.h"

class anAnimationActor;
class gmProjectedSprite;

class gmActorProjectedSprite : public utSingleLinkedList<gmActorProjectedSprite> {
 public:
  // Owns the sprite.
  explicit gmActorProjectedSprite(gmProjectedSprite* sprite) : m_sprite(sprite) {}
  // Deletes the sprite, which leaves its manager's list.
  virtual ~gmActorProjectedSprite();
  gmActorProjectedSprite(const gmActorProjectedSprite&) = delete;
  gmActorProjectedSprite& operator=(const gmActorProjectedSprite&) = delete;

  // Places an enabled sprite from the actor's pose.
  virtual void Update(anAnimationActor* actor) = 0;

  gmProjectedSprite* GetSprite() const { return m_sprite; }

 protected:
  gmProjectedSprite* m_sprite;
};
