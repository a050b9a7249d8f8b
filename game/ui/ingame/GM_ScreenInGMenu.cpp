/*
 * Holds a menu's rows, which are plain, choices or sliders, moves the selection among them and
 * draws them as sliding in-game bars or as the front end's centred list. A derived screen fills
 * the rows and then runs the move-in, which hides the HUD and lays out the bars. SetBarPositions
 * turns the transition state into offsets and rebuilds the bar list, and Update repeats this so
 * that the bars slide. Drawing takes bars from that list but places text through the same
 * anchoredX, which keeps the two together. Fonts and textures come from LoadResources, and text is
 * left out while there is no font.
 */
#include "game/ui/ingame/GM_ScreenInGMenu.h"

#include "files/ST_StringTable.h"
#include "files/ST_StringTableString.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/render/cameras/GM_View.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "game/ui/frontend/GM_UIPreGameFeSystem.h"
#include "game/ui/system/GM_StringTable.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Text2D.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundID.h"

#include <cmath>
#include <numbers>

const gxColor gmScreenInGMenu::c_normalTextColor(0.375f, 0.41796875f, 0.5234375f, 1.0f);
const gxColor gmScreenInGMenu::c_selectedTextColor(1.0f, 1.0f, 1.0f, 1.0f);
const gxColor gmScreenInGMenu::c_disabledTextColor(0.10546875f, 0.1484375f, 0.25f, 1.0f);
const gxColor gmScreenInGMenu::c_preHQTitleColor(0.6117647f, 0.9098039f, 1.0f, 1.0f);

namespace {

// PlayScrollClick casts the class's own constant to a sound identifier, so the build has to stop
// if the two values drift apart.
static_assert(gmSoundID_UI_InGame_Scroll == gmScreenInGMenu::c_scrollSound);

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kTitleScale = 0.9f;
constexpr float kRowScale = 0.6f;
constexpr float kPreHQTitleScale = 0.8f;
constexpr int kTextBlendMode = 2;
// Bar layout (y up, for a 640-wide screen): the title bar, the subtitle bar, row tops and heights.
constexpr float kCapWidth = 32.0f;
constexpr float kTitleRight = 400.0f;
constexpr float kTitleTop = 400.0f;
constexpr float kTitleBottom = 360.0f;
constexpr float kSubtitleRight = 366.0f;
constexpr float kSubtitleTop = 355.0f;
constexpr float kSubtitleBottom = 325.0f;
constexpr float kRowsTop = 360.0f;
constexpr float kRowPitch = 40.0f;
constexpr float kRowHeight = 30.0f;
constexpr float kPlainLeft = 240.0f;
constexpr float kLabelRight = 244.0f;
constexpr float kChoiceLeft = 440.0f;
constexpr float kSliderLeft = 620.0f;
constexpr float kNotchLeft = 393.0f;
constexpr float kNotchRight = 430.0f;
// A notch is 37 wide (393 to 430) but the next begins 19 further on, so neighbours overlap by 18.
constexpr float kNotchPitch = 19.0f;
// The pick-up menu repeats this 8 as a literal for its blinking messages, so a change here has to
// be made there too.
constexpr float kTextDrop = 8.0f;
constexpr float kTitleTextDrop = 9.0f;
// The same as kSubtitleTop less kTextDrop: 355 - 8.
constexpr float kSubtitleTextY = 347.0f;
// The front end's look: rows from the foot up, 25 apart, centred, choices 8 from the middle.
constexpr float kPreHQBase = 75.0f;
constexpr float kPreHQPitch = 25.0f;
constexpr float kPreHQGap = 8.0f;
// The grid repeats 8 times across and 7 down; the frame is 32 wide.
constexpr float kGridRepeatU = 8.0f;
constexpr float kGridRepeatV = 7.0f;
constexpr float kFrameWidth = 32.0f;

gxScreenVertex Vertex(float x, float y, std::uint32_t colour, float u, float v) {
  return gxScreenVertex{x, y, colour, u, v};
}

// The level must lie between 0 and 1: 0.5 gives channel 127 and the opaque grey 0xFF7F7F7F. The
// mask wraps and does not clamp, so a level slightly above 1 would come out almost black.
std::uint32_t Grey(float level) {
  const auto channel = static_cast<std::uint32_t>(level * 255.0f) & 0xFFu;
  return 0xFF000000u | channel << 16 | channel << 8 | channel;
}

}  // namespace

