// A spot projected onto the ground below something: its size, its intensity (0 to 255), an enabled bit
// (bit 0 of its flags), a packed colour and the ground position (x, y) it lies at.
// Stand-in: it keeps these values; nothing projects it onto the ground yet.
#pragma once
#include <cstdint>

class gmProjectedSprite {
 public:
  static constexpr std::uint8_t c_enabled = 0x1;

  gmProjectedSprite(float size, int intensity) : m_size(size), m_intensity(intensity) {}
  virtual ~gmProjectedSprite() = default;

  float GetSize() const { return m_size; }
  void SetSize(float size) { m_size = size; }
  int GetIntensity() const { return m_intensity; }
  void SetIntensity(int intensity) { m_intensity = intensity; }

  bool IsEnabled() const { return (m_flags & c_enabled) != 0; }
  void SetEnabled(bool enabled) {
    m_flags = static_cast<std::uint8_t>(enabled ? m_flags | c_enabled : m_flags & ~c_enabled);
  }
  // 0xAARRGGBB.
  std::uint32_t GetColour() const { return m_colour; }
  void SetColour(std::uint32_t colour) { m_colour = colour; }
  float GetGroundX() const { return m_groundX; }
  float GetGroundY() const { return m_groundY; }
  void SetGroundPosition(float x, float y) {
    m_groundX = x;
    m_groundY = y;
  }
  // The scorch texture's sprite; the others have none.
  bool IsScorch() const { return m_scorch; }

 protected:
  bool m_scorch = false;

 private:
  float m_size;
  int m_intensity;
  std::uint8_t m_flags = c_enabled;
  std::uint32_t m_colour = 0xFFFFFFFFu;
  float m_groundX = 0.0f;
  float m_groundY = 0.0f;
};

// The standard round shadow spot.
gmProjectedSprite* gmProjectedSprite_CreateStandardSpot(float size, int intensity);
// A scorch mark on the ground, with the scorch texture.
gmProjectedSprite* gmProjectedSprite_CreateScorch(float size, unsigned char intensity);
