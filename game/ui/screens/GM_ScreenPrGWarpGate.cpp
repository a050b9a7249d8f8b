/*
 * Lists the open gates of the current episode, lets Left and Right step through them and turns the
 * chosen entry into a scrolling name, a progress record and an exit answer. MoveIn fills m_gates,
 * m_count and m_selected, which ProcessInput and the name lookup behind Render then share. Active
 * opens the gate effect and starts the idle loop; MoveOut closes the effect, while Select and
 * Cancel end the loop. MoveIn and Inactive form a pair around the camera speed, one saving it and
 * the other restoring it.
 */
#include "game/ui/screens/GM_ScreenPrGWarpGate.h"

#include "foundation/maths/ML_Vector2D.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameEpisodeStaticData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/ui/room/GM_UICamera.h"
#include "game/ui/room/GM_UICameraHandler.h"
#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "game/ui/frontend/GM_UITempData.h"
#include "game/ui/room/GM_UIWarpGateEffects.h"
#include "game/ui/framework/FE_System.h"
#include "game/ui/system/GM_StringTable.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Text2D.h"
#include "graphics/device/GX_Text2DStyle.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_SoundList.h"

// Indexed by gate number, so the order matters. The header's extern declaration gives this const
// array external linkage and spells out its size, so both must change together.
const char* const theWarpGateKeyName[gmScreenPrGWarpGate::c_gateCount] = {
    "_WARP_START", "_WARP_1", "_WARP_2",  "_WARP_3",  "_WARP_4",  "_WARP_5",  "_WARP_6",  "_WARP_7",
    "_WARP_8",     "_WARP_9", "_WARP_10", "_WARP_11", "_WARP_12", "_WARP_13", "_WARP_14", "_WARP_15"};

namespace gmScreenPrGWarpGateImpl {

constexpr int kWGGateOpen = gmMetaGameProgressData::c_warpGateUnlocked;
constexpr int kWGGateEffectsClosed = 0;
constexpr int kWGGateEffectsOpen = 1;
// A current episode the progress data holds; none (-1) gives no gates.
bool WarpGateEpisodeKnown(int episode) {
  return episode >= 0 && episode < gmMetaGameProgressData::c_episodeCount;
}

int WarpGateCurrentEpisode() {
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  return episode != nullptr ? episode->GetEpisode() : gmMetaGameEpisodeData::c_noEpisode;
}

gmUICamera* WarpGateCamera() {
  gmUICameraHandler* handler = gmUICameraHandler::GetInstance();
  return handler != nullptr ? handler->GetCurrentCamera() : nullptr;
}

void WarpGateCameraTo(gmUICameraWayPoints wayPoint) {
  // A camera can only have come from an existing handler, so the second GetInstance() needs no
  // test.
  if (gmUICamera* camera = WarpGateCamera())
    camera->SetTargetNode(gmUICameraHandler::GetInstance()->FindWayPoint(wayPoint));
}

}  // namespace gmScreenPrGWarpGateImpl

gmScreenPrGWarpGate::gmScreenPrGWarpGate()
    : m_text(std::make_unique<gxxText2D>(nullptr)), m_style(std::make_unique<gxxText2DStyle>()) {
  m_style->SetColor(gxColor(1.0f, 1.0f, 1.0f, 1.0f));
  m_style->SetSizeScale(c_sizeScale);
  m_text->SetStyle(*m_style);
  for (int& gate : m_gates) gate = c_noGate;
}

// Defined here because the header only forward-declares the text and style classes, and unique_ptr
// needs the complete types to delete them.
gmScreenPrGWarpGate::~gmScreenPrGWarpGate() = default;

