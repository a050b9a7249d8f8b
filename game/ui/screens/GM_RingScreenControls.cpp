/*
 * Holds the small state that ring screens carry from frame to frame: a stick latch, an information
 * request and the ID of one looping voice. Everything else is worked out per call from the input
 * manager, the panel's slide state or the screen's items. The loop is started and stopped through
 * StartLoop and StopLoop, which a subclass can replace.
 */
#include "game/ui/screens/GM_RingScreenControls.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/ui/items/GM_ItemExtraInfo.h"
#include "game/ui/items/GM_ItemHelpText.h"
#include "game/ui/room/GM_UICamera.h"
#include "game/ui/room/GM_UICameraHandler.h"
#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "game/ui/room/GM_UIRingEffects.h"
#include "game/ui/framework/FE_Screen.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_SoundList.h"

#include <cstring>

namespace {

constexpr int kRingPlayer = 0;

}  // namespace

bool gmRingScreenControls::ReadButtonsAndStick() {
  const gmInputManager* input = gmInputManager::GetInstance();
  if (input == nullptr) return false;
  const bool button = input->WasPressed(kRingPlayer, c_commandLeft) || input->WasPressed(kRingPlayer, c_commandRight);
  const float x = input->GetAxis(kRingPlayer, c_commandAxisX);
  // Values from -0.5 to 0.5 release the latch: 0.6, 0.7, 0.4, 0.6 click on the first and last
  // only. A swing from 0.6 straight to -0.6 stays latched and makes no sound.
  if (x > c_stickClick || x < -c_stickClick) {
    if (!m_stickLatch) {
      gmUIFrontEnd::PlaySound(gmSoundID_UI_Scroll);
      m_stickLatch = true;
    }
  } else {
    m_stickLatch = false;
  }
  // A deflected stick does not count as a button; callers read it through IsStickLatched.
  return button;
}

unsigned int gmRingScreenControls::StartLoop(gmSoundID loop) {
  gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
  return player != nullptr ? player->PlayVoiceImmediate(loop, 0.0f, false) : 0;
}

void gmRingScreenControls::StopLoop(unsigned int voice) {
  if (gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance()) player->StopVoice(voice, true);
}

// The gap between the two thresholds keeps the loop from flickering: 0.35, 0.25, 0.15 starts the
// voice, keeps it, then stops it, while 0.25 reached from silence starts nothing. If no voice
// could start, the ID stays 0 and the next call above 0.3 tries again.
void gmRingScreenControls::UpdateRotationSound(float rotationToGo, gmSoundID loop) {
  if (rotationToGo > c_rotationStart && m_rotationVoice == 0) {
    m_rotationVoice = StartLoop(loop);
  } else if (rotationToGo < c_rotationStop) {
    StopRotationSound();
  }
}

void gmRingScreenControls::StopRotationSound() {
  if (m_rotationVoice == 0) return;
  StopLoop(m_rotationVoice);
  m_rotationVoice = 0;
}

void gmRingScreenControls::NoteInfoRequest(feTransition screenMode) {
  if (screenMode != feTransition_Active) return;
  const gmInputManager* input = gmInputManager::GetInstance();
  // Overwritten on every active frame, so a request not used before the next one is lost.
  m_infoRequest = input != nullptr && input->WasPressed(kRingPlayer, c_commandInfo);
}

void gmRingScreenControls::TogglePanel(gmItemExtraInfo& panel, gmItemHelpText& help, const std::string& ownFirst,
                                       const std::string& ownSecond) const {
  if (panel.GetSlideState() == gmItemExtraInfo::Slide_Hidden) {
    panel.SetState(true);
    help.FadeToNewHelpText(c_extraInfoHelp, "");
  } else if (panel.GetSlideState() == gmItemExtraInfo::Slide_Shown) {
    panel.SetState(false);
    help.FadeToNewHelpText(ownFirst, ownSecond);
  }
}

bool gmRingScreenControls::PanelHoldsInput(feInput input, gmItemExtraInfo& panel, gmItemHelpText& help,
                                           const std::string& ownFirst, const std::string& ownSecond) const {
  // A panel still sliding is not hidden, so it swallows input as well.
  if (panel.GetSlideState() == gmItemExtraInfo::Slide_Hidden) return false;
  if (input == feInput_Cancel) {
    panel.SetState(false);
    help.FadeToNewHelpText(ownFirst, ownSecond);
    gmUIFrontEnd::PlaySound(gmSoundID_UI_Cancel);
  }
  return true;
}

void gmRingScreenControls::MoveCamera(const char* wayPoint) {
  gmUICameraHandler* handler = gmUICameraHandler::GetInstance();
  if (handler == nullptr) return;
  gmUICamera* camera = handler->GetCurrentCamera();
  // The name must not be null, since a std::string is built from it.
  gmUICameraWayPoint* target = handler->FindWayPoint(std::string(wayPoint));
  if (camera != nullptr && target != nullptr) camera->SetTargetNode(target);
}

gmMovingObjectState* gmRingScreenControls::RingState(const char* ring) {
  gmUIRingEffects* rings = gmUIRingEffects::GetInstance();
  if (rings == nullptr) return nullptr;
  for (int i = 0; i < gmUIRingEffects::c_ringCount; ++i) {
    // The pointer leads into the ring effects' own array and is good only as long as that instance
    // lives.
    if (std::strcmp(gmUIRingEffects::GetRingName(i), ring) == 0) return &rings->m_Rings[i];
  }
  return nullptr;
}

void gmRingScreenControls::MissingItem(const feScreen& screen, const char* item, const char* kind) {
  const std::string* name = screen.GetName();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmRingScreenControls: screen \"%s\" has no %s item \"%s\"\n", name != nullptr ? name->c_str() : "", kind, item));
  qorFatalErrorMinimal();
}

gmItemHelpText& gmRingScreenControls::RequireHelpText(const feScreen& screen) {
  auto* help = dynamic_cast<gmItemHelpText*>(screen.GetItem(c_helpTextItem));
  // An absent item and one of another type both give null here; MissingItem does not return, so
  // the dereference below is reached only with a valid pointer.
  if (help == nullptr) MissingItem(screen, c_helpTextItem, "help text");
  return *help;
}

gmItemExtraInfo& gmRingScreenControls::RequireExtraInfo(const feScreen& screen) {
  auto* panel = dynamic_cast<gmItemExtraInfo*>(screen.GetItem(c_extraInfoItem));
  if (panel == nullptr) MissingItem(screen, c_extraInfoItem, "information panel");
  return *panel;
}
