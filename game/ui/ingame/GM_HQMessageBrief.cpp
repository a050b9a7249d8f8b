/*
 * Runs two animations, a text band and a face window, each through closed, opening, open and
 * closing. The static calls change shared states and lines; Update turns those states into the
 * instance's two opening times, kept between 0 and c_openTime, and DoRender scales the heights by
 * them. Text appears once the band is fully open. The brief's data is held by pointer, and when
 * Update sees its finished field set, it clears the lines and shuts the band at once.
 */
#include "game/ui/ingame/GM_HQMessageBrief.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/flow/GM_CutSceneMessageBriefData.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/ui/hud/GM_PlayerHUD.h"
#include "game/ui/system/GM_StringTable.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_Text2D.h"
#include "graphics/device/GX_Texture.h"

#include <algorithm>

std::string gmHQMessageBrief::s_messageBrief[c_lineCount];
int gmHQMessageBrief::s_messageCount = 0;
gmCutSceneMessageBriefData* gmHQMessageBrief::s_briefData = nullptr;
float gmHQMessageBrief::s_cursorTimer = 0.0f;
gmHQMessageBrief::State gmHQMessageBrief::s_currentState = gmHQMessageBrief::State_Closed;
gmHQMessageBrief::State gmHQMessageBrief::s_messageBriefState = gmHQMessageBrief::State_Closed;
int gmHQMessageBrief::s_staticFrame = 0;

namespace gmHQMessageBriefImpl {

constexpr float kTextHeight = 27.5f;
constexpr std::uint32_t kBriefBand = gmHUDComponent::Pack(180, 5, 25, 65);
constexpr std::uint32_t kBriefBandEdge = gmHUDComponent::Pack(255, 5, 25, 65);
// Half of c_cursorTime, so the flash rises and falls over equal times.
constexpr float kFlashPeak = 0.375f;

// Glyphs of the input mapping indexes 5 to 16.
constexpr char kGlyphs[12] = {'\x7B', '\x7E', '\x7C', '\x7D', 0, '\x7F', '\x80', '\x81', '\x84', '\x82', '\x83', '\x85'};

// Clears the texture first, so that one left set by an earlier draw does not show in the plain
// rectangle.
void Rect(float x0, float y0, float x1, float y1, std::uint32_t colour, int blend) {
  gxImmediate::SetTexture(nullptr);
  gxImmediate::SetBlendMode(blend);
  gxImmediate::RenderRect(gxScreenVertex{x0, y0, colour, 0.0f, 0.0f}, gxScreenVertex{x1, y1, colour, 1.0f, 1.0f});
}

}  // namespace gmHQMessageBriefImpl

using namespace gmHQMessageBriefImpl;

// Needs the episode data to exist, since the face is picked from it without a null check. The view
// rectangle falls back to 640 by 448 when there is no player HUD, which leaves a text width of 640
// - 64 = 576, 32 units in from each side.
gmHQMessageBrief::gmHQMessageBrief(const mlVector2D& position, gmHUD* hud)
    : gmHUDComponent(position, hud, 0x0080),
      m_text(std::make_unique<gxxText2D>(nullptr)),
      m_style(std::make_unique<gxxText2DStyle>()),
      m_context(std::make_unique<gxxText2DContext>()),
      m_textOrigin(0.0f, 0.0f),
      m_textCorner(0.0f, 0.0f) {
  gxxFont* font = gxxFontManager::LoadFont(c_font);
  if (font == nullptr) {
    qorPlatformOutputDebugString("gmHQMessageBrief: the font \"DeckFont\" cannot be loaded\n");
    // The text cannot be laid out without its font, so a failed load is treated as fatal.
    qorFatalErrorMinimal();
  }
  m_text->SetFont(font);
  m_style->SetHeight(kTextHeight);
  m_style->SetType(1);
  m_style->SetAlignment(1);
  m_text->SetStyle(*m_style);
  const gmPlayerHUD* playerHUD = GetPlayerHUD();
  const gxDeviceRect rect = playerHUD != nullptr ? playerHUD->GetRect() : gxDeviceRect(0.0f, 0.0f, 640.0f, 448.0f);
  m_context->Init(rect.left + 32.0f, position.y + 15.0f, std::abs(rect.right - rect.left - 64.0f), 50.0f);
  m_text->SetContext(*m_context);
  for (std::string& line : s_messageBrief) line.clear();
  const unsigned short heliant = gmMetaGame::GetEpisodeData()->GetHeliantData()->GetHeliant();
  m_faceTexture = LoadTexture(heliant == 0 ? "HQCommMedrix" : "HQCommValcor");
  m_staticTexture = LoadTexture("HQCommStatic");
  s_cursorTimer = 0.0f;
  m_textOrigin = mlVector2D(rect.left, position.y + 15.0f);
  m_textCorner = mlVector2D(rect.right, position.y + 15.0f - 50.0f);
}

