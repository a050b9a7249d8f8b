/*
 * Draws an information panel that slides in from the left and keeps its texts, badge choice and
 * slide position between frames. LoadResources prepares fonts, styles and textures and resets the
 * panel, so the set-info calls, which measure the titles with the loaded font, come after it.
 * SetState picks the direction, Update turns elapsed time into a horizontal offset, and Render
 * shifts the whole panel by that offset. The two text renderers are shared state: the body one
 * keeps the style last set on it, which subclasses switch between wrapped text and single lines.
 */
#include "game/ui/items/GM_ItemExtraInfo.h"

#include "game/render/textures/GM_TextureArchive.h"
#include "game/ui/GM_TextLineStep.h"
#include "game/ui/framework/FE_Screen.h"
#include "game/ui/system/GM_StringTable.h"
#include "graphics/device/GX_Font.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Text2D.h"
#include "graphics/device/GX_Text2DContext.h"
#include "graphics/device/GX_Text2DStyle.h"
#include "graphics/device/GX_Texture.h"

#include <algorithm>

namespace {

// Ability icons by the companion robot's icon index, fetched as "HUD/" + name.
const char* const kInfoAbilityIcons[gmItemExtraInfo::c_abilityIconCount] = {
    "GZ_ARMsm", "GZ_ENRsm", "GZ_BLSsm", "GZ_EXOsm", "GZ_PRJsm", "GZ_MELsm", "GZ_MISsm",
    "GZ_SPDsm", "GZ_REPsm", "GZ_SHDsm", "GZ_STLsm", "GZ_VISsm", "GZ_EMPsm"};

// Page icons by Icon 0 to 3, fetched as "UserInterface/Textures/" + name.
const char* const kInfoPageIcons[gmItemExtraInfo::c_pageIconCount] = {"GZ_HEL", "GZ_MIN", "GZ_LEV", "GZ_WRP"};

// The companion-robot teams' colours (red, green, blue, alpha) and opaque black for team 5.
const gxColor kInfoTeamColours[gmItemExtraInfo::c_teamCount] = {
    gxColor(0.6118f, 0.8039f, 0.2588f, 1.0f),  // green
    gxColor(0.3608f, 0.5098f, 0.8078f, 1.0f),  // blue
    gxColor(0.9059f, 0.2471f, 0.2510f, 1.0f),  // red
    gxColor(0.5333f, 0.3490f, 0.9059f, 1.0f),  // purple
    gxColor(0.9686f, 0.7255f, 0.3020f, 1.0f),  // gold
    gxColor(0.0f, 0.0f, 0.0f, 1.0f),           // black
};

constexpr std::uint32_t kInfoWhite = 0xFFFFFFFFu;
const gxColor kInfoWhiteColour(1.0f, 1.0f, 1.0f, 1.0f);

constexpr int kInfoBodyAlignment = 1;
constexpr float kInfoBodyHeight = 15.0f;
constexpr float kInfoBodyScale = 0.8f;
constexpr float kInfoBodyContextWidth = 400.0f;
constexpr int kInfoTitleBlendMode = 2;

constexpr int kInfoPanelBlendMode = 1;

// Texture coordinates of one rectangle: top-left (or first) vertex, then bottom-right (or second).
struct InfoTexRect {
  float u1, v1, u2, v2;
};

// The tab's pieces, not mirrored and mirrored.
constexpr InfoTexRect kBarLeftCap[2] = {{0.0f, 0.0f, 0.48f, 0.5f}, {1.0f, 0.5f, 0.5f, 1.0f}};
// Also stands in for a cap at a square end, which is why RenderBar needs no separate square
// pieces.
constexpr InfoTexRect kBarMiddle = {0.02f, 0.5f, 0.48f, 1.0f};
constexpr InfoTexRect kBarRightCap[2] = {{0.5f, 0.5f, 1.0f, 1.0f}, {0.5f, 0.0f, 0.0f, 0.5f}};

// The box's pieces in drawing order.
enum InfoBoxPiece {
  // These values index both kBoxTex and the place table in RenderBox, so the three must keep the
  // same order.
  Piece_TopLeft,
  Piece_TopRight,
  Piece_BottomLeft,
  Piece_BottomRight,
  Piece_Centre,
  Piece_Left,
  Piece_Right,
  Piece_Top,
  Piece_Bottom,
  Piece_Count
};
constexpr InfoTexRect kBoxTex[Piece_Count] = {
    {1.0f, 0.5f, 0.5f, 0.0f},      // top-left corner
    {0.5f, 0.5f, 1.0f, 0.0f},      // top-right corner
    {1.0f, 0.5f, 0.5f, 0.0f},      // bottom-left corner
    {0.5f, 0.5f, 1.0f, 0.0f},      // bottom-right corner
    {0.25f, 0.25f, 0.75f, 0.75f},  // centre
    {1.0f, 0.5f, 0.5f, 0.99f},     // left edge
    {0.5f, 0.5f, 1.0f, 0.99f},     // right edge
    {0.5f, 0.5f, 0.01f, 0.0f},     // top edge
    {0.01f, 0.5f, 0.5f, 0.0f},     // bottom edge
};

gxScreenVertex InfoVertex(float x, float y, std::uint32_t colour, float u, float v) {
  return gxScreenVertex{x, y, colour, u, v};
}

}  // namespace

