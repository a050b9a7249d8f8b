// A spot projected onto the ground below something: its size, its intensity (0 to 255), an enabled bit
// (bit 0 of its flags), a packed colour and the ground position (x, y) it lies at.
// The scorches (gmScorchSprite) are kept in creation order in one list (a scorch leaves it when it is deleted)
// and drawn by gmProjectedSpriteManager as flat quads on the ground at their ground height. The round shadow
// spots, one in every actor, carry no list links and are not drawn through it.
#pragma once
#include <cstdint>

class gmProjectedSprite {
 public:
  static constexpr std::uint8_t c_enabled = 0x1;

  gmProjectedSprite(float size, int intensity) : m_size(size), m_intensity(intensity) {}
  virtual ~gmProjectedSprite() = default;
  gmProjectedSprite(const gmProjectedSprite&) = delete;
  gmProjectedSprite& operator=(const gmProjectedSprite&) = delete;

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
  // The height of the ground under (x, y), where a ground quad is laid.
  float GetGroundHeight() const { return m_groundZ; }
  void SetGroundHeight(float z) { m_groundZ = z; }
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
  float m_groundZ = 0.0f;
};

// A scorch mark: linked at the tail of the scorch list when made, unlinked when deleted.
class gmScorchSprite : public gmProjectedSprite {
 public:
  gmScorchSprite(float size, int intensity);
  ~gmScorchSprite() override;

  // The scorches alive, first made first; null after the last.
  static const gmScorchSprite* First() { return s_first; }
  const gmScorchSprite* Next() const { return m_next; }

 private:
  gmScorchSprite* m_next = nullptr;
  gmScorchSprite* m_previous = nullptr;
  static gmScorchSprite* s_first;
  static gmScorchSprite* s_last;
};

// The standard round shadow spot.
gmProjectedSprite* gmProjectedSprite_CreateStandardSpot(float size, int intensity);
// A scorch mark on the ground, with the scorch texture.
gmProjectedSprite* gmProjectedSprite_CreateScorch(float size, unsigned char intensity);
