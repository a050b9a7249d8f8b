// One piece of the head-up display: an anchor in HUD space (pixels, y up from the bottom edge), an update,
// a draw, and the bit of the HUD's visibility mask that shows it. Also the HUD's one way of fetching its
// textures: class 9 of the game texture archive, from the "HUD" folder.
#pragma once
#include "foundation/maths/ML_Vector2D.h"

#include <cstdint>
#include <string>

class gmHUD;
class gmMorphonCreature;
class gmPlayerHUD;
class gxTexture;

class gmHUDComponent {
 public:
  // The texture class of the HUD's textures and the folder they come from.
  static constexpr int c_textureClass = 9;
  static constexpr const char* c_textureFolder = "HUD";
  // The height of the display the HUD's device-space geometry is laid out for.
  static constexpr float c_displayHeight = 448.0f;

  gmHUDComponent(const mlVector2D& position, gmHUD* hud, unsigned short bit);
  virtual ~gmHUDComponent();
  gmHUDComponent(const gmHUDComponent&) = delete;
  gmHUDComponent& operator=(const gmHUDComponent&) = delete;

  virtual void Update(float dt);
  // Draws (DoRender) when `show`; `second` is not read.
  virtual void Render(bool show, bool second);
  virtual void SetPosition(const mlVector2D& position);

  const mlVector2D& GetPosition() const { return m_position; }
  unsigned short GetBit() const { return m_bit; }
  gmHUD* GetHUD() const { return m_hud; }
  // The player HUD above, and the creature of the player it shows; null where there is none.
  gmPlayerHUD* GetPlayerHUD() const;
  gmMorphonCreature* GetPlayerCreature() const;

  // The named texture of the "HUD" folder, tagged as class 9; the archive's folder and class are put back.
  // Null, with a debug line, when there is no archive or no such texture on the disc.
  static gxTexture* LoadTexture(const char* name);
  // 0xAARRGGBB from channels on 0..255.
  static constexpr std::uint32_t Pack(unsigned a, unsigned r, unsigned g, unsigned b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
  }
  // Two quadrilaterals side by side from the corner p (HUD space, y up), each `width` wide and `height`
  // tall, with the texture laid on its side (u along y) and mirrored in the right one; one immediate
  // polygon each, in `colour`. Nothing without a device.
  static void RenderMirroredPair(const mlVector2D& p, float width, float height, std::uint32_t colour,
                                 const gxTexture* texture);
  // `text` used as a format with the first `count` (at most 4) glyphs as character arguments, through the
  // checked formatter: as many as the text has conversions are passed, and a text whose conversions are
  // not all characters is shown as it stands. The result ends at a glyph 0.
  static std::string FormatWithGlyphs(const std::string& key, const std::string& text, const char* glyphs,
                                      int count);

 protected:
  virtual void DoRender();

 private:
  mlVector2D m_position;
  unsigned short m_bit;
  gmHUD* m_hud;
};