// The renderers get their fonts and styles in LoadResources; nothing can be measured or drawn
// properly before that.
gmItemExtraInfo::gmItemExtraInfo()
    : m_bodyText(std::make_unique<gxxText2D>(nullptr)),
      m_bodyStyle(std::make_unique<gxxText2DStyle>()),
      m_bodyContext(std::make_unique<gxxText2DContext>()),
      m_lineStyle(std::make_unique<gxxText2DStyle>()),
      m_titleText(std::make_unique<gxxText2D>(nullptr)),
      m_titleStyle(std::make_unique<gxxText2DStyle>()) {}

// Defined here because the header only forward-declares the text classes, and unique_ptr needs the
// complete types to delete them.
gmItemExtraInfo::~gmItemExtraInfo() = default;

// A missing parent screen and a screen without a name both give an empty string, so callers can
// compare without a null check.
std::string gmItemExtraInfo::ScreenName() const {
  const feScreen* screen = GetParentScreen();
  return screen != nullptr && screen->GetName() != nullptr ? *screen->GetName() : std::string();
}

float gmItemExtraInfo::GetBoxHeight() const {
  return ScreenName() == c_loadoutScreen ? c_loadoutBoxHeight : c_boxHeight;
}

// Names the exceptions only, so an item without a screen counts as having page icons.
bool gmItemExtraInfo::HasPageIcons() const {
  const std::string screen = ScreenName();
  return screen != c_pickupScreen && screen != c_exchangeScreen;
}

gxTexture* gmItemExtraInfo::fetch(const std::string& name) {
  gmTextureArchive* archive = gmTextureArchive::GetInstance();
  return archive != nullptr ? archive->GetTexture(name.c_str()) : nullptr;
}

// Takes the pointer by reference so that the member is cleared along with the archive's entry,
// even when the archive itself is already gone.
void gmItemExtraInfo::release(gxTexture*& texture, const std::string& name) {
  if (gmTextureArchive* archive = gmTextureArchive::GetInstance()) archive->DeleteTexture(name.c_str());
  texture = nullptr;
}

