// A scorch mark on the ground: a ground sprite with the scorch texture, shown while its countdown runs.
#pragma once

class gmProjectedSprite;

class gmSurfaceImpactScorch {
 public:
  static constexpr float c_size = 6.0f;

  // Its sprite, made disabled.
  gmSurfaceImpactScorch();
  ~gmSurfaceImpactScorch();
  gmSurfaceImpactScorch(const gmSurfaceImpactScorch&) = delete;
  gmSurfaceImpactScorch& operator=(const gmSurfaceImpactScorch&) = delete;

  gmProjectedSprite* GetSprite() const { return m_sprite; }
  float GetRemainingTime() const { return m_remainingTime; }
  void SetRemainingTime(float seconds) { m_remainingTime = seconds; }

 private:
  gmProjectedSprite* m_sprite;
  float m_remainingTime = 0.0f;
};