// The text objects start without a font, which LoadResources gives them together with the styles.
// The selected style's colour is just a starting value, replaced by the pulse when rows are drawn.
gmScreenInGMenu::gmScreenInGMenu() {
  for (int i = 0; i < Style_Count; ++i) {
    m_text[i] = std::make_unique<gxxText2D>(nullptr);
    m_style[i].SetBlendMode(kTextBlendMode);
  }
  m_style[Style_Title].SetSizeScale(kTitleScale);
  m_style[Style_Title].SetColor(c_selectedTextColor);
  m_style[Style_Normal].SetSizeScale(kRowScale);
  m_style[Style_Normal].SetColor(c_normalTextColor);
  m_style[Style_Selected].SetSizeScale(kRowScale);
  m_style[Style_Selected].SetColor(c_selectedTextColor);
  m_style[Style_Disabled].SetSizeScale(kRowScale);
  m_style[Style_Disabled].SetColor(c_disabledTextColor);
  for (int i = 0; i < Style_Count; ++i) m_text[i]->SetStyle(m_style[i]);
}

// Defined here, where gxxText2D is a complete type, as deleting the objects held in m_text
// requires.
gmScreenInGMenu::~gmScreenInGMenu() = default;

// The range checks go straight on to their array access after calling this, so they count on the
// fatal error not returning.
void gmScreenInGMenu::Fatal(const std::string& what) const {
  const std::string* name = GetName();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmScreenInGMenu: menu \"%s\": %s\n", name != nullptr ? name->c_str() : "", what.c_str()));
  qorFatalErrorMinimal();
}

// Tests against the size of the arrays, not the present row count, so rows can be filled before
// SetRowCount is called.
void gmScreenInGMenu::checkRow(int row, const char* what) const {
  if (row < 0 || row >= c_maxRows) {
    Fatal(std::string(what) + " of row " + std::to_string(row) + ", outside the " + std::to_string(c_maxRows) +
          " rows a menu holds");
  }
}

// A selection past the new end goes back to row 0. The labels, flags and values of rows beyond the
// count are kept and show again if the count grows.
void gmScreenInGMenu::SetRowCount(int count) {
  if (count < 0 || count > c_maxRows) {
    Fatal(std::to_string(count) + " rows, where a menu holds at most " + std::to_string(c_maxRows));
  }
  m_rowCount = count;
  if (m_currentRow >= count) m_currentRow = 0;
}

void gmScreenInGMenu::SetRowLabel(int row, const std::string& key) {
  checkRow(row, "the label");
  m_rowLabel[row] = key;
}

// Choice and slider rows are drawn with this label; the row label serves the plain ones.
void gmScreenInGMenu::SetOptionLabel(int row, const std::string& key) {
  checkRow(row, "the option label");
  m_optionLabel[row] = key;
}

void gmScreenInGMenu::SetSlider(int row, bool slider) {
  checkRow(row, "the slider");
  m_sliderFlag[row] = slider;
}

void gmScreenInGMenu::SetSliderValue(int row, int value) {
  checkRow(row, "the slider value");
  m_sliderValue[row] = value < 0 ? 0 : (value > c_sliderMax ? c_sliderMax : value);
}

int gmScreenInGMenu::GetSliderValue(int row) const {
  checkRow(row, "the slider value");
  return m_sliderValue[row];
}

void gmScreenInGMenu::SetChoice(int row, bool choice) {
  checkRow(row, "the choice");
  m_choiceFlag[row] = choice;
}

// Set the count before the current choice: a choice at or past the new count falls back to 0, so
// with a count of 3 choice 2 stays and choice 3 becomes 0. SetCurrentChoice itself checks against
// c_maxChoices alone.
void gmScreenInGMenu::SetChoiceCount(int row, int count) {
  checkRow(row, "the choice count");
  if (count < 0 || count > c_maxChoices) {
    Fatal(std::to_string(count) + " choices in row " + std::to_string(row) + ", where a row holds at most " +
          std::to_string(c_maxChoices));
  }
  m_choiceCount[row] = count;
  if (m_currentChoice[row] >= count) m_currentChoice[row] = 0;
}