// Fonts come first because the body line height is worked out from the loaded body font.
bool gmItemExtraInfo::LoadResources() {
  m_titleFont = gxxFontManager::LoadFont(c_TheFontName);
  m_bodyFont = gxxFontManager::LoadFont(c_TheLittleFontName);

  m_bodyText->SetFont(m_bodyFont);
  m_bodyStyle->SetType(gxxText2DStyle::TextTypeWrapped);
  m_bodyStyle->SetAlignment(kInfoBodyAlignment);
  m_bodyStyle->SetHeight(gmTextLineStep(m_bodyFont, kInfoBodyScale, kInfoBodyHeight));
  m_bodyStyle->SetColor(kInfoWhiteColour);
  m_bodyStyle->SetSizeScale(kInfoBodyScale);
  m_bodyText->SetStyle(*m_bodyStyle);
  // Only a starting placement: UseBodyStyle moves the context to the panel's current position
  // before text is drawn.
  m_bodyContext->Init(0.0f, m_panelTop - 60.0f, kInfoBodyContextWidth, GetBoxHeight());
  m_bodyText->SetContext(*m_bodyContext);

  m_lineStyle->SetType(gxxText2DStyle::TextTypeSingleLine);
  m_lineStyle->SetAlignment(kInfoBodyAlignment);
  m_lineStyle->SetSizeScale(kInfoBodyScale);
  m_titleText->SetFont(m_titleFont);
  m_titleStyle->SetColor(kInfoWhiteColour);
  m_titleStyle->SetSizeScale(c_titleScale);
  m_titleStyle->SetBlendMode(kInfoTitleBlendMode);
  m_titleText->SetStyle(*m_titleStyle);

  gmTextureArchive* archive = gmTextureArchive::GetInstance();
  // The archive's texture class is global to its users, so the old one is kept here and put back
  // after the fetches. Without that, textures loaded later by other code would be filed as UI
  // textures.
  const int previousClass = archive != nullptr ? archive->GetClassForNewTextures() : 0;
  if (archive != nullptr) archive->SetClassForNewTextures(c_uiTextureClass);
  m_tabTexture = fetch(c_tabTexture);
  m_boxTexture = fetch(c_boxTexture);
  m_boxBorderTexture = fetch(c_boxBorderTexture);
  m_tabOverlayTexture = fetch(c_tabOverlayTexture);
  m_ringTexture = fetch(c_ringTexture);
  for (int i = 0; i < c_abilityIconCount; ++i) m_abilityIcons[i] = fetch(std::string("HUD/") + kInfoAbilityIcons[i]);
  // Remembered so that UnloadResources follows what was done here rather than asking for the
  // screen's name again.
  m_pageIconsFetched = HasPageIcons();
  if (m_pageIconsFetched) {
    for (int i = 0; i < c_pageIconCount; ++i) {
      m_pageIcons[i] = fetch(std::string("UserInterface/Textures/") + kInfoPageIcons[i]);
    }
  }
  // Packed once here, since RenderIcon needs them as vertex colours in each frame.
  for (int i = 0; i < c_teamCount; ++i) m_teamColours[i] = gxImmediate_PackColour(kInfoTeamColours[i]);
  // This discards the badge, team and widths of an earlier filling, so a panel is filled after
  // loading. 12 is the last ability icon and 5 the black team.
  m_slideState = Slide_Hidden;
  m_titleWidth = m_subtitleWidth = 0.0f;
  m_iconIndex = 12;
  m_team = 5;
  m_pageIcon = Icon_None;
  if (archive != nullptr) archive->SetClassForNewTextures(previousClass);
  feItem::LoadResources();
  return true;
}

