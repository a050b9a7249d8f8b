// The projected sprites' textures and their drawing, one manager while a level runs. The scorches are drawn
// after the scene as flat squares on the ground, their size across, centred on their ground position at
// their ground height, with the "Scorch" texture: the sprite's grey level (its colour's low byte) is the
// square's strength, so a scorch fades out as its grey falls to black. Disabled sprites are not drawn.
#pragma once
#include <cstdint>

class gmGenericInterfaceReduced_RenderStateBlock;
class gxTexture;

class gmProjectedSpriteManager {
 public:
  // How far above the ground a scorch lies, so that the ground does not hide it.
  static constexpr float c_lift = 0.02f;

  gmProjectedSpriteManager();
  ~gmProjectedSpriteManager();
  gmProjectedSpriteManager(const gmProjectedSpriteManager&) = delete;
  gmProjectedSpriteManager& operator=(const gmProjectedSpriteManager&) = delete;

  static gmProjectedSpriteManager* GetInstance() { return s_instance; }
  // The scorch texture from the effects' texture class and its drawing block (alpha blended, the texture
  // modulated by the colour, depth tested but not written).
  void LoadTextures();
  const gxTexture* GetScorchTexture() const { return m_scorchTexture; }
  // Draws the enabled scorches; nothing before LoadTextures.
  void RenderScorches() const;
  static void RenderInstance() {
    if (s_instance != nullptr) s_instance->RenderScorches();
  }
  // The colour a scorch's square is drawn in: white, its alpha the sprite's grey level.
  static std::uint32_t ScorchQuadColour(std::uint32_t spriteColour);

 private:
  static gmProjectedSpriteManager* s_instance;
  const gxTexture* m_scorchTexture = nullptr;
  gmGenericInterfaceReduced_RenderStateBlock* m_scorchBlock = nullptr;
};
