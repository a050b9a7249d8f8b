// A spot projected onto the ground from above: a ground position (x, y; z is up), a size, an opaque grey
// colour and an on/off switch (bit 0 of its flags). The projected-sprite manager keeps one list of sprites
// per texture (the round shadow spot, the scorch) and draws the enabled ones into the ecosystem's top-down
// shadow texture. A sprite leaves its list when it is deleted; its maker owns it.
#pragma once
#include "foundation/maths/ML_Vector2D.h"

#include <cstdint>

// The link of a sprite list: a ring, a node alone linking to itself.
class gmProjectedSprite_Base {
 public:
  gmProjectedSprite_Base() : m_next(this), m_previous(this) {}
  ~gmProjectedSprite_Base() { Unlink(); }
  gmProjectedSprite_Base(const gmProjectedSprite_Base&) = delete;
  gmProjectedSprite_Base& operator=(const gmProjectedSprite_Base&) = delete;

  gmProjectedSprite_Base* GetNext() const { return m_next; }
  gmProjectedSprite_Base* GetPrevious() const { return m_previous; }
  bool IsLinked() const { return m_next != this; }
  // Joins the ring just before `node` (out of any ring it was in).
  void LinkBefore(gmProjectedSprite_Base& node);
  // Joins its neighbours and links to itself.
  void Unlink();

 private:
  gmProjectedSprite_Base* m_next;
  gmProjectedSprite_Base* m_previous;
};

// Where a sprite not yet placed lies: the largest float in both coordinates.
inline constexpr mlVector2D c_invalidPosition(3.4028235e38f, 3.4028235e38f);
// Added to every sprite's position when it is drawn.
inline constexpr mlVector2D g_positionTweak(-1.0f, -0.7f);

class gmProjectedSprite : public gmProjectedSprite_Base {
 public:
  static constexpr std::uint8_t c_enabled = 0x1;

  // Disabled and unplaced.
  gmProjectedSprite(float size, std::uint32_t colour) : m_size(size), m_colour(colour) {}

  // 0xFF000000 + intensity x 0x010101: opaque grey.
  static std::uint32_t GreyColour(unsigned char intensity) { return 0xFF000000u + intensity * 0x010101u; }

  std::uint8_t GetFlags() const { return m_flags; }
  bool IsEnabled() const { return (m_flags & c_enabled) != 0; }
  void SetEnabled(bool enabled) {
    m_flags = static_cast<std::uint8_t>(enabled ? m_flags | c_enabled : m_flags & ~c_enabled);
  }
  float GetSize() const { return m_size; }
  void SetSize(float size) { m_size = size; }
  // 0xAARRGGBB.
  std::uint32_t GetColour() const { return m_colour; }
  void SetColour(std::uint32_t colour) { m_colour = colour; }
  float GetGroundX() const { return m_position.x; }
  float GetGroundY() const { return m_position.y; }
  const mlVector2D& GetPosition() const { return m_position; }
  void SetGroundPosition(float x, float y) {
    m_position.x = x;
    m_position.y = y;
  }
  // The height of the ground under the sprite, where the scorch squares drawn over the scene lie until the
  // ecosystem's shadow pass projects the scorches.
  float GetGroundHeight() const { return m_groundZ; }
  void SetGroundHeight(float z) { m_groundZ = z; }

 private:
  std::uint8_t m_flags = 0;
  float m_size;
  std::uint32_t m_colour;
  mlVector2D m_position = c_invalidPosition;
  float m_groundZ = 0.0f;
};

// A round shadow spot and a scorch mark: disabled, of the size, coloured 0xFF000000 + intensity x 0x010101,
// unplaced, appended to the spot texture's or the scorch texture's list. With no manager, or before its
// textures are loaded, the sprite joins no list and is never drawn. The caller owns the sprite.
gmProjectedSprite* gmProjectedSprite_CreateStandardSpot(float size, unsigned char intensity);
gmProjectedSprite* gmProjectedSprite_CreateScorch(float size, unsigned char intensity);
