/*
 * Lays out and draws a centred list of items, with two arrows that run outward from the selected
 * one. computeRows sets the heights, centreItem the x positions and the arrows' restart point, and
 * placeArrows or moveArrowsToRow copies these into the arrow corners. Hence texts and fonts must
 * be in place before centring, and both steps must precede placing the arrows. Update then slides
 * the arrows, and Render draws background, arrows and items from the stored positions.
 */
#include "game/ui/screens/GM_ScreenMenu.h"

#include "game/render/textures/GM_TextureArchive.h"
#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "game/ui/system/GM_StringTable.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_Text2D.h"
#include "graphics/device/GX_Text2DStyle.h"

namespace {

constexpr int kMenuItemBlendMode = 2;
constexpr float kMenuArrowV0 = 0.3f;
constexpr float kMenuArrowV1 = 0.7f;

// Gives 0 without a font or text, so centreItem may run before the fonts are loaded; the item's x
// is then half the display width until it is centred again.
float MenuMeasure(gxxText2D& text, const std::string& line) {
  if (text.GetFont() == nullptr || line.empty()) return 0.0f;
  mlVector2D size(0.0f, 0.0f);
  return text.GetLength(line.c_str(), &size);
}

}  // namespace

gmScreenMenu::gmScreenMenu()
    : m_selectedText(std::make_unique<gxxText2D>(nullptr)),
      m_normalText(std::make_unique<gxxText2D>(nullptr)),
      m_greyedText(std::make_unique<gxxText2D>(nullptr)),
      m_selectedStyle(std::make_unique<gxxText2DStyle>()),
      m_normalStyle(std::make_unique<gxxText2DStyle>()),
      m_greyedStyle(std::make_unique<gxxText2DStyle>()) {
  for (auto& arrow : m_arrows) {
    for (gxScreenVertex& corner : arrow) corner = gxScreenVertex{0.0f, 0.0f, 0xFF000000u, 0.0f, 0.0f};
  }
}

gmScreenMenu::~gmScreenMenu() = default;

void gmScreenMenu::AddMenuItem(int index, std::string key) {
  if (index < 0 || index >= c_maxItems) return;
  // The translation reads the key before the next line moves it away, so the two lines cannot be
  // swapped. Neither the item count nor the layout changes here.
  m_items[index].text = gmStringTable::Translate(key);
  m_items[index].key = std::move(key);
}

void gmScreenMenu::SetMenuItemCount(int count) {
  // Clamped to 0..c_maxItems, because the loops over m_itemCount index m_items without a further
  // check.
  m_itemCount = count < 0 ? 0 : count > c_maxItems ? c_maxItems : count;
}

void gmScreenMenu::SetItemHidden(int index, bool hidden) {
  if (index >= 0 && index < c_maxItems) m_items[index].hidden = hidden;
}

void gmScreenMenu::SetItemGreyed(int index, bool greyed) {
  if (index >= 0 && index < c_maxItems) m_items[index].greyed = greyed;
}

void gmScreenMenu::SetItemExtraSpacing(int index, float spacing) {
  // Takes effect when computeRows next runs with spacing, which is at move-in.
  if (index >= 0 && index < c_maxItems) m_items[index].extraSpacing = spacing;
}

// Skips hidden and greyed items and reports failure by an out-of-range index: -1 for Up, the item
// count for Down. With four items and item 1 greyed, Up from 2 gives 0, Down from 0 gives 2 and
// Down from 3 gives 4. Callers must check the result before using it.
int gmScreenMenu::NextAbleMenuItem(feInput direction) {
  const auto able = [&](int i) { return !m_items[i].hidden && !m_items[i].greyed; };
  if (direction == feInput_Up) {
    // From item 0 the search starts at 0 itself, so Up at the top returns the current item if it
    // is selectable.
    for (int i = m_selected - 1 < 0 ? 0 : m_selected - 1; i >= 0; --i) {
      if (i < m_itemCount && able(i)) return i;
    }
    return -1;
  }
  if (direction == feInput_Down) {
    for (int i = m_selected + 1; i < m_itemCount; ++i) {
      if (able(i)) return i;
    }
    return m_itemCount;
  }
  return 0;
}

void gmScreenMenu::SelectMenuItem(int index) {
  if (index < 0 || index >= c_maxItems) return;
  m_selected = index;
  // Sends the arrows back to their start beside the item, unlike ProcessInput, which keeps them
  // running and changes only their height.
  placeArrows();
}

void gmScreenMenu::centreItem(int index) {
  MenuItem& item = m_items[index];
  const float width = GetDisplayWidth();
  // Measured once for each text object, since the selected and normal styles have different scales
  // and so need different left edges.
  item.selectedX = width / 2.0f - MenuMeasure(*m_selectedText, item.text) / 2.0f;
  item.normalX = width / 2.0f - MenuMeasure(*m_normalText, item.text) / 2.0f;
  m_arrowRestartX[index] = item.selectedX;
}