// Pairs with the LoadFont in the constructor.
gmHQMessageBrief::~gmHQMessageBrief() {
  gxxFontManager::UnloadFont(c_font);
}

void gmHQMessageBrief::ResetShared() {
  for (std::string& line : s_messageBrief) line.clear();
  s_messageCount = 0;
  s_briefData = nullptr;
  s_cursorTimer = 0.0f;
  s_currentState = State_Closed;
  s_messageBriefState = State_Closed;
  s_staticFrame = 0;
}

// Index 5 reads entry 0 and index 16 entry 11; index 9 falls on the zero entry and so has no
// glyph, like the indexes outside the range.
char gmHQMessageBrief::GlyphOfButton(int button) {
  return button >= 5 && button <= 16 ? kGlyphs[button - 5] : 0;
}

char gmHQMessageBrief::ConvertInputCommandToChar(int command) {
  if (command == 90) return 0;
  const gmInputManager* input = gmInputManager::GetInstance();
  return input != nullptr ? GlyphOfButton(input->GetButtonMappingFromCommand(-1, command + 2)) : 0;
}

// Keeps the pointer and not a copy, so the data must outlive its use here: Update reads its
// finished field each time until the pointer is replaced or cleared.
void gmHQMessageBrief::AddMessageFromHQ(gmCutSceneMessageBriefData* data) {
  if (data == nullptr) return;
  if (s_messageBriefState == State_Closed) s_messageBriefState = State_Opening;
  s_briefData = data;
  if (s_messageCount >= c_lineCount) {
    s_messageBrief[0] = s_messageBrief[1];
    s_messageBrief[1] = s_messageBrief[2];
    s_messageCount = c_lineCount - 1;
  }
  const char glyphs[4] = {ConvertInputCommandToChar(data->commands[0]), ConvertInputCommandToChar(data->commands[1]),
                          ConvertInputCommandToChar(data->commands[2]), ConvertInputCommandToChar(data->commands[3])};
  s_messageBrief[s_messageCount] = FormatWithGlyphs(data->key, gmStringTable::Translate(data->key), glyphs, 4);
  // Restarts the flash for the line just added, which becomes the newest once the count goes up.
  s_cursorTimer = 0.0f;
  ++s_messageCount;
}

// Acts on a band at rest: a request to show counts when it is closed and one to hide when it is
// open. Requests made while it is moving are dropped.
void gmHQMessageBrief::ShowMessageBriefs(bool show) {
  if (show && s_messageBriefState == State_Closed) {
    s_messageBriefState = State_Opening;
  } else if (!show && s_messageBriefState == State_Open) {
    s_messageBriefState = State_Closing;
  }
}

// Unlike the band, the window can be turned round in mid-movement. The opening time carries on
// from its current value, so the height does not jump, and a hide while already closed settles
// back to closed on the next Update.
void gmHQMessageBrief::ShowTransmissionVideo(bool show) {
  s_currentState = show ? State_Opening : State_Closing;
}

void gmHQMessageBrief::Update(float dt) {
  // Done before the states advance, so a finished brief skips the closing animation. The window's
  // state is left alone, and if it is still opening, the step below starts the band again in this
  // same update.
  if (s_briefData != nullptr && s_briefData->finished != 0) {
    for (std::string& line : s_messageBrief) line.clear();
    s_messageCount = 0;
    s_briefData = nullptr;
    s_cursorTimer = 0.0f;
    s_messageBriefState = State_Closed;
    m_briefOpen = 0.0f;
  }
  if (s_currentState == State_Opening) {
    m_videoOpen += dt;
    if (m_videoOpen >= c_openTime) s_currentState = State_Open;
    // The window is drawn over the band, so opening it brings the band along.
    if (s_messageBriefState == State_Closed) s_messageBriefState = State_Opening;
  } else if (s_currentState == State_Closing) {
    m_videoOpen -= dt;
    if (m_videoOpen <= 0.0f) s_currentState = State_Closed;
  }
  m_videoOpen = std::clamp(m_videoOpen, 0.0f, c_openTime);
  if (s_messageBriefState == State_Opening) {
    m_briefOpen += dt;
    if (m_briefOpen >= c_openTime) s_messageBriefState = State_Open;
  } else if (s_messageBriefState == State_Open) {
    // The count is tested first because the index would be -1 with no lines. The timer stops at
    // c_cursorTime, so the flash plays once and does not repeat.
    if (s_messageCount > 0 && !s_messageBrief[s_messageCount - 1].empty()) {
      s_cursorTimer = std::clamp(s_cursorTimer + dt, 0.0f, c_cursorTime);
    }
  } else if (s_messageBriefState == State_Closing) {
    m_briefOpen -= dt;
    if (m_briefOpen <= 0.0f) s_messageBriefState = State_Closed;
  }
  m_briefOpen = std::clamp(m_briefOpen, 0.0f, c_openTime);
}

