// The projected sprites of the level, one list per texture: the round shadow spots ("CircleShadow") and the
// scorches ("Scorch"). The ecosystem's top-down shadow pass draws the enabled sprites of one texture at a time
// as point sprites, added to what is there. The ecosystem manager makes the manager at its start-up and
// deletes it at its shutdown.
#pragma once
#include "foundation/util/UT_DoubleLinkedListPool.h"
#include "game/effects/decals/GM_ProjectedSprite.h"

#include <cstdint>
#include <map>
#include <memory>

class gmGenericInterfaceReduced_RenderStateBlock;
class gxTexture;

class gmProjectedSpriteManager {
 public:
  using List = utDoubleLinkedListPool<gmProjectedSprite_Base>;
  using Map = std::map<const gxTexture*, List*>;

  // How far above the ground a scorch's square lies, so that the ground does not hide it.
  static constexpr float c_lift = 0.02f;

  gmProjectedSpriteManager();
  // The sprites still in its lists leave them: their owners delete them.
  ~gmProjectedSpriteManager();
  gmProjectedSpriteManager(const gmProjectedSpriteManager&) = delete;
  gmProjectedSpriteManager& operator=(const gmProjectedSpriteManager&) = delete;

  static gmProjectedSpriteManager* GetInstance() { return s_instance; }

  // The two effect textures, each with a new empty list; also the scorch squares' drawing block. Without a
  // texture archive the lists are made all the same, but no texture leads to them.
  void LoadTextures();
  const gxTexture* GetSpotTexture() const { return m_spotTexture; }
  const gxTexture* GetScorchTexture() const { return m_scorchTexture; }
  // The texture's list; null for a texture the manager does not hold.
  List* GetList(const gxTexture* texture) const;
  // The spot texture's and the scorch texture's lists; null before LoadTextures.
  List* GetSpotList() const { return m_spotList.get(); }
  List* GetScorchList() const { return m_scorchList.get(); }
  // The (texture, list) entries in texture-address order.
  Map::const_iterator BeginTextures() const { return m_lists.begin(); }
  Map::const_iterator EndTextures() const { return m_lists.end(); }

  // Draws the enabled sprites of the texture's list as one sprite set, each at its position plus
  // g_positionTweak on z = 0, 8 x its size across, in its colour, added to the target. Additive blending is
  // set and left so even when nothing is drawn.
  void Render(const gxTexture* texture) const;

  // The ecosystem's shadow texture takes the scorches too, but the disc's scorch texture is dark and adds
  // almost nothing to the texture's green, so the scorches are also drawn after the scene as flat squares,
  // their size across, centred on their ground position at their ground height, with the scorch texture: the
  // sprite's grey level (its colour's low byte) is the square's strength, so a scorch fades out as its grey
  // falls to black. Nothing before LoadTextures.
  void RenderScorches() const;
  static void RenderInstance() {
    if (s_instance != nullptr) s_instance->RenderScorches();
  }
  // The colour a scorch's square is drawn in: white, its alpha the sprite's grey level.
  static std::uint32_t ScorchQuadColour(std::uint32_t spriteColour);

 private:
  static gmProjectedSpriteManager* s_instance;
  std::unique_ptr<List> m_spotList;
  std::unique_ptr<List> m_scorchList;
  Map m_lists;
  const gxTexture* m_spotTexture = nullptr;
  const gxTexture* m_scorchTexture = nullptr;
  gmGenericInterfaceReduced_RenderStateBlock* m_scorchBlock = nullptr;
};