// Both labels get the same key, so GetRowLabel gives the same key that the choice drawing uses.
// The count is set before the texts, so a list that is too long is reported there first.
void gmScreenInGMenu::SetChoiceRow(int row, const std::string& key, std::initializer_list<const char*> choiceKeys) {
  SetRowLabel(row, key);
  SetChoice(row, true);
  SetOptionLabel(row, key);
  SetChoiceCount(row, static_cast<int>(choiceKeys.size()));
  int choice = 0;
  for (const char* choiceKey : choiceKeys) SetChoiceText(row, choice++, choiceKey);
}

void gmScreenInGMenu::SetChoiceText(int row, int choice, const std::string& key) {
  checkRow(row, "a choice text");
  if (choice < 0 || choice >= c_maxChoices) {
    Fatal("choice " + std::to_string(choice) + " of row " + std::to_string(row) + ", where a row holds at most " +
          std::to_string(c_maxChoices));
  }
  // The rows share one flat array with c_maxChoices places for a row. A choice equal to
  // c_maxChoices would land on the next row's first text, hence the check above.
  m_choiceText[row * c_maxChoices + choice] = key;
}

void gmScreenInGMenu::SetCurrentChoice(int row, int choice) {
  checkRow(row, "the current choice");
  if (choice < 0 || choice >= c_maxChoices) {
    Fatal("choice " + std::to_string(choice) + " of row " + std::to_string(row) + ", where a row holds at most " +
          std::to_string(c_maxChoices));
  }
  m_currentChoice[row] = choice;
}

int gmScreenInGMenu::GetCurrentChoice(int row) const {
  checkRow(row, "the current choice");
  return m_currentChoice[row];
}

void gmScreenInGMenu::SetRowSkipped(int row, bool skipped) {
  checkRow(row, "the skip flag");
  m_rowSkipped[row] = skipped;
}

bool gmScreenInGMenu::IsRowSkipped(int row) const {
  checkRow(row, "the skip flag");
  return m_rowSkipped[row];
}

void gmScreenInGMenu::SetCurrentRow(int row) {
  checkRow(row, "the selection");
  m_currentRow = row;
}

gxTexture* gmScreenInGMenu::loadTexture(const char* name) const {
  gmTextureArchive* archive = gmTextureArchive::GetInstance();
  return archive != nullptr ? archive->GetTexture(name) : nullptr;
}

// The pointer is taken by reference and cleared, so a second call does nothing. The archive
// deletes by name, so `name` must be the one the texture was loaded under.
void gmScreenInGMenu::releaseTexture(gxTexture*& texture, const char* name) const {
  if (texture == nullptr) return;
  texture = nullptr;
  if (gmTextureArchive* archive = gmTextureArchive::GetInstance()) archive->DeleteTexture(name);
}

void gmScreenInGMenu::LoadResources() {
  m_font = gxxFontManager::LoadFont(c_TheFontName);
  for (int i = 0; i < Style_Count; ++i) {
    m_text[i]->SetFont(m_font);
    m_text[i]->SetStyle(m_style[i]);
  }
  gmTextureArchive* archive = gmTextureArchive::GetInstance();
  // The class for new textures is a setting of the shared archive. It is changed for the loads
  // below and put back afterwards, so that textures loaded later by other code do not end up in
  // the UI class.
  const int previous = archive != nullptr ? archive->GetClassForNewTextures() : 0;
  if (archive != nullptr) archive->SetClassForNewTextures(c_uiTextureClass);
  m_barTexture = loadTexture(c_barTexture);
  m_notchTexture = loadTexture(c_notchTexture);
  m_borderTexture = loadTexture(c_borderTexture);
  // The grid and the gradient are drawn only when the menu renders to a surface, so other menus do
  // not load them.
  if (GetRenderToSurface()) {
    m_gridTexture = loadTexture(c_gridTexture);
    m_gradientTexture = loadTexture(c_gradientTexture);
  }
  if (archive != nullptr) archive->SetClassForNewTextures(previous);
  // Loading resets the drop, so a screen that wants another one has to set it later, as the
  // pick-up menu does in its move-in.
  m_rowDrop = c_defaultRowDrop;
  gmScreen::LoadResources();
}

void gmScreenInGMenu::UnloadResources() {
  releaseTexture(m_barTexture, c_barTexture);
  releaseTexture(m_notchTexture, c_notchTexture);
  releaseTexture(m_borderTexture, c_borderTexture);
  releaseTexture(m_gridTexture, c_gridTexture);
  releaseTexture(m_gradientTexture, c_gradientTexture);
  // The text objects let go of the font before the manager unloads it. Clearing m_font also makes
  // textWidth and drawText return early and keeps a second call from unloading the font again.
  if (m_font != nullptr) {
    m_font = nullptr;
    for (int i = 0; i < Style_Count; ++i) m_text[i]->SetFont(nullptr);
    gxxFontManager::UnloadFont(c_TheFontName);
  }
  gmScreen::UnloadResources();
}

