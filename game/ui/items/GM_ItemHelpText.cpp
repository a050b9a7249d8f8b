/*
 * Shows one or two centred help lines on coloured bands and fades from one text to the next. Each
 * line has a shown and a pending copy: Render draws the shown one, and Update swaps in the pending
 * one while the text is invisible. Update also works out the colours from the screen's transition
 * and the fade state, and Render applies the bands' colours as they stand. Setting lines directly
 * fills both copies and so skips the fade.
 */
#include "game/ui/items/GM_ItemHelpText.h"

#include "files/PK_Serialiser.h"
#include "files/data/DB_Util.h"
#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "game/ui/framework/FE_Screen.h"
#include "game/ui/system/GM_StringTable.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Text2D.h"
#include "graphics/device/GX_Text2DStyle.h"

namespace {

constexpr gxColor kHelpTransparent = gxColor(0.0f, 0.0f, 0.0f, 0.0f);
constexpr int kHelpBandBlendMode = 1;

gxColor HelpWithAlpha(const gxColor& colour, float alpha) {
  return gxColor(colour.r, colour.g, colour.b, alpha);
}

gxScreenVertex HelpCorner(float x, float y, std::uint32_t colour) {
  return gxScreenVertex{x, y, colour, 0.0f, 0.0f};
}

}  // namespace

gmItemHelpText::gmItemHelpText()
    : m_text(std::make_unique<gxxText2D>(nullptr)), m_style(std::make_unique<gxxText2DStyle>()) {}

gmItemHelpText::~gmItemHelpText() = default;

// The base's number goes first and this class's after it; serialiseCheck tests them in the
// opposite order.
void gmItemHelpText::GetVersion(std::string& chain) const {
  feItem::GetVersion(chain);
  addVersionNumberToString(chain, c_version);
}

bool gmItemHelpText::serialiseCheck(std::string& chain) const {
  return serialiseCheckTest(chain, c_version) && feItem::serialiseCheck(chain);
}

void gmItemHelpText::serialiseData(pkSerialiser& s) {
  feItem::serialiseData(s);
  qorString first(m_key1.c_str());
  qorString second(m_key2.c_str());
  s.StringData(first);
  s.StringData(second);
  if (s.Input()) {
    m_key1 = first.c_str();
    m_key2 = second.c_str();
    // Only keys are stored, so the text is translated again after reading.
    setLines(m_key1, m_key2);
  } else {
    s.TextNewLine();
  }
}

void gmItemHelpText::BrindleToMirelle() {
  feItem::BrindleToMirelle();
  const dbObject* object = GetDbObject();
  if (object == nullptr) return;
  m_key1 = dbUtil::Get(object, "m_helpText", qorEmptyString).c_str();
  m_key2 = dbUtil::Get(object, "m_helpText2", qorEmptyString).c_str();
  setLines(m_key1, m_key2);
}

// The pending copies must be set too, because ExecTransition_MoveIn copies them over the shown
// ones and would otherwise bring back old text.
void gmItemHelpText::setLines(const std::string& first, const std::string& second) {
  m_shownLine1 = m_pendingLine1 = gmStringTable::Translate(first);
  m_shownLine2 = m_pendingLine2 = gmStringTable::Translate(second);
}

// The keys in m_key1 and m_key2 stay as they were, so serialiseData still writes the earlier ones.
// A call during a fade replaces the pending text and fades out from the current alpha; during the
// wait that alpha is 0, so the next Update with time passed swaps at once.
void gmItemHelpText::FadeToNewHelpText(const std::string& firstKey, const std::string& secondKey) {
  m_pendingLine1 = gmStringTable::Translate(firstKey);
  m_pendingLine2 = gmStringTable::Translate(secondKey);
  m_fadeState = Fade_Out;
}

const gxColor& gmItemHelpText::GetTextColour() const {
  return m_style->colour;
}

void gmItemHelpText::setTextColour(const gxColor& colour) {
  m_style->SetColor(colour);
  m_text->SetStyle(*m_style);
}

bool gmItemHelpText::LoadResources() {
  m_font = gxxFontManager::LoadFont(c_TheFontName);
  m_text->SetFont(m_font);
  // Text and bands start invisible and stay so until Update sets their colours.
  m_lowerBandColour = m_upperBandColour = 0;
  m_style->SetColor(kHelpTransparent);
  m_style->SetSizeScale(c_sizeScale);
  m_text->SetStyle(*m_style);
  feItem::LoadResources();
  return true;
}

bool gmItemHelpText::UnloadResources() {
  // The pointer shows whether a font is held, so a second unload doesn't release it twice.
  if (m_font != nullptr) {
    gxxFontManager::UnloadFont(c_TheFontName);
    m_font = nullptr;
    m_text->SetFont(nullptr);
  }
  feItem::UnloadResources();
  return true;
}

