// The sprites of one vegetation type in one region of the forest's quadtree: per sprite the tree's base, its
// sprite scale (the position's fourth component), its tint, and the ground plane under it.
#pragma once
#include "game/environment/eco/ECO_GroundPlane.h"
#include "graphics/device/GX_Color.h"

#include <vector>

class ecoObjectTypeInfo;
class mlMatrix3x4;
class gxTexture;
class pkSerialiser;

// How the sprites are drawn: 0 facing the camera, 1 as quads turned by the camera's heading; other values
// leave the sprite shader as it is.
extern int g_spriteDrawingMethod;

struct ecoSprite {
  // x, y, z of the tree's base and the sprite's scale.
  float position[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  // The tint drawn (the stored one adjusted) and the tint as the file stores it.
  gxColor colour;
  gxColor stored;
};

class ecoSpriteGroup {
 public:
  static constexpr int c_version = 4;
  // More sprites than a 16-bit lookup entry can address cannot be held.
  static constexpr int c_maximumSprites = 0xFFFF;
  // The sprite mesh's vertices: position, colour (the tint) and intensity (the sprite's scale, the fourth
  // position component).
  static constexpr unsigned int c_spriteMeshAttributes = 0x1 | 0x8 | 0x4000;
  static constexpr const char* c_spriteMeshName = "SpriteMesh";

  ecoSpriteGroup() = default;
  ecoSpriteGroup(const ecoSpriteGroup&) = delete;
  ecoSpriteGroup& operator=(const ecoSpriteGroup&) = delete;

  // The "ecoSpriteGroup" block. False when its version is newer than 4 (the block is skipped, the group stays
  // empty) or the stream went bad. Fatal, naming the file and the group, for a sprite count that is negative
  // or past the limit, or unlike the number of sprite vertices or of ground planes, or a sprite mesh that is
  // no mesh surface. The sprite mesh is a scene node of class "Mesh" whose vertices are the sprites; read, its
  // vertices become the group's sprites (the mesh is not kept: a device that keeps no vertex sets gives none).
  // Written, the mesh is made afresh from the sprites on the current device.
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

  // Queues the group on its type's sprite list when it has sprites and its type is enabled.
  void Render() const;
  // Takes the type's sprite texture (none: the quadtree's tree texture is drawn); a texture named "NOTREE"
  // hides the group's sprites for good, while its trees still promote and answer queries.
  void FixSpriteGroups(const ecoObjectTypeInfo* type);
  bool IsHidden() const { return m_hidden; }
  const gxTexture* GetTexture() const { return m_texture; }
  // Builds the group for drawing, once after loading: each sprite's colour word for the sprite batcher (its
  // tint, opaque), so that drawing packs nothing per frame. Sprites set or read afterwards drop the words
  // until the next Optimise.
  void Optimise();
  bool IsOptimised() const { return !m_spriteColours.empty() && m_spriteColours.size() == m_sprites.size(); }
  // Draws every sprite through the device's sprite batcher with the sprite settings in force: a sprite's
  // size is its fourth position component in sprite units (c_spriteUnits), its colour its tint, opaque.
  void DrawSprites() const;
  // Once a frame before sprites are drawn: the quad corners turned to the heading of the camera (its
  // world matrix), and quads or sprites as g_spriteDrawingMethod asks.
  static void DoWorldSpaceQuadSetup(const mlMatrix3x4& camera);

  // The device's sprite size that makes a sprite of scale 1 and radius 1 ten units across and tall
  // (the shader's size unit is 0.15625 of a world unit; the corners span 2).
  static constexpr float c_spriteUnits = 32.0f;
  static const char* const s_noTreeName;

  // For building a group in memory.
  void Set(int objectType, std::vector<ecoSprite> sprites, std::vector<ecoGroundPlane> groundPlanes);

 private:
  void ReadSpriteMesh(pkSerialiser& s, int groupIndex, int version);
  void WriteSpriteMesh(pkSerialiser& s) const;

  int m_objectType = -1;
  int m_spriteCount = 0;
  std::vector<ecoGroundPlane> m_groundPlanes;
  bool m_hasMesh = false;
  std::vector<ecoSprite> m_sprites;
  // The sprites' batcher colour words, built by Optimise.
  std::vector<unsigned int> m_spriteColours;
  const gxTexture* m_texture = nullptr;
  bool m_hidden = false;
};
