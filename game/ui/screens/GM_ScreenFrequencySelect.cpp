/*
 * Offers three items, applies a display mode for two of them and picks the next screen by
 * returning its name with a "%" in front. LoadResources fills the menu and the explanations only
 * under the expected screen name, and Select and the explanation drawing repeat that test. The
 * timer is run down in Update, refilled by real input and acted on in ProcessInput, so the
 * time-out takes effect when feInput_None is delivered.
 */
#include "game/ui/screens/GM_ScreenFrequencySelect.h"

#include "foundation/util/UT_Localisation.h"
#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "game/ui/system/GM_StringTable.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_Text2D.h"
#include "graphics/device/GX_Text2DContext.h"
#include "graphics/device/GX_Text2DStyle.h"

namespace {

constexpr int kSelectExplanationType = 1;
constexpr int kSelectExplanationAlignment = 3;
constexpr float kSelectExplanationLineHeight = 20.0f;
constexpr float kSelectBoxLeft = 50.0f;
constexpr float kSelectBoxRight = 462.0f;
constexpr float kSelectBoxTop = 0.0f;
constexpr float kSelectBoxBottom = 512.0f;

}  // namespace

gmScreenFrequencySelect::gmScreenFrequencySelect()
    : m_explanationText(std::make_unique<gxxText2D>(nullptr)),
      m_explanationStyle(std::make_unique<gxxText2DStyle>()),
      m_explanationContext(std::make_unique<gxxText2DContext>()) {}

gmScreenFrequencySelect::~gmScreenFrequencySelect() = default;

bool gmScreenFrequencySelect::isNamed() const {
  return GetName() != nullptr && *GetName() == c_screenName;
}

void gmScreenFrequencySelect::ApplyDisplayChoice(bool pal60) {
  // The PAL60 switch comes first because the display mode and the target frame rate are both asked
  // of utLocalisation afterwards and have to reflect the new choice.
  utLocalisation::SetPAL60Mode(pal60);
  gmUIFrontEnd::SetDisplayMode(utLocalisation::GetGlintorDisplayMode(utLocalisation::BroadcastStandard_PAL), true);
  gxPerformanceManager::SetTarget(gxPerformanceTarget_FrameRate, utLocalisation::GetTargetFrameRate());
}

void gmScreenFrequencySelect::LoadResources() {
  const bool named = isNamed();
  if (named) {
    // The items go in before the base load, which lays out the rows by the item count and centres
    // each text by its measured width.
    SetUp(c_titleKey, c_nullKey, true, true);
    AddMenuItem(0, c_item50Key);
    AddMenuItem(1, c_item60Key);
    AddMenuItem(2, c_itemTestKey);
    SetMenuItemCount(3);
    SelectMenuItem(0);
    // Render picks an explanation by the selected index, so these must keep the order of the items
    // above, although Select goes by key.
    m_explanations[0] = gmStringTable::Translate(c_50HZInstructKey);
    m_explanations[1] = gmStringTable::Translate(c_60HZInstructKey);
    m_explanations[2] = gmStringTable::Translate(c_60HZTestInstructKey);
  }
  gmScreenMenu::LoadResources();
  if (!named) return;
  m_explanationText->SetFont(m_instructText->GetFont());
  m_explanationStyle->SetColor(c_ColorTitle);
  m_explanationStyle->SetType(kSelectExplanationType);
  m_explanationStyle->SetAlignment(kSelectExplanationAlignment);
  m_explanationStyle->SetHeight(kSelectExplanationLineHeight);
  m_explanationText->SetStyle(*m_explanationStyle);
  // The box is passed as its corner and its extents: 462 - 50 = 412 wide and 512 - 0 = 512 high.
  m_explanationContext->Init(kSelectBoxLeft, kSelectBoxTop, kSelectBoxRight - kSelectBoxLeft, kSelectBoxBottom - kSelectBoxTop);
  m_explanationText->SetContext(*m_explanationContext);
}

void gmScreenFrequencySelect::ExecTransition_Active() {
  m_timeOut = c_timeOut;
  gmScreenMenu::ExecTransition_Active();
}

void gmScreenFrequencySelect::Update(float dt) {
  m_timeOut -= dt;
  gmScreenMenu::Update(dt);
}

const char* gmScreenFrequencySelect::ProcessInput(feInput input, fePlayer) {
  // Any real input, even one that does nothing else here, gives the player the full 30 seconds
  // again.
  if (input != feInput_None) m_timeOut = c_timeOut;
  switch (input) {
    case feInput_Up: {
      const int next = NextAbleMenuItem(feInput_Up);
      if (next >= 0) SelectMenuItem(next);
      gmUIFrontEnd::PlaySound(gmSoundID_UI_Intro_Scroll);
      return nullptr;
    }
    case feInput_Down: {
      const int next = NextAbleMenuItem(feInput_Down);
      // With nothing selectable below, the result is the item count: Down on item 2 of 3 gives 3,
      // which is refused, so the selection does not wrap. The sound plays either way.
      if (next >= 0 && next < GetMenuItemCount()) SelectMenuItem(next);
      gmUIFrontEnd::PlaySound(gmSoundID_UI_Intro_Scroll);
      return nullptr;
    }
    case feInput_Select: {
      if (!isNamed()) return nullptr;
      gmUIFrontEnd::PlaySound(gmSoundID_UI_Intro_Select);
      gmUIFrontEnd::FlushSoundFrame();
      const std::string& key = GetMenuItem(GetSelected()).key;
      if (key == c_item50Key || key == c_item60Key) {
        ApplyDisplayChoice(key == c_item60Key);
        return "%Legal";
      }
      if (key == c_itemTestKey) return "%PAL60HzFreqTest";
      return nullptr;
    }
    case feInput_None:
      // Reaching exactly zero counts as timed out. The choice applied is 50 Hz, whichever item is
      // selected.
      if (m_timeOut <= 0.0f) {
        ApplyDisplayChoice(false);
        return "%Legal";
      }
      return nullptr;
    default:
      return nullptr;
  }
}

void gmScreenFrequencySelect::Render() {
  if (isNamed() && m_explanationText->GetFont() != nullptr) {
    // A selection outside 0 to 2 falls back to the first explanation, which keeps the index within
    // the array.
    const std::string& text = m_explanations[GetSelected() >= 0 && GetSelected() < 3 ? GetSelected() : 0];
    if (!text.empty()) m_explanationText->RenderImmediate(text.c_str(), mlVector2D(c_explanationX, c_explanationY), 0.0f);
  }
  gmScreenMenu::Render();
}