void gmScreenPrGWarpGate::ExecTransition_MoveIn() {
  using namespace gmScreenPrGWarpGateImpl;
  // Needed on a second visit too: entries past m_count must read c_noGate, since GetSelectedGate
  // and the search below rely on it.
  for (int& gate : m_gates) gate = c_noGate;
  m_count = 0;
  m_selected = 0;
  m_scrollOffset = 0.0f;
  if (gmUICamera* camera = WarpGateCamera()) {
    // Read before it is overwritten. Inactive has to run before the next MoveIn, or c_cameraSpeed
    // itself would be saved as the speed to restore.
    m_savedCameraSpeed = camera->GetSpeed();
    camera->SetSpeed(c_cameraSpeed);
  }
  WarpGateCameraTo(UIWarpGateSelectCam);
  const int episode = WarpGateCurrentEpisode();
  const gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
  if (progress == nullptr || !WarpGateEpisodeKnown(episode)) return;
  for (int gate = 0; gate < c_gateCount; ++gate) {
    // Open gates are packed to the front in ascending order, and the selection follows the newest.
    // With gates 0, 3 and 7 open, m_gates starts 0, 3, 7, m_count is 3 and m_selected ends at 2.
    if (progress->GetWarpGateState(episode, gate) != kWGGateOpen) continue;
    m_gates[m_count] = gate;
    m_selected = m_count;
    ++m_count;
  }
  int lastEpisode = 0;
  int lastGate = 0;
  bool alternative = false;
  progress->GetLastWarpGateUsed(lastEpisode, lastGate, alternative);
  if (lastEpisode != episode || lastGate < 0 || lastGate >= c_gateCount) return;
  if (!progress->IsWarpGateUnlocked(episode, lastGate)) return;
  // Turns the gate number into a list index: with 0, 3, 7 listed, last gate 3 gives m_selected 1.
  // Unused entries hold -1 and cannot match.
  for (int entry = 0; entry < c_gateCount; ++entry) {
    if (m_gates[entry] == lastGate) m_selected = entry;
  }
}

void gmScreenPrGWarpGate::ExecTransition_Active() {
  using namespace gmScreenPrGWarpGateImpl;
  if (gmUIWarpGateEffects* gate = gmUIWarpGateEffects::GetInstance()) gate->SetState(kWGGateEffectsOpen);
  // Zero means no voice is held, so a repeated Active adds no second loop, and one that failed to
  // start is tried again.
  if (m_idleVoice == 0) {
    m_idleVoice = StartLoop(gmSoundID_UI_WarpGate_Idle);
  }
}

void gmScreenPrGWarpGate::ExecTransition_MoveOut() {
  using namespace gmScreenPrGWarpGateImpl;
  if (gmUIWarpGateEffects* gate = gmUIWarpGateEffects::GetInstance()) gate->SetState(kWGGateEffectsClosed);
}

void gmScreenPrGWarpGate::ExecTransition_Inactive() {
  if (gmUICamera* camera = gmScreenPrGWarpGateImpl::WarpGateCamera()) camera->SetSpeed(m_savedCameraSpeed);
}

void gmScreenPrGWarpGate::LoadResources() {
  m_font = gxxFontManager::LoadFont(c_fontName);
  m_text->SetFont(m_font);
  m_style->SetColor(gxColor(1.0f, 1.0f, 1.0f, 1.0f));
  m_style->SetSizeScale(c_sizeScale);
  m_text->SetStyle(*m_style);
  feScreen::LoadResources();
}

void gmScreenPrGWarpGate::UnloadResources() {
  // Ties UnloadFont to a held font, so a second call does not release it again.
  if (m_font != nullptr) {
    gxxFontManager::UnloadFont(c_fontName);
    m_font = nullptr;
    m_text->SetFont(nullptr);
  }
  feScreen::UnloadResources();
}

std::string gmScreenPrGWarpGate::GetGateNameKey() const {
  const int gate = GetSelectedGate();
  const int episode = gmScreenPrGWarpGateImpl::WarpGateCurrentEpisode();
  const gmMetaGameStaticData* data = gmMetaGame::GetStaticData();
  const gmMetaGameEpisodeStaticData* record = data != nullptr ? data->GetEpisodeStaticData(episode) : nullptr;
  // The range test also covers c_noGate and guards the table index. For gate 3 and a name key X
  // the result is KEY_X_WARP_3.
  if (gate < 0 || gate >= c_gateCount || record == nullptr) return "";
  return std::string("KEY_") + record->GetNameKey().c_str() + theWarpGateKeyName[gate];
}

void gmScreenPrGWarpGate::Render() {
  // Scrolling counts calls, not time. The offset falls by 4 down to -1024, and the next step,
  // -1028, resets it to 0. Positions one strip length apart fold onto the same place, so the jump
  // does not show.
  m_scrollOffset -= c_scrollStep;
  if (m_scrollOffset < -c_stripLength) m_scrollOffset = 0.0f;
  const std::string key = GetGateNameKey();
  if (!key.empty()) {
    const std::string name = gmStringTable::Translate(key);
    // Short names repeat every 512 units, which leaves more than 60 between copies; longer ones
    // are set 1024 apart.
    if (MeasureText(name) < c_shortName) {
      for (float x : {512.0f, 1024.0f, 1536.0f}) RenderOnVirtualStrip(name, x + m_scrollOffset);
    } else {
      for (float x : {1024.0f, 2048.0f}) RenderOnVirtualStrip(name, x + m_scrollOffset);
    }
  }
  gmScreen::Render();
}