void gmScreenMenu::SetMenuText(int index, const std::string& key) {
  if (index < 0 || index >= c_maxItems) return;
  m_items[index].key = key;
  m_items[index].text = gmStringTable::Translate(key);
  centreItem(index);
}

void gmScreenMenu::SetMenuTextLocalised(int index, const std::string& text) {
  if (index < 0 || index >= c_maxItems) return;
  // The finished text doubles as the key, so code that compares keys sees the text itself for this
  // item.
  m_items[index].key = text;
  m_items[index].text = text;
  centreItem(index);
}

// Hidden items take no row and keep their old heights. Extra spacing accumulates, so it shifts its
// own item and all visible ones after it. With a step of 30 and -10 on the second item, the rows
// lie 30, 70 and 100 below the starting height.
void gmScreenMenu::computeRows(bool withSpacing) {
  int visible = 0;
  float spacing = 0.0f;
  const float step = c_rowStep + (withSpacing ? m_extraRowSpacing : 0.0f);
  for (int i = 0; i < m_itemCount; ++i) {
    MenuItem& item = m_items[i];
    if (item.hidden) continue;
    ++visible;
    if (withSpacing) spacing += item.extraSpacing;
    item.normalY = c_upperRule - static_cast<float>(visible) * step - c_firstRowBelowRule + spacing;
    item.selectedY = item.normalY - c_selectedDrop;
  }
}

// The right arrow mirrors the left one. As the item is centred, width - x is its right edge: 640 -
// 200 = 440 for an item starting at 200. The first texture coordinate runs 0 to 1 on the left and
// 1 to 0 on the right, which flips the picture.
void gmScreenMenu::placeArrows() {
  const MenuItem& item = m_items[m_selected];
  const float x = m_arrowRestartX[m_selected];
  const float width = GetDisplayWidth();
  m_arrows[0][0] = gxScreenVertex{x - c_arrowFar, item.selectedY, c_ColorSelectedPacked, 0.0f, kMenuArrowV0};
  m_arrows[0][1] = gxScreenVertex{x - c_arrowNear, item.selectedY + c_ArrowHeight, c_ColorSelectedPacked, 1.0f, kMenuArrowV1};
  m_arrows[1][0] = gxScreenVertex{width - x + c_arrowNear, item.selectedY, c_ColorSelectedPacked, 1.0f, kMenuArrowV0};
  m_arrows[1][1] = gxScreenVertex{width - x + c_arrowFar, item.selectedY + c_ArrowHeight, c_ColorSelectedPacked, 0.0f, kMenuArrowV1};
}

// Leaves x alone, so the arrows' run goes on unbroken when the selection changes row.
void gmScreenMenu::moveArrowsToRow() {
  const float y = m_items[m_selected].selectedY;
  for (auto& arrow : m_arrows) {
    arrow[0].y = y;
    arrow[1].y = y + c_ArrowHeight;
  }
}

void gmScreenMenu::LoadResources() {
  uiScreenMenuBG::LoadResources();
  gxxFont* font = gxxFontManager::LoadFont(c_MenuItemSelectedFont);
  gxxFontManager::LoadFont(c_MenuItemNormalFont);
  m_selectedText->SetFont(font);
  m_normalText->SetFont(font);
  m_greyedText->SetFont(font);
  const auto style = [](gxxText2DStyle& s, const gxColor& colour, float scale) {
    s.SetColor(colour);
    s.SetSizeScale(scale);
    s.SetBlendMode(kMenuItemBlendMode);
  };
  style(*m_selectedStyle, c_ColorSelected, 1.0f);
  style(*m_normalStyle, c_ColorNormal, c_normalScale);
  style(*m_greyedStyle, c_ColorDisabled, c_normalScale);
  m_selectedText->SetStyle(*m_selectedStyle);
  m_normalText->SetStyle(*m_normalStyle);
  m_greyedText->SetStyle(*m_greyedStyle);
  // Fonts are already set at this point, as centreItem needs them to measure. The rows are laid
  // out without extra spacing here; move-in lays them out again with it.
  computeRows(false);
  for (int i = 0; i < c_maxItems; ++i) {
    m_items[i].greyed = false;
    centreItem(i);
  }
  if (gmTextureArchive* archive = gmTextureArchive::GetInstance()) m_arrowTexture = archive->GetTexture(c_arrowTexture);
  placeArrows();
}

