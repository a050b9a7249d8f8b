/*
 * Runs the title screen: a prompt whose colour pulses while the screen waits for a start press or
 * for the idle clock to run out. LoadResources gives the text its font and style,
 * ExecTransition_MoveIn resets the clock, pulse and press latch, and Update then advances them and
 * rewrites the style that Render draws with. Both exits go through the parent system's GoToScreen.
 */
#include "game/ui/screens/GM_ScreenPrGTitle.h"

#include "foundation/maths/ML_Vector2D.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/UT_GameConfig.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/ui/frontend/GM_UIIntroBackdropSystem.h"
#include "game/ui/framework/FE_System.h"
#include "game/ui/system/GM_StringTable.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_Text2D.h"
#include "sound/game/GM_MusicManager.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

const gxColor gmScreenPrGTitle::c_textColour(0.6235f, 0.8314f, 0.9529f, 1.0f);

namespace {

constexpr int kTitleShownLayer = 3;
constexpr int kTitleHiddenLayer = 1;

}  // namespace

// The config index is looked up once here; Update tests it for a negative value before reading the
// setting. The text has no font until LoadResources.
gmScreenPrGTitle::gmScreenPrGTitle() : m_configIndex(utGameConfig::GetIndexForLabel(c_runFMVLabel)) {
  m_text = std::make_unique<gxxText2D>(nullptr);
}

gmScreenPrGTitle::~gmScreenPrGTitle() = default;

void gmScreenPrGTitle::GetVersion(std::string& chain) const {
  gmScreenBG::GetVersion(chain);
  addVersionNumberToString(chain, c_version);
}

// Checks in the reverse of the order GetVersion appends: this class first, then the base, which is
// not asked if the first test fails.
bool gmScreenPrGTitle::serialiseCheck(std::string& chain) const {
  return serialiseCheckTest(chain, c_version) && gmScreenBG::serialiseCheck(chain);
}

void gmScreenPrGTitle::LoadResources() {
  if (gmTextureArchive::GetInstance() == nullptr) {
    qorPlatformOutputDebugString("gmScreenPrGTitle: no texture archive for the title font\n");
    qorFatalErrorMinimal();
  }
  m_font = gxxFontManager::LoadFont(c_fontName);
  m_text->SetFont(m_font);
  m_textStyle.SetColor(c_textColour);
  m_textStyle.SetSizeScale(c_textSize);
  m_textStyle.SetBlendMode(c_textBlendMode);
  m_text->SetStyle(m_textStyle);
  gmScreenBG::LoadResources();
}

void gmScreenPrGTitle::UnloadResources() {
  // The null test pairs each unload with a load, so a repeated call leaves the font manager alone.
  // The text lets go of the font before it is unloaded.
  if (m_font != nullptr) {
    m_font = nullptr;
    m_text->SetFont(nullptr);
    gxxFontManager::UnloadFont(c_fontName);
  }
  gmScreenBG::UnloadResources();
}

void gmScreenPrGTitle::ExecTransition_MoveIn() {
  if (gmUIIntroBackdropSystem* backdrop = gmUIIntroBackdropSystem::GetInstance()) {
    backdrop->SetLayerOn(gmUIIntroBackdropSystem::Backdrop_1, kTitleShownLayer, true);
    backdrop->SetLayerOn(gmUIIntroBackdropSystem::Backdrop_1, kTitleHiddenLayer, false);
  }
  gmScreenBG::ExecTransition_MoveIn();
  m_idleTimer = 0.0f;
  m_pulsePhase = 0.0f;
  m_pulseRising = true;
  // Zero rearms the start press; Update ignores presses while this is non-zero.
  m_startVoice = 0;
  if (gmMusicManager* music = gmMusicManager::Instance()) music->SwitchToTrack(c_musicTrack);
}

void gmScreenPrGTitle::Update(float dt) {
  feScreen::Update(dt);
  float speed = c_pulseSpeed;
  if (GetTransitionMode() == feTransition_Active) {
    const gmInputManager* input = gmInputManager::GetInstance();
    if (input != nullptr && input->WasPressed(-1, c_startCommand) && m_startVoice == 0) {
      gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance();
      for (int i = 0; i < c_startSoundRepeats; ++i) {
        // Without a sound player the press still counts.
        m_startVoice = player != nullptr ? player->PlayVoiceImmediate(static_cast<gmSoundID>(c_startSound), 0.0f, false) : 1u;
      }
      // The voice doubles as the press latch, so a sound that failed to start must still leave it
      // non-zero.
      if (m_startVoice == 0) m_startVoice = 1;
    }
    feSystem* system = GetParentSystem();
    if (m_startVoice != 0) {
      if (system != nullptr) system->GoToScreen(c_startMenu, false);
      speed = c_pressedPulseSpeed;
    }
    m_idleTimer += dt;
    if (m_idleTimer > c_idleSeconds) {
      // Restarts even when movies are off, so the setting is read again only after another full
      // wait.
      m_idleTimer = 0.0f;
      if (m_configIndex >= 0 && utGameConfig::GetBoolean(m_configIndex) && system != nullptr) {
        system->GoToScreen(c_attract, false);
      }
    }
  }
  // At speed 1.5 a rise from 0 to 1 takes about 0.67 seconds and a full pulse about 1.33.
  // Overshoot is clamped, not carried into the next direction.
  m_pulsePhase += m_pulseRising ? dt * speed : -dt * speed;
  if (m_pulsePhase > 1.0f) {
    m_pulsePhase = 1.0f;
    m_pulseRising = false;
  } else if (m_pulsePhase < 0.0f) {
    m_pulsePhase = 0.0f;
    m_pulseRising = true;
  }
  const float k = m_pulsePhase;
  m_textStyle.SetColor(gxColor(c_textColour.r * k, c_textColour.g * k, c_textColour.b * k, c_textColour.a * k));
  m_text->SetStyle(m_textStyle);
}

void gmScreenPrGTitle::Render() {
  gmScreenBG::Render();
  if (m_font == nullptr || gxImmediate::GetDevice() == nullptr) return;
  const std::string text = gmStringTable::Translate(c_pressStartKey);
  mlVector2D size(0.0f, 0.0f);
  m_text->GetLength(text.c_str(), &size);
  gxImmediate::SetCoordinateRange(gxImmediate::Pixels, gxImmediate::Display);
  // Centres by measured width: a text 100 wide starts at 256 - 50 = 206.
  m_text->RenderImmediate(text.c_str(), mlVector2D(c_textCentreX - size.x / 2.0f, c_textY), 0.0f);
}
