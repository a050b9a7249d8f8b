/*
 * Shows the player's current context message as text over a coloured band that opens and closes
 * vertically. Update steps through hidden, opening, shown and closing while moving a timer up or
 * down, and DoRender turns that timer into the band's height. The text is fetched from the
 * creature at draw time, and only in the shown state.
 */
#include "game/ui/hud/GM_HUDContextMessage.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/flow/executor/GM_Game.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/player/GM_MorphonContextMessageBase.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/ui/hud/GM_PlayerHUD.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_Text2D.h"

#include <algorithm>
#include <cmath>

namespace gmHUDContextMessageImpl {
constexpr std::uint32_t kContextBand = gmHUDComponent::Pack(180, 5, 25, 65);
}  // namespace gmHUDContextMessageImpl

using namespace gmHUDContextMessageImpl;

gmHUDContextMessage::gmHUDContextMessage(const mlVector2D& position, gmHUD* hud)
    : gmHUDComponent(position, hud, 0x0010),
      m_text(std::make_unique<gxxText2D>(nullptr)),
      m_style(std::make_unique<gxxText2DStyle>()),
      m_context(std::make_unique<gxxText2DContext>()) {
  gxxFont* font = gxxFontManager::LoadFont(c_font);
  if (font == nullptr) {
    qorPlatformOutputDebugString("gmHUDContextMessage: the font \"deckfont\" cannot be loaded\n");
    qorFatalErrorMinimal();
  }
  m_text->SetFont(font);
  m_style->SetHeight(19.0f);
  m_style->SetType(1);
  m_style->SetAlignment(3);
  m_text->SetStyle(*m_style);
  const gmPlayerHUD* playerHUD = GetPlayerHUD();
  const gxDeviceRect rect = playerHUD != nullptr ? playerHUD->GetRect() : gxDeviceRect(0.0f, 0.0f, 640.0f, 448.0f);
  // The 64 is a margin of 32 on each side: a rectangle from 0 to 640 gives a text area 576 wide
  // starting at 32.
  m_context->Init(rect.left + 32.0f, position.y, std::abs(rect.right - rect.left - 64.0f), 30.0f);
  m_text->SetContext(*m_context);
  m_bandLeft = rect.left;
  m_bandRight = rect.right;
}

// Balances the LoadFont in the constructor.
gmHUDContextMessage::~gmHUDContextMessage() {
  gxxFontManager::UnloadFont(c_font);
}

char gmHUDContextMessage::GlyphOfButton(int button) {
  switch (button) {
    case 5: return '\x7B';
    case 6: return '\x7E';
    case 7: return '\x7C';
    case 8: return '\x7D';
    case 10: return '\x7F';
    default: return '?';
  }
}

// Each call makes at most one transition. Opening runs to its end even if the message goes away
// meanwhile, and a message that arrives during closing waits until the band is hidden. Without a
// creature the state stays as it is.
void gmHUDContextMessage::Update(float dt) {
  gmMorphonCreature* creature = GetPlayerCreature();
  if (creature != nullptr) {
    const bool message = creature->GetContextMessage(0) != nullptr;
    if (m_state == State_Hidden && message) {
      m_state = State_Opening;
    } else if (m_state == State_Opening) {
      m_timer += dt;
      if (m_timer >= c_openTime) m_state = State_Shown;
    } else if (m_state == State_Shown && !message) {
      m_state = State_Closing;
    } else if (m_state == State_Closing) {
      m_timer -= dt;
      if (m_timer <= 0.0f) m_state = State_Hidden;
    }
  }
  // A step can overshoot either end; the clamp keeps the band fraction in DoRender within 0 to 1.
  m_timer = std::clamp(m_timer, 0.0f, c_openTime);
}

std::string gmHUDContextMessage::GetText() const {
  gmMorphonCreature* creature = GetPlayerCreature();
  const gmMorphonContextMessageBase* message = creature != nullptr ? creature->GetContextMessage(0) : nullptr;
  if (message == nullptr || message->GetMessage() == nullptr) return std::string();
  // A question mark remains for a button whose command is -1, or for both when there is no input
  // manager, so the format still gets two glyphs.
  char glyphs[2] = {'?', '?'};
  const gmInputManager* input = gmInputManager::GetInstance();
  for (int i = 0; i < 2; ++i) {
    const int command = message->GetContextButton(i);
    if (command != -1 && input != nullptr) glyphs[i] = GlyphOfButton(input->GetButtonMappingFromCommand(-1, command));
  }
  return FormatWithGlyphs(std::string(), message->GetMessage(), glyphs, 2);
}

void gmHUDContextMessage::DoRender() {
  if (GetPlayerHUD() == nullptr || GetPlayerHUD()->GetView() == nullptr) return;
  const gmGame* game = gmGame::GetInstance();
  if (game != nullptr && game->GetPauseState() != gmGame::PauseState_None) return;
  if (gxImmediate::GetDevice() == nullptr) return;
  const float f = m_timer / c_openTime;
  const float centre = GetPosition().y - 15.0f;
  // The band grows both ways from its centre. With the anchor at y 85 and the timer halfway, f is
  // 0.5 and the band runs from 62.5 to 77.5; fully open it spans 55 to 85.
  const float half = 15.0f * f;
  gxImmediate::SetTexture(nullptr);
  gxImmediate::SetBlendMode(gxImmediate::Alpha);
  const gxScreenVertex lower = {m_bandLeft, centre - half, kContextBand, 0.0f, 0.0f};
  const gxScreenVertex upper = {m_bandRight, centre + half, kContextBand, 1.0f, 1.0f};
  gxImmediate::RenderRect(lower, upper);
  if (m_state != State_Shown) return;
  const std::string text = GetText();
  // The message may have gone since the last Update, which leaves the band without text.
  if (text.empty()) return;
  m_text->RenderImmediate(text.c_str(), mlVector2D(m_bandLeft, GetPosition().y - 8.0f), 1.0f);
}
