/*
 * Runs a countdown from move-in and ends the test on Select, on Cancel or once the count drops
 * below zero. The display mode hangs on the active and inactive transitions, so ProcessInput
 * merely names the next screen and does not switch the picture back itself. The explanation shares
 * its position and the mode switch with the frequency choice screen.
 */
#include "game/ui/screens/GM_ScreenFrequencyTest.h"

#include "game/ui/screens/GM_ScreenFrequencySelect.h"
#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "game/ui/system/GM_StringTable.h"
#include "graphics/device/GX_Text2D.h"
#include "graphics/device/GX_Text2DContext.h"
#include "graphics/device/GX_Text2DStyle.h"

#include <cstdio>

namespace {

constexpr int kTestExplanationType = 1;
constexpr int kTestExplanationAlignment = 3;
constexpr float kTestExplanationLineHeight = 20.0f;
constexpr float kTestBoxLeft = 50.0f;
constexpr float kTestBoxRight = 462.0f;
constexpr float kTestBoxTop = 0.0f;
constexpr float kTestBoxBottom = 512.0f;
constexpr int kTestCountdownBlendMode = 2;

}  // namespace

gmScreenFrequencyTest::gmScreenFrequencyTest()
    : m_explanationText(std::make_unique<gxxText2D>(nullptr)),
      m_explanationStyle(std::make_unique<gxxText2DStyle>()),
      m_explanationContext(std::make_unique<gxxText2DContext>()),
      m_countdownText(std::make_unique<gxxText2D>(nullptr)),
      m_countdownStyle(std::make_unique<gxxText2DStyle>()) {}

gmScreenFrequencyTest::~gmScreenFrequencyTest() = default;

std::string gmScreenFrequencyTest::CountdownText(float seconds) {
  // Without this test a value such as -0.3 would print as "-0". Other values are rounded to the
  // nearest whole number, not cut off: 4.6 shows "5" and 0.4 shows "0".
  if (seconds < 0.0f) return "0";
  char text[32];
  std::snprintf(text, sizeof text, "%0.0f", static_cast<double>(seconds));
  return text;
}

void gmScreenFrequencyTest::LoadResources() {
  SetUp(c_titleKey, gmScreenFrequencySelect::c_nullKey, true, true);
  m_explanation = gmStringTable::Translate(c_60HZTestKey);
  uiScreenMenuBG::LoadResources();
  // The fonts are borrowed from the base screen's instruction and title texts, so this has to
  // follow the base load. Render skips a text whose font is null.
  m_explanationText->SetFont(m_instructText->GetFont());
  m_explanationStyle->SetColor(c_ColorTitle);
  m_explanationStyle->SetType(kTestExplanationType);
  m_explanationStyle->SetAlignment(kTestExplanationAlignment);
  m_explanationStyle->SetHeight(kTestExplanationLineHeight);
  m_explanationText->SetStyle(*m_explanationStyle);
  m_explanationContext->Init(kTestBoxLeft, kTestBoxTop, kTestBoxRight - kTestBoxLeft, kTestBoxBottom - kTestBoxTop);
  m_explanationText->SetContext(*m_explanationContext);
  m_countdownText->SetFont(m_titleText->GetFont());
  m_countdownStyle->SetColor(c_ColorNormal);
  m_countdownStyle->SetSizeScale(c_countdownScale);
  m_countdownStyle->SetBlendMode(kTestCountdownBlendMode);
  m_countdownText->SetStyle(*m_countdownStyle);
}

void gmScreenFrequencyTest::ExecTransition_MoveIn() {
  // The count restarts at move-in, not at activation, so time passed to Update before the screen
  // is active already comes off the five seconds.
  m_countdown = c_countdown;
  uiScreenMenuBG::ExecTransition_MoveIn();
}

void gmScreenFrequencyTest::ExecTransition_Active() {
  gmScreenFrequencySelect::ApplyDisplayChoice(true);
}

void gmScreenFrequencyTest::ExecTransition_Inactive() {
  gmScreenFrequencySelect::ApplyDisplayChoice(false);
}

void gmScreenFrequencyTest::Update(float dt) {
  // Nothing stops the count at zero; it runs on below, which is what ProcessInput waits for and
  // CountdownText hides.
  m_countdown -= dt;
  uiScreenMenuBG::Update(dt);
}

const char* gmScreenFrequencyTest::ProcessInput(feInput input, fePlayer) {
  // Both buttons end the test early and lead to the same screen; they differ only in the sound.
  if (input == feInput_Select || input == feInput_Cancel) {
    gmUIFrontEnd::PlaySound(input == feInput_Select ? gmSoundID_UI_Intro_Select : gmSoundID_UI_Intro_Cancel);
    gmUIFrontEnd::FlushSoundFrame();
    return "%PAL_FrequencySelect";
  }
  // The comparison is strict, so at exactly zero the screen stays and still shows "0".
  return m_countdown < 0.0f ? "%PAL_FrequencySelect" : nullptr;
}

void gmScreenFrequencyTest::Render() {
  if (m_explanationText->GetFont() != nullptr && !m_explanation.empty()) {
    m_explanationText->RenderImmediate(m_explanation.c_str(),
                                       mlVector2D(gmScreenFrequencySelect::c_explanationX,
                                                  gmScreenFrequencySelect::c_explanationY),
                                       0.0f);
  }
  if (m_countdownText->GetFont() != nullptr) {
    const std::string count = CountdownText(m_countdown);
    mlVector2D size(0.0f, 0.0f);
    // The width is measured at each drawing because the digits change. On a display 640 wide, a
    // count 40 wide starts at 320 - 20 = 300.
    const float width = m_countdownText->GetLength(count.c_str(), &size);
    m_countdownText->RenderImmediate(count.c_str(), mlVector2D(GetDisplayWidth() / 2.0f - width / 2.0f, c_countdownY),
                                     0.0f);
  }
  uiScreenMenuBG::Render();
}