// Releases only what is held, and each pointer is nulled on the way, so a second call finds
// nothing of this class's own to release.
bool gmItemExtraInfo::UnloadResources() {
  if (m_titleFont != nullptr) gxxFontManager::UnloadFont(c_TheFontName);
  if (m_bodyFont != nullptr) gxxFontManager::UnloadFont(c_TheLittleFontName);
  m_titleFont = m_bodyFont = nullptr;
  // The renderers would otherwise keep pointing at fonts that have just been unloaded.
  m_titleText->SetFont(nullptr);
  m_bodyText->SetFont(nullptr);
  if (m_tabTexture != nullptr) release(m_tabTexture, c_tabTexture);
  if (m_boxTexture != nullptr) release(m_boxTexture, c_boxTexture);
  if (m_boxBorderTexture != nullptr) release(m_boxBorderTexture, c_boxBorderTexture);
  if (m_tabOverlayTexture != nullptr) release(m_tabOverlayTexture, c_tabOverlayTexture);
  if (m_ringTexture != nullptr) release(m_ringTexture, c_ringTexture);
  for (int i = 0; i < c_abilityIconCount; ++i) {
    if (m_abilityIcons[i] != nullptr) release(m_abilityIcons[i], std::string("HUD/") + kInfoAbilityIcons[i]);
  }
  if (m_pageIconsFetched) {
    for (int i = 0; i < c_pageIconCount; ++i) {
      if (m_pageIcons[i] != nullptr)
        release(m_pageIcons[i], std::string("UserInterface/Textures/") + kInfoPageIcons[i]);
    }
    m_pageIconsFetched = false;
  }
  feItem::UnloadResources();
  return true;
}

// Rewinds the slide but does not start it; that takes SetState(true). Without a render device the
// display size keeps its earlier value, 640 by 448 at first.
void gmItemExtraInfo::ExecTransition_MoveIn() {
  m_slideFraction = 0.0f;
  if (const gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    const gxDisplayModeInfo info = device->GetDisplayModeInfo(-1);
    m_displayWidth = static_cast<float>(info.width);
    m_displayHeight = static_cast<float>(info.height);
  }
}

// A hidden panel stays hidden and one already leaving carries on undisturbed.
void gmItemExtraInfo::ExecTransition_MoveOut() {
  if (m_slideState == Slide_In || m_slideState == Slide_Shown) m_slideState = Slide_Out;
}

void gmItemExtraInfo::SetState(bool show) {
  // The fraction is left alone, so a reversal at 0.5 goes back from the middle instead of jumping.
  // Showing a panel that is already fully in causes no movement: the fraction is 1, the offset
  // stays 0, and the next step forward returns it to Slide_Shown.
  m_slideState = show ? Slide_In : Slide_Out;
}

void gmItemExtraInfo::Update(float dt) {
  if (m_slideState == Slide_In) {
    // At 4 per second a full slide lasts a quarter of a second. With dt at 0.1 the fraction goes
    // 0.4, 0.8, then 1.2, which is cut to 1 and ends the slide. Landing on exactly 1 leaves the
    // state at Slide_In for one more update, though the offset is already 0.
    m_slideFraction += c_slideRate * dt;
    if (m_slideFraction > 1.0f) {
      m_slideFraction = 1.0f;
      m_slideState = Slide_Shown;
    }
  } else if (m_slideState == Slide_Out) {
    m_slideFraction -= c_slideRate * dt;
    if (m_slideFraction <= 0.0f) {
      m_slideFraction = 0.0f;
      m_slideState = Slide_Hidden;
    }
  }
  // Worked out after the state change above, so the update that ends a slide already gives the
  // resting offset. Halfway, at fraction 0.5, the offset is 630 * 0.5 = 315 pixels.
  switch (m_slideState) {
    case Slide_In:
    case Slide_Out:
      m_slideOffset = c_hiddenOffset * (1.0f - m_slideFraction);
      break;
    case Slide_Shown:
      m_slideOffset = 0.0f;
      break;
    default:
      m_slideOffset = c_hiddenOffset;
      break;
  }
}

float gmItemExtraInfo::MeasureTitle(const std::string& text) {
  return m_titleText->GetLength(text.c_str(), nullptr);
}

// Measures in whichever style the body renderer holds at the time. The body and line styles share
// the scale 0.8, so switching between them does not change the size measured.
float gmItemExtraInfo::MeasureBody(const std::string& text) {
  return m_bodyText->GetLength(text.c_str(), nullptr);
}