void gmScreenMenu::UnloadResources() {
  // A font on the selected text shows that a load is outstanding, so the two unloads match the two
  // loads and a repeated call does not release them twice.
  if (m_selectedText->GetFont() != nullptr) {
    gxxFontManager::UnloadFont(c_MenuItemSelectedFont);
    gxxFontManager::UnloadFont(c_MenuItemNormalFont);
  }
  m_selectedText->SetFont(nullptr);
  m_normalText->SetFont(nullptr);
  m_greyedText->SetFont(nullptr);
  m_arrowTexture = nullptr;
  uiScreenMenuBG::UnloadResources();
}

void gmScreenMenu::ExecTransition_MoveIn() {
  computeRows(true);
  // The first visible item is selected on each entry. If all are hidden, the previous selection
  // stays.
  for (int i = 0; i < m_itemCount; ++i) {
    if (!m_items[i].hidden) {
      m_selected = i;
      break;
    }
  }
  moveArrowsToRow();
  for (int i = 0; i < c_maxItems; ++i) {
    // Greying is cleared here as well as on load, so a screen that greys items must do so after
    // calling this method.
    m_items[i].greyed = false;
    centreItem(i);
  }
  uiScreenMenuBG::ExecTransition_MoveIn();
}

void gmScreenMenu::Update(float dt) {
  scrollTitle();
  gmScreen::Update(dt);
  // The arrows run faster near the item. An item x below 1 counts as 1, so that the step stays finite and
  // the arrows come back.
  const float itemX = m_arrowRestartX[m_selected] < 1.0f ? 1.0f : m_arrowRestartX[m_selected];
  // With the inner edge at 150 and the item at 200 the factor is 0.75; at 50 it is 0.25, so the
  // arrows slow down on their way out. Both use the same step, which keeps them symmetrical. The
  // step applies per call and does not depend on dt.
  const float step = c_arrowBaseStep + c_ArrowPixelsPerFrame * (m_arrows[0][1].x / itemX);
  for (gxScreenVertex& corner : m_arrows[0]) corner.x -= step;
  for (gxScreenVertex& corner : m_arrows[1]) corner.x += step;
  const float width = GetDisplayWidth();
  const float x = m_arrowRestartX[m_selected];
  // An arrow restarts once its inner edge has passed the display's edge, when the whole of it is
  // out of view. Both corners are reset together to keep its width.
  if (m_arrows[0][1].x < 0.0f) {
    m_arrows[0][0].x = x - c_arrowFar;
    m_arrows[0][1].x = x - c_arrowNear;
  }
  if (m_arrows[1][0].x > width) {
    m_arrows[1][0].x = width - x + c_arrowNear;
    m_arrows[1][1].x = width - x + c_arrowFar;
  }
}

const char* gmScreenMenu::ProcessInput(feInput input, fePlayer player) {
  if (input == feInput_Up) {
    const int next = NextAbleMenuItem(feInput_Up);
    if (next >= 0) {
      m_selected = next;
      moveArrowsToRow();
    }
  } else if (input == feInput_Down) {
    const int next = NextAbleMenuItem(feInput_Down);
    // The item count means nothing selectable lies below, so the selection stays. The input still
    // goes on to feScreen.
    if (next >= 0 && next < m_itemCount) {
      m_selected = next;
      moveArrowsToRow();
    }
  }
  return feScreen::ProcessInput(input, player);
}

void gmScreenMenu::renderItems() {
  for (int i = 0; i < m_itemCount; ++i) {
    const MenuItem& item = m_items[i];
    if (item.hidden || item.text.empty()) continue;
    gxxText2D* text = m_normalText.get();
    float x = item.normalX;
    float y = item.normalY;
    // Greyed is tested before selected, so a greyed item that is selected keeps the disabled look
    // and the normal position.
    if (item.greyed) {
      text = m_greyedText.get();
    } else if (i == m_selected) {
      text = m_selectedText.get();
      x = item.selectedX;
      y = item.selectedY;
    }
    if (text->GetFont() != nullptr) text->RenderImmediate(item.text.c_str(), mlVector2D(x, y), 0.0f);
  }
}

void gmScreenMenu::Render() {
  renderBackground();
  // Without the texture the arrows are left out and the items are still drawn. The texture is
  // unset afterwards so that later immediate drawing does not pick it up.
  if (m_arrowTexture != nullptr) {
    gxImmediate::SetCoordinateRange(gxImmediate::Pixels, gxImmediate::Display);
    gxImmediate::SetTexture(m_arrowTexture);
    gxImmediate::SetBlendMode(gxImmediate::Alpha);
    for (const auto& arrow : m_arrows) gxImmediate::RenderRect(arrow[0], arrow[1]);
    gxImmediate::SetTexture(nullptr);
  }
  renderItems();
  gmScreen::Render();
}
