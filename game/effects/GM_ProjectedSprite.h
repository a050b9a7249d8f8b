// A spot projected onto the ground below something: its size and its intensity (0 to 255).
// Stand-in: it keeps the two values; nothing projects it yet.
#pragma once

class gmProjectedSprite {
 public:
  gmProjectedSprite(float size, int intensity) : m_size(size), m_intensity(intensity) {}
  virtual ~gmProjectedSprite() = default;

  float GetSize() const { return m_size; }
  int GetIntensity() const { return m_intensity; }
  void SetIntensity(int intensity) { m_intensity = intensity; }

 private:
  float m_size;
  int m_intensity;
};

// The standard round shadow spot.
gmProjectedSprite* gmProjectedSprite_CreateStandardSpot(float size, int intensity);
