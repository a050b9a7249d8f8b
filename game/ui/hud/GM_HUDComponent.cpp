/*
 * Supplies what HUD pieces share: an anchor, the gate from Render to the overridable DoRender, the
 * walk from HUD to player creature, and static helpers for textures, mirrored quadrilaterals and
 * button text. The HUD calls Update and Render on each piece. The base Update and DoRender do
 * nothing, so a derived class overrides just the ones it needs.
 */
#include "game/ui/hud/GM_HUDComponent.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/ui/hud/GM_HUD.h"
#include "game/ui/hud/GM_PlayerHUD.h"
#include "game/render/textures/GM_TextureArchiveDirectoryContext.h"
#include "game/ui/system/GM_TextFormat.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_Texture.h"

gmHUDComponent::gmHUDComponent(const mlVector2D& position, gmHUD* hud, unsigned short bit)
    : m_position(0.0f, 0.0f), m_bit(bit), m_hud(hud) {
  // Through the virtual slot of this class: a derived placement runs only once the object is whole.
  gmHUDComponent::SetPosition(position);
}

gmHUDComponent::~gmHUDComponent() = default;

void gmHUDComponent::Update(float) {}

void gmHUDComponent::Render(bool show, bool) {
  if (show) DoRender();
}

void gmHUDComponent::SetPosition(const mlVector2D& position) {
  m_position = position;
}

void gmHUDComponent::DoRender() {}

gmPlayerHUD* gmHUDComponent::GetPlayerHUD() const {
  return m_hud != nullptr ? m_hud->GetPlayerHUD() : nullptr;
}

gmMorphonCreature* gmHUDComponent::GetPlayerCreature() const {
  const gmPlayerHUD* playerHUD = GetPlayerHUD();
  return playerHUD != nullptr ? playerHUD->GetPlayer() : nullptr;
}

gxTexture* gmHUDComponent::LoadTexture(const char* name) {
  gmTextureArchive* archive = gmTextureArchive::GetInstance();
  if (archive == nullptr) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("HUD: no texture archive for \"%s\"\n", name));
    return nullptr;
  }
  const int previousClass = archive->GetClassForNewTextures();
  // The class must be set before GetTexture so that a texture created by that call is tagged with
  // it. It is put back before the checks below, so a failed load cannot leave later textures in
  // the HUD's class.
  archive->SetClassForNewTextures(c_textureClass);
  gmTextureArchiveDirectoryContext context(c_textureFolder);
  gxTexture* texture = archive->GetTexture(name);
  if (texture != nullptr && !texture->IsLoaded()) texture->Load();
  archive->SetClassForNewTextures(previousClass);
  // A texture without a positive size counts as missing, so callers can size their quadrilaterals
  // from a non-null result.
  if (texture == nullptr || !texture->IsLoaded() || texture->GetWidth() <= 0 || texture->GetHeight() <= 0) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("HUD: the texture \"%s/%s\" is missing\n", c_textureFolder, name));
    return nullptr;
  }
  return texture;
}

// The halves meet at x1, where both have v = 1, so the seam matches. With p at (500, 368), width
// 45 and height 60, the left one covers x 500 to 545 and the right one 545 to 590, both from y 368
// to 428.
void gmHUDComponent::RenderMirroredPair(const mlVector2D& p, float width, float height, std::uint32_t colour,
                                        const gxTexture* texture) {
  if (gxImmediate::GetDevice() == nullptr) return;
  gxImmediate::SetTexture(texture);
  const float x0 = p.x;
  const float x1 = p.x + width;
  const float x2 = p.x + 2.0f * width;
  const float y0 = p.y;
  const float y1 = p.y + height;
  const gxScreenVertex left[4] = {{x0, y1, colour, 1.0f, 0.0f},
                                  {x0, y0, colour, 0.0f, 0.0f},
                                  {x1, y0, colour, 0.0f, 1.0f},
                                  {x1, y1, colour, 1.0f, 1.0f}};
  gxImmediate::RenderPolygon(left, 4);
  const gxScreenVertex right[4] = {{x1, y0, colour, 0.0f, 1.0f},
                                   {x1, y1, colour, 1.0f, 1.0f},
                                   {x2, y1, colour, 1.0f, 0.0f},
                                   {x2, y0, colour, 0.0f, 0.0f}};
  gxImmediate::RenderPolygon(right, 4);
}

std::string gmHUDComponent::FormatWithGlyphs(const std::string& key, const std::string& text, const char* glyphs,
                                             int count) {
  int conversions = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '%') continue;
    // A doubled percent sign takes no argument, so both characters are stepped over: "%c 50%%"
    // counts one conversion.
    if (at + 1 < text.size() && text[at + 1] == '%') {
      ++at;
      continue;
    }
    ++conversions;
  }
  // Passes no more glyphs than the text uses: one conversion with two glyphs sends just the first.
  const int n = conversions < count ? conversions : count;
  // Going through unsigned char keeps codes above 127 positive where char is signed.
  auto glyph = [glyphs](int i) { return static_cast<int>(static_cast<unsigned char>(glyphs[i])); };
  std::string out;
  switch (n) {
    case 0: out = gmTextFormat::Format(key, text, {}); break;
    case 1: out = gmTextFormat::Format(key, text, {glyph(0)}); break;
    case 2: out = gmTextFormat::Format(key, text, {glyph(0), glyph(1)}); break;
    case 3: out = gmTextFormat::Format(key, text, {glyph(0), glyph(1), glyph(2)}); break;
    default: out = gmTextFormat::Format(key, text, {glyph(0), glyph(1), glyph(2), glyph(3)}); break;
  }
  const std::size_t end = out.find('\0');
  if (end != std::string::npos) out.resize(end);
  return out;
}
