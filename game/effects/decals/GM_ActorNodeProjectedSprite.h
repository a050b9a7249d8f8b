// A projected sprite that follows one node of an actor's skeleton (the shadow under a creature's centre).
#pragma once
#include "game/effects/decals/GM_ActorProjectedSprite.h"

class anAnimationActorNodeData;

class gmActorNodeProjectedSprite : public gmActorProjectedSprite {
 public:
  gmActorNodeProjectedSprite(gmProjectedSprite* sprite, anAnimationActorNodeData* node)
      : gmActorProjectedSprite(sprite), m_node(node) {}

  // An enabled sprite goes under the node's world-space position. A node the model lacks (null) leaves it.
  void Update(anAnimationActor* actor) override;

  anAnimationActorNodeData* GetNodeData() const { return m_node; }

 private:
  anAnimationActorNodeData* m_node;
};