void gmScreenPrGWarpGate::RenderOnVirtualStrip(const std::string& text, float x) {
  // Each screen width subtracted switches rows, so a name reaching 0 on the lower row is at 512 on
  // the upper one. For x = 700 the copies go to 188 lower, -324 upper and -836 lower; for x = 400
  // to 400 upper, -112 lower and -624 upper.
  if (x <= c_screenWidth) {
    DrawText(text, x, c_upperRow);
    DrawText(text, x - c_screenWidth, c_lowerRow);
    DrawText(text, x - 2.0f * c_screenWidth, c_upperRow);
  } else {
    DrawText(text, x - c_screenWidth, c_lowerRow);
    DrawText(text, x - 2.0f * c_screenWidth, c_upperRow);
    DrawText(text, x - 3.0f * c_screenWidth, c_lowerRow);
  }
}

void gmScreenPrGWarpGate::DrawText(const std::string& text, float x, float y) {
  if (m_font == nullptr) return;
  m_text->RenderImmediate(text.c_str(), mlVector2D(x, y), 0.0f);
}

float gmScreenPrGWarpGate::MeasureText(const std::string& text) {
  if (m_font == nullptr) return 0.0f;
  mlVector2D size(0.0f, 0.0f);
  return m_text->GetLength(text.c_str(), &size);
}

unsigned int gmScreenPrGWarpGate::StartLoop(gmSoundID loop) {
  gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
  return player != nullptr ? player->PlayVoiceImmediate(loop, 0.0f, false) : 0;
}

void gmScreenPrGWarpGate::StopLoop(unsigned int voice) {
  if (gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance()) player->StopVoice(voice, true);
}

void gmScreenPrGWarpGate::stopIdleVoice() {
  if (m_idleVoice == 0) return;
  StopLoop(m_idleVoice);
  m_idleVoice = 0;
}

const char* gmScreenPrGWarpGate::ProcessInput(feInput input, fePlayer player) {
  using namespace gmScreenPrGWarpGateImpl;
  switch (input) {
    case feInput_Left:
    case feInput_Right: {
      const int previous = m_selected;
      if (input == feInput_Left) {
        // Wraps to the last gate, so with three gates Left from 0 gives 2; the inner test keeps an
        // empty list at 0 instead of -1.
        m_selected = m_selected - 1 < 0 ? (m_count - 1 < 0 ? 0 : m_count - 1) : m_selected - 1;
      } else {
        // An empty list stays on its first entry.
        m_selected = m_selected + 1 >= m_count ? 0 : m_selected + 1;
      }
      gmUIFrontEnd::PlaySound(m_selected != previous ? gmSoundID_UI_Scroll : gmSoundID_UI_Dead);
      break;
    }
    case feInput_Select: {
      const int gate = GetSelectedGate();
      const int episode = WarpGateCurrentEpisode();
      gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
      // Without an open gate there is nowhere to go.
      if (gate == c_noGate || progress == nullptr || !WarpGateEpisodeKnown(episode)) {
        gmUIFrontEnd::PlaySound(gmSoundID_UI_Dead);
        break;
      }
      // The gate is recorded before SynchroniseLastSave is called. The episode test above keeps -1
      // from being used as an index into m_LastWarpGate.
      progress->SetLastWarpGateUsed(episode, gate, progress->GetUseAlternativeEpisodeDirectory(episode));
      gmUITempData::m_LastWarpGate[episode] = gate;
      WarpGateCameraTo(UIWarpGateEntryCam);
      gmMetaGame::SynchroniseLastSave();
      stopIdleVoice();
      return "@exit";
    }
    case feInput_Cancel:
      if (feSystem* system = GetParentSystem()) system->GoToScreen(c_backScreen, true);
      gmUIFrontEnd::PlaySound(gmSoundID_UI_Cancel);
      stopIdleVoice();
      break;
    default:
      break;
  }
  return feScreen::ProcessInput(input, player);
}

void AddFactoryMethod_gmScreenPrGWarpGate(feFactory<feScreen>& factory) {
  factory.Register<gmScreenPrGWarpGate>();
}