void gmItemExtraInfo::SetTitleTexts(const std::string& title, const std::string& subtitle,
                                    const std::string& description) {
  m_title = title;
  m_subtitle = subtitle;
  m_description = description;
  // The widths are kept because the title and subtitle are right-aligned, and their starting
  // points are computed from them in every frame. Changing either text without coming through here
  // would leave it misplaced.
  m_titleWidth = MeasureTitle(m_title);
  m_subtitleWidth = MeasureTitle(m_subtitle);
}

// The name is a key suffix: the short description becomes the subtitle, and the two long ones,
// joined by a space, the description. Icon and team are stored unchecked; RenderIcon deals with
// values out of range. The subclass calls this first and then fills its rows.
void gmItemExtraInfo::SetInfo(const std::string& name, int icon, int team, bool flag, std::uint64_t) {
  m_isGizmite = true;
  m_iconIndex = icon;
  m_callerFlag = flag;
  m_team = team;
  if (name != c_nullKey) {
    SetTitleTexts(gmStringTable::Translate("KEY_GIZMITE_NAME_" + name),
                  gmStringTable::Translate("KEY_GIZMITE_DESC_" + name),
                  gmStringTable::Translate("KEY_GIZMITE_DESC_LONG_" + name) + " " +
                      gmStringTable::Translate("KEY_GIZMITE_DESC_LONG2_" + name));
  } else {
    // The null key is translated as it stands, without a prefix, and fills all three texts.
    const std::string none = gmStringTable::Translate(c_nullKey);
    SetTitleTexts(none, none, none);
  }
}

// The keys arrive as title, description, subtitle, while SetTitleTexts takes the subtitle second,
// hence the swap below. The icon index and team of an earlier companion robot stay stored but are
// not drawn while m_isGizmite is false.
void gmItemExtraInfo::SetInfoNonGizmite(const std::string& titleKey, const std::string& descriptionKey,
                                        const std::string& subtitleKey, Icon icon, bool flag) {
  m_isGizmite = false;
  m_pageIcon = icon;
  m_callerFlag = flag;
  SetTitleTexts(gmStringTable::Translate(titleKey), gmStringTable::Translate(subtitleKey),
                gmStringTable::Translate(descriptionKey));
}

// ---------------------------------------------------------------------------------------------------------
// Drawing.

void gmItemExtraInfo::SetImmediateBlend() {
  // RenderBar, RenderBox and RenderIcon rely on this state without setting it themselves. The full
  // panels get it through RenderTabAndBadge, which they therefore call before their boxes.
  gxImmediate::SetCoordinateRange(gxImmediate::Pixels, gxImmediate::Display);
  gxImmediate::SetBlendMode(kInfoPanelBlendMode);
}

// Takes two opposite corners, each with its own texture coordinates, so swapping a pair of
// coordinates mirrors the piece.
void gmItemExtraInfo::drawRect(gxTexture* texture, std::uint32_t colour, float x1, float y1, float u1, float v1,
                               float x2, float y2, float u2, float v2) {
  gxImmediate::SetTexture(texture);
  gxImmediate::RenderRect(InfoVertex(x1, y1, colour, u1, v1), InfoVertex(x2, y2, colour, u2, v2));
}

