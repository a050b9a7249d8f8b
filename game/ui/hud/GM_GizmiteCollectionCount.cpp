/*
 * Draws a backdrop with the found and needed counts over it. DoRender asks IsShown anew on each
 * draw and keeps neither number, so a change in progress shows at once. IsShown is static and
 * reads only the metagame's data, so it can be asked without a component. The font loaded by the
 * constructor is released by name in the destructor.
 */
#include "game/ui/hud/GM_GizmiteCollectionCount.h"

#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeStaticData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_Text2D.h"
#include "graphics/device/GX_Texture.h"

#include <cstdio>

gmGizmiteCollectionCount::gmGizmiteCollectionCount(const mlVector2D& position, gmHUD* hud)
    : gmHUDComponent(position, hud, 0x0200),
      m_text(std::make_unique<gxxText2D>(nullptr)),
      m_style(std::make_unique<gxxText2DStyle>()) {
  m_counterTexture = LoadTexture("gizmcount");
  m_text->SetFont(gxxFontManager::LoadFont(c_font));
  m_text->SetStyle(*m_style);
}

gmGizmiteCollectionCount::~gmGizmiteCollectionCount() {
  gxxFontManager::UnloadFont(c_font);
}

bool gmGizmiteCollectionCount::IsShown(int& found, int& needed) {
  const gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
  const gmMetaGameStaticData* data = gmMetaGame::GetStaticData();
  // Without this data `needed` becomes 0, which no count of found robots is below, so the counter
  // stays hidden.
  const gmMetaGameEpisodeStaticData* last = data != nullptr ? data->GetEpisodeStaticData(7) : nullptr;
  found = progress != nullptr ? progress->GetTotalNumberOfGizmitesFound() : 0;
  needed = last != nullptr ? last->m_gizmiteUnlockCount : 0;
  // Both numbers are filled in even when the result is false. With 40 needed, 39 found still shows
  // the counter and 40 hides it.
  return progress != nullptr && progress->IsEpisodeCompleted(6) && found < needed;
}

void gmGizmiteCollectionCount::DoRender() {
  int found = 0;
  int needed = 0;
  if (!IsShown(found, needed) || gxImmediate::GetDevice() == nullptr) return;
  const float x = GetPosition().x;
  const float y = GetPosition().y;
  if (m_counterTexture != nullptr) {
    const float w = static_cast<float>(m_counterTexture->GetWidth());
    const float h = static_cast<float>(m_counterTexture->GetHeight());
    const std::uint32_t white = Pack(255, 255, 255, 255);
    gxImmediate::SetTexture(m_counterTexture);
    gxImmediate::SetBlendMode(gxImmediate::Alpha);
    // Centred on the position: a texture 64 wide at x 100 spans 68 to 132.
    gxImmediate::RenderRect(gxScreenVertex{x - w / 2.0f, y - h / 2.0f, white, 0.0f, 1.0f},
                            gxScreenVertex{x + w / 2.0f, y + h / 2.0f, white, 1.0f, 0.0f});
  }
  // Without a font the backdrop still appears, only the numbers are left out.
  if (m_text->GetFont() == nullptr) return;
  m_text->GetStyle().SetColor(gxColor(1.0f, 1.0f, 1.0f, m_alpha));
  char number[16];
  // Padded to two characters, so 7 becomes " 7" and the fixed offsets below suit one and two
  // digits alike.
  std::snprintf(number, sizeof number, "%2d", found);
  m_text->RenderImmediate(number, mlVector2D(x - 22.0f, y - 8.0f), 0.95f);
  m_text->RenderImmediate("/", mlVector2D(x - 3.0f, y - 7.0f), 0.95f);
  std::snprintf(number, sizeof number, "%2d", needed);
  m_text->RenderImmediate(number, mlVector2D(x + 5.0f, y - 8.0f), 0.95f);
}
