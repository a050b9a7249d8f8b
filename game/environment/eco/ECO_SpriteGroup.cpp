#include "game/environment/eco/ECO_SpriteGroup.h"

#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/environment/eco/ECO_Version.h"
#include "graphics/scene/GX_Serialise.h"

#include <algorithm>
#include <utility>

int g_spriteDrawingMethod = 0;

namespace ecoSpriteGroupImpl {

[[noreturn]] void Refuse(pkSerialiser& s, int groupIndex, const char* what, int value) {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "ecoSpriteGroup: %s, sprite group %d: %s (%d)\n", s.FileName().c_str(), groupIndex, what, value));
  qorFatalErrorMinimal();
  __builtin_unreachable();
}

}  // namespace ecoSpriteGroupImpl

gxColor ecoSpriteGroup::AdjustColour(const gxColor& stored) {
  auto channel = [](float c) { return std::clamp((c - 0.5f) * 2.0f * 0.95f + 0.05f, 0.0f, 1.0f); };
  return gxColor(channel(stored.r), channel(stored.g), channel(stored.b), 1.0f);
}

void ecoSpriteGroup::Set(int objectType, std::vector<ecoSprite> sprites, std::vector<ecoGroundPlane> groundPlanes) {
  m_objectType = objectType;
  m_spriteCount = static_cast<int>(sprites.size());
  m_hasMesh = !sprites.empty();
  m_sprites = std::move(sprites);
  m_groundPlanes = std::move(groundPlanes);
}

bool ecoSpriteGroup::Serialise(pkSerialiser& s, int groupIndex) {
  using namespace ecoSpriteGroupImpl;
  s.BeginBlock("ecoSpriteGroup", nullptr);
  int version = c_version;
  if (!ecoSerialiseBlockVersion(s, c_version, version)) return false;
  if (version >= 2) gxSerialise(s, m_objectType, "objectType:");
  if (version >= 3) gxSerialise(s, m_spriteCount, "spriteCount:");
  if (m_spriteCount < 0 || m_spriteCount > c_maximumSprites) Refuse(s, groupIndex, "sprite count", m_spriteCount);
  gxSerialise(s, m_hasMesh, "HasMesh:");
  if (m_hasMesh) {
    // The sprite geometry: one vertex per tree.
    s.BeginBlock("SpriteVertexArray", nullptr);
    int count = 0;
    gxSerialise(s, count, "VertexCount:");
    if (count < 0 || count > c_maximumSprites) Refuse(s, groupIndex, "sprite vertex count", count);
    if (version >= 3 && count != m_spriteCount) Refuse(s, groupIndex, "sprite vertices unlike the sprite count", count);
    // Grown as the stream delivers, so that a damaged count allocates no more than the data holds.
    m_sprites.clear();
    for (int i = 0; i < count && s.Good(); ++i) {
      ecoSprite sprite;
      for (float& v : sprite.position) s.Serialise(v);
      gxColor stored;
      s.Serialise(stored.a).Serialise(stored.r).Serialise(stored.g).Serialise(stored.b);
      s.TextNewLine();
      sprite.colour = AdjustColour(stored);
      m_sprites.push_back(sprite);
    }
    s.EndBlock(pkSerialiser::c_defaultComment);
  } else if (version >= 3 && m_spriteCount != 0) {
    Refuse(s, groupIndex, "sprites without a sprite mesh", m_spriteCount);
  }
  if (version >= 4) {
    s.BeginBlock("GroundPlaneArray", nullptr);
    m_groundPlanes.clear();
    for (int i = 0; i < m_spriteCount && s.Good(); ++i) {
      ecoGroundPlane plane;
      plane.Serialise(s);
      m_groundPlanes.push_back(plane);
    }
    s.EndBlock(pkSerialiser::c_defaultComment);
  }
  s.EndBlock(pkSerialiser::c_defaultComment);
  if (!s.Good()) {
    // A cut file: what was read cannot be trusted to match the counts.
    m_spriteCount = 0;
    m_sprites.clear();
    m_groundPlanes.clear();
    return false;
  }
  return true;
}