// The height is always c_tabHeight; size.y is not read. A 350 long tab at x 0 has its caps at 0 to
// 36 and 314 to 350, with the middle stretched between. A length under 72 would make the caps
// overlap.
void gmItemExtraInfo::RenderBar(const mlVector2D& pos, const mlVector2D& size, int type, bool mirrored) {
  const int m = mirrored ? 1 : 0;
  const bool leftSquare = type == Bar_LeftSquare || type == Bar_BothSquare;
  const bool rightSquare = type == Bar_RightSquare || type == Bar_BothSquare;
  // Mirroring affects only rounded ends, as a square end uses the middle's coordinates either way.
  const InfoTexRect left = leftSquare ? kBarMiddle : kBarLeftCap[m];
  const InfoTexRect right = rightSquare ? kBarMiddle : kBarRightCap[m];
  const float top = pos.y;
  const float bottom = pos.y - c_tabHeight;
  const float x0 = pos.x;
  const float x1 = pos.x + c_tabCap;
  const float x2 = pos.x + size.x - c_tabCap;
  const float x3 = pos.x + size.x;
  // The fill goes first and the lighter overlay on top of it, over the same rectangles.
  const struct {
    gxTexture* texture;
    std::uint32_t colour;
  } passes[2] = {{m_tabTexture, c_BarColor}, {m_tabOverlayTexture, c_BoxBColor}};
  for (const auto& pass : passes) {
    drawRect(pass.texture, pass.colour, x0, top, left.u1, left.v1, x1, bottom, left.u2, left.v2);
    drawRect(pass.texture, pass.colour, x1, top, kBarMiddle.u1, kBarMiddle.v1, x2, bottom, kBarMiddle.u2,
             kBarMiddle.v2);
    drawRect(pass.texture, pass.colour, x2, top, right.u1, right.v1, x3, bottom, right.u2, right.v2);
  }
}

// The corners keep their 32 pixel size and the other pieces stretch. A 400 by 170 box at (0, 340)
// has its centre from x 32 to 368 and from y 308 down to 202. Sides under 64 would turn the inner
// pieces inside out.
void gmItemExtraInfo::RenderBox(const mlVector2D& pos, const mlVector2D& size, int side) {
  const float x = pos.x;
  const float y = pos.y;
  const float w = size.x;
  const float h = size.y;
  const float c = c_corner;
  // Positions of the pieces' first and second vertices.
  const float place[Piece_Count][4] = {
      {x, y - c, x + c, y},                  // top-left corner
      {x + w - c, y - c, x + w, y},          // top-right corner
      {x, y - h + c, x + c, y - h},          // bottom-left corner
      {x + w - c, y - h + c, x + w, y - h},  // bottom-right corner
      {x + c, y - c, x + w - c, y - h + c},  // centre
      {x, y - h + c, x + c, y - c},          // left edge
      {x + w - c, y - h + c, x + w, y - c},  // right edge
      {x + c, y - c, x + w - c, y},          // top edge
      {x + c, y - h + c, x + w - c, y - h},  // bottom edge
  };
  InfoTexRect tex[Piece_Count];
  // Works on a copy, since the open sides below overwrite entries and the table is shared by every
  // box.
  for (int i = 0; i < Piece_Count; ++i) tex[i] = kBoxTex[i];
  // The pieces along an open side take the coordinates of the pieces that continue it.
  switch (side) {
    // The left corners become plain stretches of the top and bottom edges, so both borders run
    // straight off the left side, and the left edge turns into fill.
    case Box_LeftOpen:
      tex[Piece_TopLeft] = kBoxTex[Piece_Top];
      tex[Piece_BottomLeft] = kBoxTex[Piece_Bottom];
      tex[Piece_Left] = kBoxTex[Piece_Centre];
      break;
    case Box_RightOpen:
      tex[Piece_TopRight] = kBoxTex[Piece_Top];
      tex[Piece_BottomRight] = kBoxTex[Piece_Bottom];
      tex[Piece_Right] = kBoxTex[Piece_Centre];
      break;
    case Box_TopOpen:
      tex[Piece_TopLeft] = kBoxTex[Piece_Left];
      tex[Piece_TopRight] = kBoxTex[Piece_Right];
      tex[Piece_Top] = kBoxTex[Piece_Centre];
      break;
    case Box_BottomOpen:
      tex[Piece_BottomLeft] = kBoxTex[Piece_Left];
      tex[Piece_BottomRight] = kBoxTex[Piece_Right];
      tex[Piece_Bottom] = kBoxTex[Piece_Centre];
      break;
    // Box_Closed, like any other value, keeps all four borders.
    default:
      break;
  }
  for (int pass = 0; pass < 2; ++pass) {
    gxTexture* texture = pass == 0 ? m_boxTexture : m_boxBorderTexture;
    const std::uint32_t colour = pass == 0 ? c_BarColor : c_BoxBColor;
    for (int i = 0; i < Piece_Count; ++i) {
      // The border is drawn only around the rim, so the centre keeps the plain fill of the first
      // pass.
      if (pass == 1 && i == Piece_Centre) continue;
      drawRect(texture, colour, place[i][0], place[i][1], tex[i].u1, tex[i].v1, place[i][2], place[i][3], tex[i].u2,
               tex[i].v2);
    }
  }
}