void gmScreenInGMenu::showHUD(bool show) const {
  // Without the views (outside a level) there is no HUD to hide.
  const gmViewManager* views = gmViewManager::GetInstance();
  if (gmView* view = views != nullptr ? views->GetView(0) : nullptr) view->ShowHUD(show, true);
}

// Set the row count and the row flags before this call, because the bars are laid out here from
// them; later changes show after the next layout. The display size is read first, since
// right-anchored bars are measured from its width. Without a device the earlier size stays.
void gmScreenInGMenu::ExecTransition_MoveIn() {
  showHUD(false);
  if (const gxRenderDeviceBase* device = GetDevice()) {
    const gxDisplayModeInfo info = device->GetDisplayModeInfo(-1);
    m_screenWidth = static_cast<float>(info.width);
    m_screenHeight = static_cast<float>(info.height);
  }
  m_titleOffset = m_subtitleOffset = m_rightOffset = c_offscreenOffset;
  SetBarPositions();
  m_pulsePhase = 0.0f;
  m_drawEnabled = true;
  gmScreen::ExecTransition_MoveIn();
}

void gmScreenInGMenu::ExecTransition_Active() {
  showHUD(false);
}

// The move-out does not bring the HUD back in this class; that waits until the screen is inactive.
void gmScreenInGMenu::ExecTransition_Inactive() {
  showHUD(true);
}

void gmScreenInGMenu::Update(float dt) {
  SetBarPositions();
  gmScreen::Update(dt);
  m_pulsePhase += c_pulseSpeed * dt;
  // Keeps the angle small. One subtraction is enough while a frame adds less than a full turn.
  if (m_pulsePhase > kTwoPi) m_pulsePhase -= kTwoPi;
}

// Adding the row count keeps the remainder from going negative: from row 0 of 4, a step of -1
// gives (0 - 1 + 4) % 4 = 3. An empty menu gives 0, which also avoids a division by zero.
int gmScreenInGMenu::nextUnskippedRow(int step) const {
  if (m_rowCount <= 0) return 0;
  int row = m_currentRow;
  // One pass round the rows at most: with every other row skipped the selection stays.
  for (int tries = 0; tries < m_rowCount; ++tries) {
    row = (row + step + m_rowCount) % m_rowCount;
    if (!m_rowSkipped[row]) return row;
  }
  return m_currentRow;
}

void gmScreenInGMenu::PlayScrollClick() const {
  if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance()) {
    player->PlayVoiceImmediate(static_cast<gmSoundID>(c_scrollSound), 0.0f, true);
  }
}

const char* gmScreenInGMenu::ProcessInput(feInput input, fePlayer player) {
  const std::string name = GetName() != nullptr ? *GetName() : std::string();
  const bool inEpisode = gmMetaGame::GetCurrentState() == 1 && GetRenderToOverlay();
  if (input == feInput_Up || input == feInput_Down) {
    if (m_rowCount > 0) m_currentRow = nextUnskippedRow(input == feInput_Down ? 1 : -1);
    // The click sounds even when the selection had no other row to go to. The quit question clicks
    // outside an episode too, while the autosave error screen stays silent.
    if ((inEpisode && name != c_autoSaveErrorScreen) || name == c_confirmQuitScreen) PlayScrollClick();
  } else if ((input == feInput_Left || input == feInput_Right) && m_currentRow >= 0 && m_currentRow < m_rowCount) {
    const int step = input == feInput_Right ? 1 : -1;
    const int row = m_currentRow;
    if (m_sliderFlag[row]) {
      const int value = m_sliderValue[row] + step;
      // A slider stops at its ends, whereas the choices below wrap round: left from choice 0 of 3
      // gives (0 - 1 + 3) % 3 = 2.
      m_sliderValue[row] = value < 0 ? 0 : (value > c_sliderMax ? c_sliderMax : value);
    }
    if (m_choiceFlag[row] && m_choiceCount[row] > 0) {
      m_currentChoice[row] = (m_currentChoice[row] + step + m_choiceCount[row]) % m_choiceCount[row];
      if (inEpisode) PlayScrollClick();
    }
  }
  // Input handled above still reaches the base, whose answer is returned.
  return gmScreen::ProcessInput(input, player);
}