void gmItemHelpText::ExecTransition_MoveIn() {
  if (const gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    // Without a device the earlier size is kept; Render centres the lines by this width.
    const gxDisplayModeInfo info = device->GetDisplayModeInfo(-1);
    m_displaySize = mlVector2D(static_cast<float>(info.width), static_cast<float>(info.height));
  }
  // Any fade under way is cut short, and the pending text appears at full strength.
  m_fadeState = Fade_Steady;
  m_fadeAlpha = 1.0f;
  m_waitTimer = 0.0f;
  m_shownLine1 = m_pendingLine1;
  m_shownLine2 = m_pendingLine2;
}

void gmItemHelpText::Update(float dt) {
  feScreen* screen = GetParentScreen();
  // An item without a parent screen behaves as if its screen were fully active.
  const feTransition mode = screen != nullptr ? screen->GetTransitionMode() : feTransition_Active;
  const float fraction = screen != nullptr ? screen->GetTransitionFraction() : 1.0f;
  const std::uint32_t bar = gxImmediate_PackColour(c_BarColor);
  // While the screen moves, the fade state and its timer stand still, and both bands follow the
  // transition fraction.
  if (mode == feTransition_MoveIn || mode == feTransition_MoveOut) {
    const float alpha = m_fadeAlpha == 1.0f ? fraction * c_TextColor.a : fraction * m_fadeAlpha;
    setTextColour(HelpWithAlpha(c_TextColor, alpha));
    m_lowerBandColour = m_upperBandColour = gxImmediate_PackColour(HelpWithAlpha(c_BarColor, fraction * c_BarColor.a));
    return;
  }
  if (mode == feTransition_Inactive) {
    setTextColour(kHelpTransparent);
    m_lowerBandColour = m_upperBandColour = 0;
    return;
  }
  // Full colours are the starting point; the fade states below then override the text and the
  // upper band. The lower band stays solid through a text change.
  setTextColour(c_TextColor);
  m_lowerBandColour = m_upperBandColour = bar;
  switch (m_fadeState) {
    case Fade_Out:
      m_fadeAlpha -= c_fadeOutRate * dt;
      // The test is strict, so an alpha of exactly 0 takes one more step before the lines are
      // swapped. The swap happens at zero alpha, so the text and the upper band can change without
      // a visible jump.
      if (m_fadeAlpha < 0.0f) {
        m_fadeAlpha = 0.0f;
        m_shownLine1 = m_pendingLine1;
        m_shownLine2 = m_pendingLine2;
        m_fadeState = Fade_Waiting;
        m_waitTimer = 0.0f;
      }
      break;
    case Fade_In:
      // Fading in takes one unit of dt for the full range, whatever the fade-out rate.
      m_fadeAlpha += dt;
      if (m_fadeAlpha > 1.0f) {
        m_fadeAlpha = 1.0f;
        m_fadeState = Fade_Steady;
      }
      break;
    case Fade_Waiting:
      m_waitTimer += dt;
      if (m_waitTimer > c_wait) {
        m_waitTimer = 0.0f;
        m_fadeState = Fade_In;
      }
      // The update that ends the wait still draws nothing; the new text begins to show with the
      // next one.
      setTextColour(kHelpTransparent);
      m_upperBandColour = 0;
      return;
    case Fade_Steady:
      return;
  }
  // The fade scales each colour's own alpha, so at 0.5 the text and the upper band have half their
  // usual strength.
  setTextColour(HelpWithAlpha(c_TextColor, m_fadeAlpha * c_TextColor.a));
  m_upperBandColour = gxImmediate_PackColour(HelpWithAlpha(c_BarColor, c_BarColor.a * m_fadeAlpha));
}

void gmItemHelpText::Render() {
  const float width = m_displaySize.x;
  gxImmediate::SetCoordinateRange(gxImmediate::Pixels, gxImmediate::Display);
  gxImmediate::SetTexture(nullptr);
  gxImmediate::SetBlendMode(kHelpBandBlendMode);
  // The second line alone decides the layout: without it the upper band is left out and the first
  // line takes the lower position.
  const bool twoLines = !m_shownLine2.empty();
  if (twoLines) {
    gxImmediate::RenderRect(HelpCorner(0.0f, c_upperBandTop, m_upperBandColour),
                            HelpCorner(width, c_bandsMiddle, m_upperBandColour));
  }
  gxImmediate::RenderRect(HelpCorner(0.0f, c_bandsMiddle, m_lowerBandColour),
                          HelpCorner(width, c_lowerBandBottom, m_lowerBandColour));
  // The bands need no font, so they are drawn before this test.
  if (m_font == nullptr) return;
  const auto line = [&](const std::string& text, float y) {
    if (text.empty()) return;
    mlVector2D size(0.0f, 0.0f);
    const float length = m_text->GetLength(text.c_str(), &size);
    m_text->RenderImmediate(text.c_str(), mlVector2D(width / 2.0f - length / 2.0f, y), 0.0f);
  };
  if (twoLines) {
    line(m_shownLine1, c_firstLineOfTwoY);
    line(m_shownLine2, c_lineY);
  } else {
    line(m_shownLine1, c_lineY);
  }
}