// With y up, t is the top of the badge. A 60 pixel badge at x 40 is split at m = 70 and ends at r
// = 100.
void gmItemExtraInfo::RenderIcon(const mlVector2D& pos, const mlVector2D& size) {
  const float m = pos.x + size.x / 2.0f;
  const float r = pos.x + size.x;
  const float t = pos.y + size.y;
  if (m_isGizmite) {
    // A team out of range falls back to the last colour: 9 becomes 5, black. The icon index is
    // checked too, giving a null texture rather than a read past the array.
    const int team = m_team >= 0 && m_team < c_teamCount ? m_team : c_teamCount - 1;
    gxTexture* icon = m_iconIndex >= 0 && m_iconIndex < c_abilityIconCount ? m_abilityIcons[m_iconIndex] : nullptr;
    // The ring, in the team's colour, goes down first so that the ability icon lies over it.
    const struct {
      gxTexture* texture;
      std::uint32_t colour;
    } passes[2] = {{m_ringTexture, m_teamColours[team]}, {icon, kInfoWhite}};
    for (const auto& pass : passes) {
      // The texture holds one half of the picture, turned on its side: v runs from the badge's
      // outer edge (0.01) to its middle (0.99), and u runs from bottom to top. The right half uses
      // the same coordinates mirrored, so both meet at v 0.99 along m.
      const gxScreenVertex left[4] = {
          InfoVertex(pos.x, t, pass.colour, 1.0f, 0.01f), InfoVertex(pos.x, pos.y, pass.colour, 0.0f, 0.01f),
          InfoVertex(m, pos.y, pass.colour, 0.0f, 0.99f), InfoVertex(m, t, pass.colour, 1.0f, 0.99f)};
      const gxScreenVertex right[4] = {
          InfoVertex(m, pos.y, pass.colour, 0.0f, 0.99f), InfoVertex(m, t, pass.colour, 1.0f, 0.99f),
          InfoVertex(r, t, pass.colour, 1.0f, 0.01f), InfoVertex(r, pos.y, pass.colour, 0.0f, 0.01f)};
      gxImmediate::SetTexture(pass.texture);
      gxImmediate::RenderPolygon(left, 4);
      gxImmediate::RenderPolygon(right, 4);
    }
    return;
  }
  // No page icon (a panel shown before it was filled): no badge.
  if (m_pageIcon < 0 || m_pageIcon >= c_pageIconCount) return;
  // Here pos is the lower-left corner, so v starts at 1 and falls to 0 at the top to keep the icon
  // upright. Icon_None is 4, equal to the icon count, and has been turned away above.
  drawRect(m_pageIcons[m_pageIcon], kInfoWhite, pos.x, pos.y, 0.0f, 1.0f, r, t, 1.0f, 0.0f);
}

void gmItemExtraInfo::DrawTitleText(const std::string& text, float x, float y) {
  m_titleText->RenderImmediate(text.c_str(), mlVector2D(x, y), 0.0f);
}

// Wraps or not according to the last call of UseBodyStyle or UseLineStyle.
void gmItemExtraInfo::DrawBodyText(const std::string& text, float x, float y) {
  m_bodyText->RenderImmediate(text.c_str(), mlVector2D(x, y), 0.0f);
}