// Since y runs upwards, lower rows have smaller values: without a drop, rows 0, 1 and 2 have their
// tops at 360, 320 and 280.
float gmScreenInGMenu::RowTop(int row) const {
  return kRowsTop - m_rowDrop - kRowPitch * static_cast<float>(row);
}

// The offsets are stored as distances, and the sign is chosen here: a positive one moves title,
// label and subtitle bars to the left and right-anchored bars to the right.
float gmScreenInGMenu::offsetOf(Anchor anchor) const {
  switch (anchor) {
    case Anchor_Left:
      return -m_titleOffset;
    case Anchor_Subtitle:
      return -m_subtitleOffset;
    case Anchor_Right:
      return m_rightOffset;
  }
  return 0.0f;
}

// Taking a layout width of 640 and a display of 800, a right-anchored x of 440 lies 200 from the
// edge and so lands at 600, while a left-anchored 440 stays at 440. The slide offset is added
// last.
float gmScreenInGMenu::anchoredX(Anchor anchor, float x) const {
  // Right-anchored bars keep their distance from the right edge.
  const float base = anchor == Anchor_Right ? m_screenWidth - (c_layoutWidth - x) : x;
  return base + offsetOf(anchor);
}

// Bars beyond the array's size are dropped without a message. The corners are stored already
// anchored, so the list is out of date once an offset or the screen width changes.
void gmScreenInGMenu::addBar(Anchor anchor, float x1, float y1, float x2, float y2, float u1, float v1, float u2,
                             float v2) {
  if (m_barCount >= static_cast<int>(sizeof(m_bars) / sizeof(m_bars[0]))) return;
  m_barAnchors[m_barCount] = anchor;
  m_bars[m_barCount++] = Bar{anchoredX(anchor, x1), y1, anchoredX(anchor, x2), y2, u1, v1, u2, v2};
}

// Rebuilds the whole bar list from the transition, the title flags, the row flags, the drop and
// the screen width. Call it again after changing one of these, or the bars no longer match the
// text.
void gmScreenInGMenu::SetBarPositions() {
  switch (GetTransitionState()) {
    case feTransition_MoveIn:
    case feTransition_MoveOut: {
      const float progress = GetTransitionFraction();
      // At fraction 0 the bars are the full slide distance away, at 0.25 three quarters of it, at
      // 1 in place. The move-out shares the formula, so bars leave as the fraction falls. The
      // background brightens from black with the same fraction.
      m_titleOffset = m_subtitleOffset = m_rightOffset = c_slideDistance * (1.0f - progress);
      m_backgroundColour = Grey(progress);
      break;
    }
    case feTransition_Inactive:
      m_titleOffset = m_rightOffset = c_offscreenOffset;
      m_subtitleOffset = c_offscreenSubtitleOffset;
      m_backgroundColour = 0xFF000000u;
      break;
    case feTransition_Active:
      m_titleOffset = m_subtitleOffset = m_rightOffset = 0.0f;
      m_backgroundColour = 0xFFFFFFFFu;
      break;
  }
  m_barCount = 0;
  if (m_showTitleBar) {
    // A bar is a body stretched to its length and a cap 32 wide, taken from separate parts of the
    // texture, so the rounding of lengths falls on the body and the cap keeps its width.
    addBar(Anchor_Left, 0.0f, kTitleTop, kTitleRight, kTitleBottom, 0.0f, 0.5f, 0.5f, 1.0f);
    addBar(Anchor_Left, kTitleRight, kTitleTop, kTitleRight + kCapWidth, kTitleBottom, 0.5f, 0.5f, 1.0f, 1.0f);
  }
  if (m_showSubtitleBar) {
    addBar(Anchor_Subtitle, 0.0f, kSubtitleTop, kSubtitleRight, kSubtitleBottom, 0.0f, 0.5f, 0.5f, 1.0f);
    addBar(Anchor_Subtitle, kSubtitleRight, kSubtitleTop, kSubtitleRight + kCapWidth, kSubtitleBottom, 0.5f, 0.5f,
           1.0f, 1.0f);
  }
  for (int row = 0; row < m_rowCount; ++row) {
    const float top = RowTop(row);
    const float bottom = top - kRowHeight;
    if (m_choiceFlag[row] || m_sliderFlag[row]) {
      addBar(Anchor_Left, 0.0f, top, kLabelRight, bottom, 1.0f, 0.0f, 0.5f, 0.5f);
      addBar(Anchor_Left, kLabelRight, top, kLabelRight + kCapWidth, bottom, 0.5f, 0.5f, 1.0f, 1.0f);
      // A slider's value bar is short because the room to its left belongs to the notches, the
      // first of which spans 393 to 430.
      const float valueLeft = m_sliderFlag[row] ? kSliderLeft : kChoiceLeft;
      // Right-hand bars start at the screen's edge and run leftwards, so x1 is the larger x. The
      // cap continues from the body's left end, for a choice from 440 to 408.
      addBar(Anchor_Right, c_layoutWidth, top, valueLeft, bottom, 1.0f, 0.0f, 0.5f, 0.5f);
      addBar(Anchor_Right, valueLeft, top, valueLeft - kCapWidth, bottom, 0.5f, 0.0f, 0.0f, 0.5f);
    } else {
      // A plain row has no label bar: one bar reaches from the right edge to 240, with its cap
      // ending at 208.
      addBar(Anchor_Right, c_layoutWidth, top, kPlainLeft, bottom, 1.0f, 0.0f, 0.5f, 0.5f);
      addBar(Anchor_Right, kPlainLeft, top, kPlainLeft - kCapWidth, bottom, 0.5f, 0.0f, 0.0f, 0.5f);
    }
  }
}

