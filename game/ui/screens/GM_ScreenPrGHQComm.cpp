/*
 * Stages a spoken message with moving rings and a camera flight, then leaves by itself. The
 * move-in starts the ring motions, the first camera move and two timers; the active transition
 * picks and plays the sting; Update runs the timers. ProcessInput serves as the poll for the end
 * of the sting, and the move-out raises the ring again and records a warp gate.
 */
#include "game/ui/screens/GM_ScreenPrGHQComm.h"

#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeStaticData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/ui/room/GM_UICamera.h"
#include "game/ui/room/GM_UICameraHandler.h"
#include "game/ui/room/GM_UIOptionsScreensEffects.h"
#include "game/ui/room/GM_UIRingEffects.h"
#include "game/ui/framework/FE_System.h"
#include "sound/game/GM_MusicManager.h"
#include "sound/game/GM_SoundList.h"

#include <cstring>

namespace gmScreenPrGHQCommImpl {

constexpr int kHQFerronis = gmMetaGame::c_finalEpisode;
constexpr int kHQFerronisGate = 0;
constexpr int kHQOptionScreensDark = 1;

// Searches the ring effects by name and returns a pointer into their own array, which the caller
// does not own. It is null when the effects do not exist or no name matches, so callers test it.
gmMovingObjectState* HQCommRing(const char* name) {
  gmUIRingEffects* rings = gmUIRingEffects::GetInstance();
  if (rings == nullptr) return nullptr;
  for (int ring = 0; ring < gmUIRingEffects::c_ringCount; ++ring) {
    if (std::strcmp(gmUIRingEffects::GetRingName(ring), name) == 0) return &rings->m_Rings[ring];
  }
  return nullptr;
}

void HQCommCamera(gmUICameraWayPoints wayPoint) {
  gmUICameraHandler* handler = gmUICameraHandler::GetInstance();
  if (handler == nullptr || handler->GetCurrentCamera() == nullptr) return;
  handler->GetCurrentCamera()->SetTargetNode(handler->FindWayPoint(wayPoint));
}

// Counts a camera timer down; once it has run out the camera flies on and the timer is done.
void HQCommCameraTimer(float& timer, float dt, gmUICameraWayPoints next) {
  // A timer counts while above 0, fires between 0 and -5, and is off at -10. From 0.01 a step of
  // 0.03 gives -0.02; the next call moves the camera and sets -10, which fails both tests, so it
  // fires once. A step has to overshoot 0 by less than 5 to land in the firing range.
  if (timer > 0.0f) {
    timer -= dt;
  } else if (timer > gmScreenPrGHQComm::c_timerDone) {
    HQCommCamera(next);
    timer = gmScreenPrGHQComm::c_timerOff;
  }
}

}  // namespace gmScreenPrGHQCommImpl

void gmScreenPrGHQComm::ExecTransition_MoveIn() {
  using namespace gmScreenPrGHQCommImpl;
  if (gmMovingObjectState* ferronis = HQCommRing("A_FRX")) ferronis->SlideRingDown(0.0f);
  if (gmMovingObjectState* devourax = HQCommRing("A_DVX")) devourax->TurnRing(0.125f);
  if (gmUIOptionsScreensEffects* screens = gmUIOptionsScreensEffects::GetInstance()) {
    screens->SetState(kHQOptionScreensDark);
  }
  HQCommCamera(UIHQCommFerronis1);
  // Both timers start together and run in parallel, so the delays of 5 and 10 put the third way
  // point 5 after the second, not 10.
  m_firstCameraTimer = c_firstCameraDelay;
  m_secondCameraTimer = c_secondCameraDelay;
  gmScreen::ExecTransition_MoveIn();
}

void gmScreenPrGHQComm::ExecTransition_Active() {
  using namespace gmScreenPrGHQCommImpl;
  const gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
  const gmMetaGameStaticData* data = gmMetaGame::GetStaticData();
  const gmMetaGameEpisodeStaticData* ferronis = data != nullptr ? data->GetEpisodeStaticData(kHQFerronis) : nullptr;
  // Missing data counts as 0. With 50 needed, 49 found plays the quest sting and 50 the call to
  // Ferronis; with no episode data 0 < 0 is false, which also gives the call.
  const int found = progress != nullptr ? progress->GetTotalNumberOfGizmitesFound() : 0;
  const int needed = ferronis != nullptr ? ferronis->m_gizmiteUnlockCount : 0;
  const gmSoundID sting = found < needed ? gmSoundID_VC_HQ_GizmiteQuest : gmSoundID_VC_HQ_ToFerronis2;
  if (gmMusicManager* music = gmMusicManager::Instance()) music->PlaySting(sting, true);
}

void gmScreenPrGHQComm::ExecTransition_MoveOut() {
  using namespace gmScreenPrGHQCommImpl;
  if (gmMovingObjectState* ferronis = HQCommRing("A_FRX")) ferronis->SlideRingUp(0.0f);
  if (gmMetaGameProgressData* progress = gmMetaGame::GetProgressData()) {
    // The final episode's gate 0 becomes the last one used, which ties in with the level ring
    // opening on Ferronis.
    progress->SetLastWarpGateUsed(kHQFerronis, kHQFerronisGate, false);
  }
}

void gmScreenPrGHQComm::Update(float dt) {
  using namespace gmScreenPrGHQCommImpl;
  HQCommCameraTimer(m_firstCameraTimer, dt, UIHQCommFerronis2);
  HQCommCameraTimer(m_secondCameraTimer, dt, UIHQCommFerronis3);
  // Calls feScreen directly, as ProcessInput does, so an override in gmScreen would not run.
  feScreen::Update(dt);
}

const char* gmScreenPrGHQComm::ProcessInput(feInput input, fePlayer player) {
  const gmMusicManager* music = gmMusicManager::Instance();
  // The input is not consulted. A missing music manager counts as a finished sting, so the screen
  // cannot get stuck without sound.
  if (music == nullptr || !music->IsStingPlaying()) {
    SetTransition(feTransition_MoveOut);
    if (feSystem* system = GetParentSystem()) system->GoToScreen(c_nextScreen, true);
  }
  return feScreen::ProcessInput(input, player);
}

void AddFactoryMethod_gmScreenPrGHQComm(feFactory<feScreen>& factory) {
  factory.Register<gmScreenPrGHQComm>();
}
