// A projected spot that follows one node of an animated model (the shadow under a creature's centre).
// Stand-in: it keeps its spot and node; it projects nothing yet.
#pragma once
#include <memory>

class anAnimationActorNodeData;
class gmProjectedSprite;

class gmActorNodeProjectedSprite {
 public:
  // Owns the sprite.
  gmActorNodeProjectedSprite(gmProjectedSprite* sprite, anAnimationActorNodeData* nodeData);
  ~gmActorNodeProjectedSprite();
  gmActorNodeProjectedSprite(const gmActorNodeProjectedSprite&) = delete;
  gmActorNodeProjectedSprite& operator=(const gmActorNodeProjectedSprite&) = delete;

  gmProjectedSprite* GetSprite() const { return m_sprite.get(); }
  anAnimationActorNodeData* GetNodeData() const { return m_nodeData; }

 private:
  std::unique_ptr<gmProjectedSprite> m_sprite;
  anAnimationActorNodeData* m_nodeData;
};