// Notches are not in the bar list; they are worked out when drawn, from the same right-hand
// offset. Notch 3 is moved by 57 and spans 450 to 487 in the layout.
gmScreenInGMenu::Bar gmScreenInGMenu::NotchBar(int row, int notch) const {
  const float top = RowTop(row);
  const float step = kNotchPitch * static_cast<float>(notch);
  return Bar{anchoredX(Anchor_Right, kNotchLeft + step), top, anchoredX(Anchor_Right, kNotchRight + step),
             top - kRowHeight, 0.0f, 0.0f, 0.625f, 0.5f};
}

// The sine is mapped to t from 0 to 1, where 0 is the selected colour and 1 the normal one. Phase
// 0 gives t = 0.5, so a menu opens midway between them.
gxColor gmScreenInGMenu::PulseColour() const {
  const float t = 0.5f + 0.5f * std::sin(m_pulsePhase);
  const gxColor& s = c_selectedTextColor;
  const gxColor& n = c_normalTextColor;
  return gxColor(s.r + t * (n.r - s.r), s.g + t * (n.g - s.g), s.b + t * (n.b - s.b), s.a + t * (n.a - s.a));
}

float gmScreenInGMenu::textWidth(Style style, const std::string& text) {
  if (m_font == nullptr || text.empty()) return 0.0f;
  mlVector2D size(0.0f, 0.0f);
  m_text[style]->GetLength(text.c_str(), &size);
  return size.x;
}

// `alignment` says what x means: 0 is the text's left end, 1 its right end, 2 its middle. A text
// 100 wide at x = 400 starts at 400, 300 or 350.
void gmScreenInGMenu::drawText(Style style, const std::string& text, float x, float y, int alignment) {
  if (m_font == nullptr || text.empty()) return;
  // The style is set before textWidth measures with the same text object, so that the width fits
  // the scale about to be drawn.
  m_text[style]->SetStyle(m_style[style]);
  float left = x;
  if (alignment == 1) left = x - textWidth(style, text);
  if (alignment == 2) left = x - textWidth(style, text) / 2.0f;
  m_text[style]->RenderImmediate(text.c_str(), mlVector2D(left, y), 0.0f);
}

void gmScreenInGMenu::drawTexturedBar(const Bar& bar, gxTexture* texture, std::uint32_t colour) const {
  gxImmediate::SetTexture(texture);
  gxImmediate::SetBlendMode(gxImmediate::Alpha);
  const gxScreenVertex quad[4] = {
      Vertex(bar.x1, bar.y1, colour, bar.u1, bar.v1), Vertex(bar.x2, bar.y1, colour, bar.u2, bar.v1),
      Vertex(bar.x2, bar.y2, colour, bar.u2, bar.v2), Vertex(bar.x1, bar.y2, colour, bar.u1, bar.v2)};
  gxImmediate::RenderPolygon(quad, 4);
}

