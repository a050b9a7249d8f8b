// The projected sprites an actor owns (its shadow spots), filled when it starts up, placed from its pose every
// frame and switched on and off with it.
#pragma once

class anAnimationActor;
class gmActorProjectedSprite;

class gmActorProjectedSpriteSet {
 public:
  gmActorProjectedSpriteSet() = default;
  ~gmActorProjectedSpriteSet() { Clear(); }
  gmActorProjectedSpriteSet(const gmActorProjectedSpriteSet&) = delete;
  gmActorProjectedSpriteSet& operator=(const gmActorProjectedSpriteSet&) = delete;

  // Owns the member; at the front of the list.
  void Add(gmActorProjectedSprite* sprite);
  // Every member's sprite switched on or off.
  void SetEnabled(bool enabled);
  // Every member's sprite coloured 0xFF000000 + intensity x 0x010101.
  void SetIntensity(unsigned char intensity);
  // Every member placed, front to back.
  void Update(anAnimationActor* actor);
  // Deletes every member and its sprite.
  void Clear();

  gmActorProjectedSprite* GetFirst() const { return m_first; }
  int GetCount() const;
  // Whether some member's sprite is on.
  bool IsEnabled() const;

 private:
  gmActorProjectedSprite* m_first = nullptr;
};
