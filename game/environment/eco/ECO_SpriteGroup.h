// The sprites of one vegetation type in one region of the forest's quadtree: per sprite the tree's base, its
// sprite scale (the position's fourth component), its tint, and the ground plane under it.
#pragma once
#include "game/environment/eco/ECO_GroundPlane.h"
#include "graphics/device/GX_Color.h"

#include <vector>

class pkSerialiser;

// How the sprites are drawn: 0 facing the camera, 1 as quads turned by the camera's heading; other values
// leave the sprite shader as it is.
extern int g_spriteDrawingMethod;

struct ecoSprite {
  // x, y, z of the tree's base and the sprite's scale.
  float position[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  gxColor colour;
};

class ecoSpriteGroup {
 public:
  static constexpr int c_version = 4;
  // More sprites than a 16-bit lookup entry can address cannot be held.
  static constexpr int c_maximumSprites = 0xFFFF;

  ecoSpriteGroup() = default;
  ecoSpriteGroup(const ecoSpriteGroup&) = delete;
  ecoSpriteGroup& operator=(const ecoSpriteGroup&) = delete;

  // The "ecoSpriteGroup" block. False when its version is newer than 4 (the block is skipped, the group stays
  // empty) or the stream went bad. Fatal, naming the file and the group, for a sprite count that is negative
  // or past the limit, or unlike the number of sprite vertices or of ground planes.
  bool Serialise(pkSerialiser& s, int groupIndex);

  // Colours as read become (channel - 0.5) x 1.9 + 0.05, clamped, alpha opaque.
  static gxColor AdjustColour(const gxColor& stored);

  int GetObjectType() const { return m_objectType; }
  int GetSpriteCount() const { return m_spriteCount; }
  bool HasMesh() const { return m_hasMesh; }
  int GetSpriteVertexCount() const { return static_cast<int>(m_sprites.size()); }
  const ecoSprite& GetSprite(int i) const { return m_sprites[static_cast<std::size_t>(i)]; }
  ecoSprite& GetSprite(int i) { return m_sprites[static_cast<std::size_t>(i)]; }
  const ecoGroundPlane& GetGroundPlane(int i) const { return m_groundPlanes[static_cast<std::size_t>(i)]; }
  bool HasGroundPlanes() const { return !m_groundPlanes.empty(); }

  // For building a group in memory.
  void Set(int objectType, std::vector<ecoSprite> sprites, std::vector<ecoGroundPlane> groundPlanes);

 private:
  int m_objectType = -1;
  int m_spriteCount = 0;
  std::vector<ecoGroundPlane> m_groundPlanes;
  bool m_hasMesh = false;
  std::vector<ecoSprite> m_sprites;
};