// The surface has its own layout width, so the width is swapped and the bars laid out again while
// the base renders. Both are then restored, or later drawing on the display would use the
// surface's positions.
void gmScreenInGMenu::RenderSurface() {
  const float displayWidth = m_screenWidth;
  m_screenWidth = gmUIPreGameFeSystem::c_surfaceLayoutWidth;
  SetBarPositions();
  gmScreen::RenderSurface();
  m_screenWidth = displayWidth;
  SetBarPositions();
}

// The frame comes second so that its strips lie over the grid and the bars.
void gmScreenInGMenu::RenderAsInGame() {
  if (!m_drawEnabled) return;
  RenderInGameMenu();
  RenderInGameFrame();
}

void gmScreenInGMenu::RenderInGameMenu() {
  if (!m_drawEnabled) return;
  gmScreen::Render();
  if (gxImmediate::GetDevice() == nullptr) return;
  gxImmediate::SetCoordinateRange(gxImmediate::Pixels, gxImmediate::Display);
  // Colour and scale are set at every draw: the colour pulses, and RenderAsPreHQ leaves this style
  // at its title's size.
  m_style[Style_Selected].SetColor(PulseColour());
  m_style[Style_Selected].SetSizeScale(kRowScale);
  if (GetRenderToSurface()) {
    // Texture coordinates up to 8 and 7 repeat the grid over the screen, and the background colour
    // lets it brighten during the move-in.
    drawTexturedBar(Bar{0.0f, 0.0f, m_screenWidth, m_screenHeight, 0.0f, 0.0f, kGridRepeatU, kGridRepeatV},
                    m_gridTexture, m_backgroundColour);
  }
  // A bar is drawn twice in the same rectangle, first the fill and then the border line over it.
  for (int i = 0; i < m_barCount; ++i) {
    drawTexturedBar(m_bars[i], m_barTexture, c_BarColor);
    drawTexturedBar(m_bars[i], m_borderTexture, c_BorderLineColor);
  }
  if (m_showTitleBar) {
    drawText(Style_Title, gmStringTable::Translate(m_title), anchoredX(Anchor_Left, kTitleRight), kTitleTop - kTitleTextDrop, 1);
  }
  if (m_showSubtitleBar) {
    drawText(Style_Normal, gmStringTable::Translate(m_subtitle), anchoredX(Anchor_Subtitle, kSubtitleRight), kSubtitleTextY, 1);
  }
  for (int row = 0; row < m_rowCount; ++row) {
    // Being selected outranks being skipped, so a skipped row that is current still pulses.
    const Style style = row == m_currentRow ? Style_Selected : (m_rowSkipped[row] ? Style_Disabled : Style_Normal);
    const float y = RowTop(row) - kTextDrop;
    if (m_sliderFlag[row]) {
      drawText(style, gmStringTable::Translate(m_optionLabel[row]), anchoredX(Anchor_Left, kLabelRight), y, 1);
      // A slider value of 3 lights notches 0, 1 and 2; the others get the unlit colour.
      for (int notch = 0; notch < c_sliderNotches; ++notch) {
        drawTexturedBar(NotchBar(row, notch), m_notchTexture,
                        notch < m_sliderValue[row] ? c_BarColor : c_NoNotchColor);
      }
    } else if (m_choiceFlag[row]) {
      drawText(style, gmStringTable::Translate(m_optionLabel[row]), anchoredX(Anchor_Left, kLabelRight), y, 1);
      const int choice = m_currentChoice[row];
      if (choice >= 0 && choice < c_maxChoices) {
        drawText(style, gmStringTable::Translate(m_choiceText[row * c_maxChoices + choice]), anchoredX(Anchor_Right, kChoiceLeft),
                 y, 0);
      }
    } else {
      drawText(style, gmStringTable::Translate(m_rowLabel[row]), anchoredX(Anchor_Right, kPlainLeft), y, 0);
    }
  }
}

