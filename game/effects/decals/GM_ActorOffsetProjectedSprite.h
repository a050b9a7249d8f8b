// A projected sprite at a fixed offset from an actor, in the actor's own x-y plane.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "game/effects/decals/GM_ActorProjectedSprite.h"

class gmActorOffsetProjectedSprite : public gmActorProjectedSprite {
 public:
  gmActorOffsetProjectedSprite(gmProjectedSprite* sprite, const mlVector2D& offset)
      : gmActorProjectedSprite(sprite), m_offset(offset) {}

  // An enabled sprite goes to the offset carried by the actor's local-to-parent transform (none: the offset
  // itself).
  void Update(anAnimationActor* actor) override;

  const mlVector2D& GetOffset() const { return m_offset; }

 private:
  mlVector2D m_offset;
};