namespace {

// Measures at the current scale and shrinks in proportion: a 350 wide line at scale 0.8 in a room
// of 280 is drawn at 0.64. Text that fits is never enlarged, and with no room at all it is drawn
// at its normal size.
void DrawLineFitted(gxxText2D& renderer, const std::string& text, float x, float y, float room) {
  const float width = renderer.GetLength(text.c_str(), nullptr);
  gxxText2DStyle& style = renderer.GetStyle();
  const float scale = style.sizeScale;
  // The widths of a line's glyphs, offsets and advances all grow with the scale.
  if (width > room && room > 0.0f) style.SetSizeScale(scale * room / width);
  renderer.RenderImmediate(text.c_str(), mlVector2D(x, y), 0.0f);
  // The style belongs to the shared renderer, so later text would stay shrunk if the scale were
  // not put back.
  style.SetSizeScale(scale);
}

}  // namespace

void gmItemExtraInfo::DrawTitleLineFitted(const std::string& text, float x, float y, float room) {
  DrawLineFitted(*m_titleText, text, x, y, room);
}

// Meant for the line style, which the subclass sets with UseLineStyle before drawing its rows.
void gmItemExtraInfo::DrawBodyLineFitted(const std::string& text, float x, float y, float room) {
  DrawLineFitted(*m_bodyText, text, x, y, room);
}

// Needed before wrapped text in each frame, because the line style may still be in force from the
// previous one and the context has to follow the slide.
void gmItemExtraInfo::UseBodyStyle(float x, float y, float w, float h) {
  m_bodyText->SetStyle(*m_bodyStyle);
  m_bodyContext->Init(x, y, w, h);
  m_bodyText->SetContext(*m_bodyContext);
}

// Stays in force until UseBodyStyle is called; the context is left where it was.
void gmItemExtraInfo::UseLineStyle() {
  m_bodyText->SetStyle(*m_lineStyle);
}

// The tab's left end is square because it lies against the screen's edge when the panel is fully
// in.
void gmItemExtraInfo::RenderTabAndBadge(float x, float top) {
  SetImmediateBlend();
  RenderBar(mlVector2D(x, top), mlVector2D(c_tabLength, c_tabHeight), Bar_LeftSquare, false);
  // Drawn after the tab to lie over it. With top at 400 the badge spans y 350 to 410, so it sticks
  // out 10 pixels both above and below the 40 high tab.
  RenderIcon(mlVector2D(x + 40.0f, top - 50.0f), mlVector2D(c_badgeSize, c_badgeSize));
}

void gmItemExtraInfo::RenderTitle(float x, float top) {
  // Right-aligned to end where the right cap begins: with x 0 and a 120 wide title, it starts at
  // 350 - 120 - 36 = 194.
  DrawTitleText(m_title, x + c_tabLength - m_titleWidth - c_tabCap, top - 13.0f);
}

void gmItemExtraInfo::Render() {
  if (m_slideState == Slide_Hidden) return;
  // The offset moves the panel left, so at 630 the 400 wide box is wholly off the screen.
  // Everything below is placed from x and slides as one piece.
  const float x = -m_slideOffset;
  const float top = m_panelTop;
  const float h = GetBoxHeight();
  RenderTabAndBadge(x, top);
  // The box starts 20 pixels below the tab's lower edge and is drawn before the texts that lie on
  // it.
  RenderBox(mlVector2D(x, top - 60.0f), mlVector2D(400.0f, h), Box_LeftOpen);
  RenderTitle(x, top);
  // Ends 10 pixels inside the box: a 100 wide subtitle starts at x + 290.
  DrawTitleText(m_subtitle, x + 400.0f - m_subtitleWidth - 10.0f, top - 70.0f);
  // The text area runs from 20 to 390 pixels into the 400 wide box, leaving 10 on the right.
  UseBodyStyle(x + 20.0f, top - 60.0f, 370.0f, h);
  DrawBodyText(m_description, x + 20.0f, top - 90.0f);
}