void gmScreenInGMenu::RenderInGameFrame() {
  if (!m_drawEnabled || gxImmediate::GetDevice() == nullptr) return;
  if (GetRenderToSurface()) {
    const float w = m_screenWidth;
    const float h = m_screenHeight;
    const std::uint32_t white = 0xFFFFFFFFu;
    // Left and right strips: the gradient runs from the edge inwards.
    drawTexturedBar(Bar{-1.0f, -1.0f, kFrameWidth, h + 1.0f, 0.0f, 0.0f, 1.0f, 1.0f}, m_gradientTexture, white);
    drawTexturedBar(Bar{w + 1.0f, -1.0f, w - kFrameWidth, h + 1.0f, 0.0f, 0.0f, 1.0f, 1.0f}, m_gradientTexture,
                    white);
    // Bottom and top strips: the same gradient turned, so its u runs down from the top edge and up from the foot.
    gxImmediate::SetTexture(m_gradientTexture);
    // These two strips call RenderPolygon themselves because a Bar ties u to x, and here u has to
    // follow y. They set no blend mode, so they follow the side strips, which set alpha blending.
    const gxScreenVertex bottom[4] = {
        Vertex(-1.0f, -1.0f, white, 0.0f, 0.0f), Vertex(w + 1.0f, -1.0f, white, 0.0f, 1.0f),
        Vertex(w + 1.0f, kFrameWidth, white, 1.0f, 1.0f), Vertex(-1.0f, kFrameWidth, white, 1.0f, 0.0f)};
    gxImmediate::RenderPolygon(bottom, 4);
    const gxScreenVertex top[4] = {
        Vertex(-1.0f, h + 1.0f, white, 0.0f, 0.0f), Vertex(w + 1.0f, h + 1.0f, white, 0.0f, 1.0f),
        Vertex(w + 1.0f, h - kFrameWidth, white, 1.0f, 1.0f), Vertex(-1.0f, h - kFrameWidth, white, 1.0f, 0.0f)};
    gxImmediate::RenderPolygon(top, 4);
  }
}

const std::string& gmScreenInGMenu::GetRowLabel(int row) const {
  checkRow(row, "the label");
  return m_rowLabel[row];
}

// Includes the slide offset, so text that a derived screen draws here moves with the row's bar.
float gmScreenInGMenu::PlainRowTextX() const {
  return anchoredX(Anchor_Right, kPlainLeft);
}

// Borrows the disabled style for one text and then puts its colour back, or skipped rows drawn
// later would take on `colour`.
void gmScreenInGMenu::DrawDisabledText(const std::string& text, float x, float y, const gxColor& colour) {
  const gxColor previous = m_style[Style_Disabled].colour;
  m_style[Style_Disabled].SetColor(colour);
  drawText(Style_Disabled, text, x, y, 0);
  m_style[Style_Disabled].SetColor(previous);
  m_text[Style_Disabled]->SetStyle(m_style[Style_Disabled]);
}

// Rows are placed from the foot up: with 3 rows the first is at 75 + 75 - 8 = 142, the last at 92,
// and the title at 75 + 100 = 175. There is no slider form here, so a row with just the slider
// flag is drawn by its row label.
void gmScreenInGMenu::RenderAsPreHQ() {
  if (!m_drawEnabled) return;
  gmScreen::Render();
  const float centre = m_screenWidth / 2.0f;
  const auto n = static_cast<float>(m_rowCount);
  for (int row = 0; row < m_rowCount; ++row) {
    const float y = kPreHQBase + kPreHQPitch * (n - static_cast<float>(row)) - kTextDrop;
    Style style = m_rowSkipped[row] ? Style_Disabled : Style_Normal;
    if (row == m_currentRow) {
      style = Style_Selected;
      m_style[Style_Selected].SetSizeScale(kRowScale);
      m_style[Style_Selected].SetColor(PulseColour());
    }
    if (m_choiceFlag[row]) {
      drawText(style, gmStringTable::Translate(m_optionLabel[row]), centre - kPreHQGap, y, 1);
      const int choice = m_currentChoice[row];
      if (choice >= 0 && choice < c_maxChoices) {
        drawText(style, gmStringTable::Translate(m_choiceText[row * c_maxChoices + choice]), centre + kPreHQGap, y, 0);
      }
    } else {
      drawText(style, gmStringTable::Translate(m_rowLabel[row]), centre, y, 2);
    }
  }
  // The title borrows the selected style and leaves it enlarged and recoloured, which is why both
  // drawing paths set scale and pulse again before a selected row.
  m_style[Style_Selected].SetSizeScale(kPreHQTitleScale);
  m_style[Style_Selected].SetColor(c_preHQTitleColor);
  drawText(Style_Selected, gmStringTable::Translate(m_title), centre, kPreHQBase + kPreHQPitch * (n + 1.0f), 2);
}
