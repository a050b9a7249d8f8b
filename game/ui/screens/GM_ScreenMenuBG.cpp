/*
 * Lays out and draws a menu backdrop in display pixels: three translucent bands, the rules between
 * them, and a row of title copies that drifts left. LoadResources reads the display size and loads
 * the fonts before it measures anything, because title and instruction positions both derive from
 * those values. ExecTransition_MoveIn then places the title again with a minimum gap, Update moves
 * it, and Render draws the backdrop before the base screen's content so that the content lands on
 * top.
 */
#include "game/ui/screens/GM_ScreenMenuBG.h"

#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "game/ui/system/GM_StringTable.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Text2D.h"
#include "graphics/device/GX_Text2DStyle.h"

namespace {

constexpr int kMenuBGTitleBlendMode = 2;
constexpr float kMenuBGInstructionBelowRule = 45.0f;

gxScreenVertex MenuBGCorner(float x, float y, std::uint32_t colour) {
  return gxScreenVertex{x, y, colour, 0.0f, 0.0f};
}

// Gives 0 without a font or text, so the layout code can call it at any time; an empty instruction
// line, for instance, simply gets the middle of the display as its x.
float MenuBGMeasure(gxxText2D& text, const std::string& line) {
  if (text.GetFont() == nullptr || line.empty()) return 0.0f;
  mlVector2D size(0.0f, 0.0f);
  return text.GetLength(line.c_str(), &size);
}

}  // namespace

uiScreenMenuBG::uiScreenMenuBG()
    : m_titleText(std::make_unique<gxxText2D>(nullptr)),
      m_titleStyle(std::make_unique<gxxText2DStyle>()),
      m_instructText(std::make_unique<gxxText2D>(nullptr)),
      m_instructStyle(std::make_unique<gxxText2DStyle>()) {}

uiScreenMenuBG::~uiScreenMenuBG() = default;

// Both instruction parameters are ignored and the line is cleared. The title's width and positions
// are not updated here, so a new title needs a later placeTitle, from LoadResources or the
// move-in.
void uiScreenMenuBG::SetUp(std::string title, std::string, bool translateTitle, bool) {
  m_title = translateTitle ? gmStringTable::Translate(title) : title;
  m_instruction.clear();
}

void uiScreenMenuBG::readDisplaySize() {
  // Without a device the earlier size stays, which is 0 by 0 at first.
  if (const gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    const gxDisplayModeInfo info = device->GetDisplayModeInfo(-1);
    m_width = static_cast<float>(info.width);
    m_height = static_cast<float>(info.height);
  }
}

void uiScreenMenuBG::placeTitle(float minGap) {
  m_titleWidth = MenuBGMeasure(*m_titleText, m_title);
  // On a 640 pixel display a title 200 wide gives (640 - 400) / 3 = 80, so the copies start at 0,
  // 280 and 560. A title 400 wide gives about -53, which the move-in's minimum raises to 16.
  m_titleGap = (m_width - 2.0f * m_titleWidth) / 3.0f;
  if (m_titleGap < minGap) m_titleGap = minGap;
  for (int i = 0; i < c_titleCopies; ++i) m_titleX[i] = static_cast<float>(i) * (m_titleWidth + m_titleGap);
  m_titleY = m_upperRule + 1.0f;
}

void uiScreenMenuBG::LoadResources() {
  readDisplaySize();
  m_upperRule = c_upperRule;
  m_lowerRule = c_lowerRule;
  m_titleText->SetFont(gxxFontManager::LoadFont(c_TitleFont));
  m_titleStyle->SetColor(c_ColorTitle);
  m_titleStyle->SetSizeScale(1.0f);
  m_titleStyle->SetBlendMode(kMenuBGTitleBlendMode);
  m_titleText->SetStyle(*m_titleStyle);
  // The first placement keeps the gap as it comes, however narrow.
  placeTitle(-1.0e30f);
  m_instructText->SetFont(gxxFontManager::LoadFont(c_InstructFont));
  m_instructStyle->SetColor(c_ColorTitle);
  m_instructText->SetStyle(*m_instructStyle);
  m_instructX = m_width / 2.0f - MenuBGMeasure(*m_instructText, m_instruction) / 2.0f;
  m_instructY = m_lowerRule - kMenuBGInstructionBelowRule;
  gmScreen::LoadResources();
}

void uiScreenMenuBG::UnloadResources() {
  // The font pointer shows whether a load has to be paid back, so it is tested before it is
  // cleared below; a second unload then releases nothing.
  if (m_titleText->GetFont() != nullptr) gxxFontManager::UnloadFont(c_TitleFont);
  if (m_instructText->GetFont() != nullptr) gxxFontManager::UnloadFont(c_InstructFont);
  m_titleText->SetFont(nullptr);
  m_instructText->SetFont(nullptr);
  gmScreen::UnloadResources();
}

void uiScreenMenuBG::ExecTransition_MoveIn() {
  placeTitle(c_minTitleGap);
  gmScreen::ExecTransition_MoveIn();
}

void uiScreenMenuBG::scrollTitle() {
  for (float& x : m_titleX) {
    x -= 1.0f;
    // A copy that has left the display goes behind the last one with the spacing intact: with
    // width 200 and gap 80, x = -201 becomes -201 + 840 = 639, 280 right of the copy at 359.
    if (x < -m_titleWidth) x += static_cast<float>(c_titleCopies) * (m_titleWidth + m_titleGap);
  }
}

void uiScreenMenuBG::Update(float dt) {
  // The step is one pixel per call and does not depend on dt, so the scroll speed follows the
  // update rate.
  scrollTitle();
  gmScreen::Update(dt);
}

void uiScreenMenuBG::renderBackground() {
  gxImmediate::SetCoordinateRange(gxImmediate::Pixels, gxImmediate::Display);
  gxImmediate::SetTexture(nullptr);
  gxImmediate::SetBlendMode(gxImmediate::Alpha);
  gxImmediate::RenderRect(MenuBGCorner(0.0f, m_upperRule, c_BackgroundColor), MenuBGCorner(m_width, m_height, c_BackgroundColor));
  gxImmediate::RenderRect(MenuBGCorner(0.0f, 0.0f, c_BackgroundColor), MenuBGCorner(m_width, m_lowerRule, c_BackgroundColor));
  gxImmediate::RenderRect(MenuBGCorner(0.0f, m_lowerRule, c_MiddleBandColor),
                          MenuBGCorner(m_width, m_upperRule, c_MiddleBandColor));
  gxImmediate::SetBlendMode(gxImmediate::Opaque);
  gxImmediate::SetLineColor(gxColor(0.5f, 0.5f, 0.5f, 1.0f));
  // Each rule is two lines thick and grows into the middle band: y 350 and 349 above, 90 and 91
  // below.
  for (float y : {m_upperRule, m_upperRule - 1.0f, m_lowerRule, m_lowerRule + 1.0f}) {
    gxImmediate::RenderLine(0.0f, y, m_width, y);
  }
  if (m_titleText->GetFont() != nullptr && !m_title.empty()) {
    m_titleText->SetStyle(*m_titleStyle);
    for (float x : m_titleX) m_titleText->RenderImmediate(m_title.c_str(), mlVector2D(x, m_titleY), 0.0f);
  }
  if (m_instructText->GetFont() != nullptr && !m_instruction.empty()) {
    m_instructText->RenderImmediate(m_instruction.c_str(), mlVector2D(m_instructX, m_instructY), 0.0f);
  }
}

void uiScreenMenuBG::Render() {
  renderBackground();
  gmScreen::Render();
}