// The time is folded at the peak and eased by a parabola. At 0.1875 s, c / kFlashPeak is 0.5, rest
// squared is 0.25 and the grey is 0.7 + 0.3 * 0.75 = 0.925; at 0.375 s it reaches 1, and at 0.75 s
// it is back to 0.7.
float gmHQMessageBrief::LineGrey(int index) {
  float grey = 0.7f;
  if (index == s_messageCount - 1) {
    float c = s_cursorTimer;
    if (c > kFlashPeak) c = c_cursorTime - c;
    const float rest = 1.0f - c / kFlashPeak;
    grey += 0.3f * (1.0f - rest * rest);
  }
  return grey;
}

void gmHQMessageBrief::DoRender() {
  const gmPlayerHUD* playerHUD = GetPlayerHUD();
  if (playerHUD == nullptr || gxImmediate::GetDevice() == nullptr) return;
  const gxDeviceRect rect = playerHUD->GetRect();
  const float l = rect.left;
  const float r = rect.right;
  const float b = rect.bottom;
  const float h = m_faceTexture != nullptr ? static_cast<float>(m_faceTexture->GetHeight()) : 0.0f;
  // Band and window share this centre line and grow from it in both directions.
  const float centre = b - 125.0f + h / 2.0f;
  if (s_messageBriefState != State_Closed) {
    // The band starts 20 units high and ends 10 units beyond the face on either side: for a face
    // 64 high, half goes from 10 to 42.
    const float half = 10.0f + (h / 2.0f) * (m_briefOpen / c_openTime);
    Rect(l, centre - half, r, centre + half, kBriefBand, gxImmediate::Alpha);
    Rect(l, centre + half - 2.0f, r, centre + half, kBriefBandEdge, gxImmediate::Opaque);
    Rect(l, centre - half, r, centre - half + 2.0f, kBriefBandEdge, gxImmediate::Opaque);
  }
  if (s_messageBriefState == State_Open && m_text->GetFont() != nullptr) {
    float y = GetPosition().y + 15.0f - kTextHeight;
    for (int i = 0; i < c_lineCount; ++i) {
      // An empty line is still drawn and measured as a blank, so it takes up its own measured
      // height as well.
      const std::string text = s_messageBrief[i].empty() ? std::string(" \n") : "- " + s_messageBrief[i];
      const float grey = s_messageBrief[i].empty() ? 0.7f : LineGrey(i);
      m_text->GetStyle().SetColor(gxColor(grey, grey, grey, 1.0f));
      m_text->RenderImmediate(text.c_str(), mlVector2D(l + 32.0f, y), 1.0f);
      mlVector2D size(0.0f, 0.0f);
      m_text->GetLength(text.c_str(), &size);
      y -= size.y;
    }
  }
  if (s_currentState != State_Closed && m_faceTexture != nullptr) {
    const float w = static_cast<float>(m_faceTexture->GetWidth());
    const float half = (h / 2.0f) * (m_videoOpen / c_openTime);
    const float x0 = r - 80.0f;
    const float x1 = x0 + w;
    struct Corners {
      float u0, v0, u1, v1;
    };
    constexpr Corners kStatic[4] = {{0, 1, 1, 0}, {1, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 1}};
    constexpr float kFaceAlpha[4] = {0.9f, 0.7f, 0.8f, 0.9f};
    // Taken before the counter advances, so static and face use the same step. The counter moves
    // once per draw and not with dt, so the flicker follows the frame rate.
    const int frame = s_staticFrame;
    if (m_staticTexture != nullptr) {
      const std::uint32_t colour = Pack(127, 255, 255, 255);
      gxImmediate::SetTexture(m_staticTexture);
      gxImmediate::SetBlendMode(gxImmediate::Alpha);
      gxImmediate::RenderRect(gxScreenVertex{x0, centre - half, colour, kStatic[frame].u0, kStatic[frame].v0},
                              gxScreenVertex{x1, centre + half, colour, kStatic[frame].u1, kStatic[frame].v1});
    }
    s_staticFrame = (s_staticFrame + 1) % 4;
    // The face goes over the static at a varying alpha, for example 0.9 * 255 cut to 229, so the
    // static shows through by a changing amount.
    const std::uint32_t face = Pack(static_cast<unsigned>(kFaceAlpha[frame] * 255.0f), 255, 255, 255);
    gxImmediate::SetTexture(m_faceTexture);
    gxImmediate::SetBlendMode(gxImmediate::Alpha);
    gxImmediate::RenderRect(gxScreenVertex{x0, centre - half, face, 0.0f, 1.0f},
                            gxScreenVertex{x1, centre + half, face, 1.0f, 0.0f});
  }
}
