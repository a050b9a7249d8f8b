// The projected spots of an actor (its shadow), updated with its animated model every frame.
// Stand-in: it keeps its spots, intensity and enabled flag and records its updates.
#pragma once
#include <memory>
#include <vector>

class anAnimationActor;
class gmActorNodeProjectedSprite;

class gmActorProjectedSpriteSet {
 public:
  gmActorProjectedSpriteSet();
  ~gmActorProjectedSpriteSet();
  gmActorProjectedSpriteSet(const gmActorProjectedSpriteSet&) = delete;
  gmActorProjectedSpriteSet& operator=(const gmActorProjectedSpriteSet&) = delete;

  // Owns the sprite.
  void Add(gmActorNodeProjectedSprite* sprite);
  void Update(anAnimationActor* animationActor);
  void SetIntensity(int intensity) { m_intensity = intensity; }
  int GetIntensity() const { return m_intensity; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  bool IsEnabled() const { return m_enabled; }
  int GetCount() const { return static_cast<int>(m_sprites.size()); }
  void Clear();

 private:
  std::vector<std::unique_ptr<gmActorNodeProjectedSprite>> m_sprites;
  int m_intensity = 255;
  bool m_enabled = false;
};
