/*
 * Drives one HQ message from ringing to confirmation as a state machine that UpdateCommLink
 * advances. A call starts by ringing, by a direct start or by a replay; Start then activates the
 * script and runs its threads. During playback a script statement calls
 * PromptPlayerWithConfirmation, and from there the link plays the request sting and offers the
 * reply, whose callback either plays the message again or confirms it. The states share one timer,
 * which is the ringing time, the delay before playback and the sting's hearing time in turn. The
 * static flag m_hqCommEarlyOut carries a skip over to the reply stage.
 */
#include "game/cutscenes/GM_HQCommLink.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/util/UT_Localisation.h"
#include "game/flow/executor/GM_Game.h"
#include "game/cutscenes/GM_CutSceneRoutines.h"
#include "game/cutscenes/GM_CutSceneScript.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/cutscenes/GM_CutSceneThread.h"
#include "game/cutscenes/GM_CutSceneToken.h"
#include "game/effects/GM_ScreenFader.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/level/GM_CreatureTrigger.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_Player.h"
#include "game/player/GM_PlayerManager.h"
#include "game/render/cameras/GM_View.h"
#include "game/ui/ingame/GM_HQMessageBrief.h"
#include "game/ui/system/GM_StringTable.h"
#include "sound/game/GM_MusicManager.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundID.h"

namespace gmHQCommLinkImpl {

// The stings by the playable character (0, 1, 2): the request for confirmation and the hero's confirmation,
// for other scripts and for the climb-out script.
constexpr gmSoundID c_requestSting[3] = {gmSoundID_MX_HQ_RequestConfirmation, gmSoundID_VC_HQ_RequestConfirmation,
                                         gmSoundID_VC_HQ_RequestConfirmation};
// Each request table is indexed like its confirm table, so a row gives both sides of one exchange:
// character 0 hears an MX request and answers with a VC sound, character 1 hears VC and answers
// with BK.
constexpr gmSoundID c_requestClimbOutSting[3] = {gmSoundID_MX_HQ_Spaceship_ClimbOut_1,
                                                 gmSoundID_VC_HQ_Spaceship_ClimbOut_1,
                                                 gmSoundID_VC_HQ_Spaceship_ClimbOut_1};
constexpr gmSoundID c_confirmSting[3] = {gmSoundID_VC_HQ_Confirm, gmSoundID_BK_HQ_Confirm, gmSoundID_MX_HQ_Confirm};
constexpr gmSoundID c_confirmClimbOutSting[3] = {gmSoundID_VC_HQ_Spaceship_ClimbOut_OK,
                                                 gmSoundID_BK_HQ_Spaceship_ClimbOut_OK,
                                                 gmSoundID_MX_HQ_Spaceship_ClimbOut_OK};
// The climb-out script's sting plays this long before the reply is offered.
constexpr float c_climbOutStingTime = 2.0f;
constexpr float c_skipFadeTime = 0.5f;
constexpr float c_vibrateStrength = 0.075f;
constexpr float c_vibrateDuration = 0.3f;

gmMorphonCreature* FirstPlayerCreature() {
  if (!gmPlayerManager::IsStarted()) return nullptr;
  gmPlayer* player = gmPlayerManager::GetFirstPlayer();
  return player != nullptr ? player->GetCreature() : nullptr;
}

// The playable character of the current episode; -1 without one.
int Heliant() {
  if (!gmMetaGame::GetStarted() || gmMetaGame::GetEpisodeData() == nullptr) return -1;
  return gmMetaGame::GetEpisodeData()->GetHeliantData()->GetHeliant();
}

// Plays nothing without a music manager or when Heliant gives -1 or a number above 2. A caller
// that depends on the sting has to ask StingPlaying afterwards, as the climb-out branch of
// UpdateCommLink does.
void PlaySting(const gmSoundID (&table)[3]) {
  const int heliant = Heliant();
  gmMusicManager* music = gmMusicManager::Instance();
  if (music != nullptr && heliant >= 0 && heliant < 3) music->PlaySting(table[heliant], true);
}

bool StingPlaying() {
  const gmMusicManager* music = gmMusicManager::Instance();
  return music != nullptr && music->IsStingPlaying();
}

void StopSting() {
  if (gmMusicManager* music = gmMusicManager::Instance()) music->StopSting(false);
}

bool SkipPressed() {
  const gmInputManager* input = gmInputManager::GetInstance();
  return input != nullptr && (input->WasPressed(-1, gmHQCommLink::c_commandSkip1) ||
                              input->WasPressed(-1, gmHQCommLink::c_commandSkip2));
}

// The screen black at once.
void Blackout() {
  if (gmScreenFader* fader = gmScreenFader::GetInstance()) {
    // Only red, green and blue are forced to black; the fader's present alpha is carried over.
    fader->m_colour = gxColor(0.0f, 0.0f, 0.0f, fader->m_colour.a);
    fader->SetFadeTarget(1.0f, 0.0f);
  }
}

// One debug line of the call's course, with the game frame.
void Say(const gmCutSceneScript* script, const char* what) {
  const gmGame* game = gmGame::GetInstance();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmHQCommLink: \"%s\" %s at game frame %d\n", script != nullptr ? script->GetName().c_str() : "",
      what, game != nullptr ? game->GetSimulationFrameCounter() : -1));
}

// Start and Skip both leave the clean-up thread out, as it belongs to the end of the message;
// ReplytoHQCallback calls the script's CleanUp once the player confirms.
bool IsCleanUp(const gmCutSceneThread& thread) {
  return thread.GetName() == gmCutSceneToken::c_tokenCleanUp;
}

}  // namespace gmHQCommLinkImpl

using namespace gmHQCommLinkImpl;

// Both prompts keep a pointer to this link for their callbacks, so it must stay at its address
// until Uninitialise. The climb-out reply is a fixed text instead of a translated key, and has -1
// where the other scripts offer c_commandAgain, so that message cannot be asked for again.
gmHQCommLink::gmHQCommLink(gmCutSceneScript* script) : m_script(script) {
  m_acceptMessage.Initialise(this, &gmHQCommLink::AcceptHQCommCallback, gmStringTable::Translate(c_acceptKey),
                             c_commandAccept, -1);
  m_acceptMessage.SetMessagePriority(0);
  if (IsClimbOut())
    m_replyMessage.Initialise(this, &gmHQCommLink::ReplytoHQCallback, c_climbOutReply, c_commandConfirm, -1);
  else
    m_replyMessage.Initialise(this, &gmHQCommLink::ReplytoHQCallback, gmStringTable::Translate(c_replyKey),
                              c_commandConfirm, c_commandAgain);
  // The script's general skip does not apply to HQ messages: playback has its own.
  if (m_script != nullptr) m_script->AllowScriptToEarlyOut(false);
}

gmHQCommLink::~gmHQCommLink() {
  Uninitialise();
}

void gmHQCommLink::Uninitialise() {
  // A prompt still offered to the player this frame must not call back into a deleted link.
  if (gmMorphonCreature* creature = FirstPlayerCreature()) {
    for (int slot = 0; slot < gmMorphonCreature::c_contextSlots; ++slot) {
      const gmMorphonContextMessageBase* message = creature->GetContextMessage(slot);
      // Matched by address, so a prompt that belongs to another owner does not lead to a clear.
      if (message == &m_acceptMessage || message == &m_replyMessage) creature->ClearContextMessage();
    }
  }
  m_acceptMessage.Uninitialise();
  m_replyMessage.Uninitialise();
}

bool gmHQCommLink::IsClimbOut() const {
  return m_script != nullptr && m_script->GetName().find(c_climbOutScript) != std::string::npos;
}

// Needed before a link rings again: a missed or started call leaves the timer at 0, and
// State_Prompting with a timer of 0 counts as missed on its first update.
void gmHQCommLink::Reset() {
  m_timer = c_promptTime;
  m_alertTimer = 0.0f;
  m_state = State_Idle;
}

void gmHQCommLink::Playback() {
  m_state = State_AboutToPlay;
  // One time step of delay: with dt equal to it, the first update only counts down and the second
  // calls Start, so the black screen is up before the threads run.
  m_timer = utLocalisation::GetTimeStep();
  Blackout();
}

void gmHQCommLink::PromptPlayerWithConfirmation() {
  m_state = State_Confirming;
}

void gmHQCommLink::RunThreadsButCleanUp() {
  if (m_script == nullptr) return;
  for (int i = 0; i < m_script->GetNumThreads(); ++i) {
    gmCutSceneThread* thread = m_script->GetThread(i);
    if (IsCleanUp(*thread)) continue;
    thread->SetDormant(false);
    thread->Run(true);
  }
}

// Common to the first playback and the replays. The link is set to playing before the threads run,
// because a confirmation request is accepted in State_Playing alone. With clearEarlyOut false, the
// skip flag is left as it was.
void gmHQCommLink::Start(bool clearEarlyOut) {
  Say(m_script, "plays");
  if (m_script != nullptr) m_script->Activate(true);
  gmCutSceneSystem::SetCutSceneActive(true);
  m_state = State_Playing;
  if (g_currentTriggerCreatureHack != nullptr) {
    // The pointer is cleared along with the kill, so the same trigger is not killed again by the
    // next message.
    g_currentTriggerCreatureHack->KillTrigger();
    g_currentTriggerCreatureHack = nullptr;
  }
  RunThreadsButCleanUp();
  m_timer = 0.0f;
  m_alertTimer = 0.0f;
  gmHQMessageBrief::ShowTransmissionVideo(true);
  if (clearEarlyOut) gmCutSceneScript::m_hqCommEarlyOut = false;
}

void gmHQCommLink::AcceptHQCommCallback(gmMorphonCreature*) {
  Start(true);
}

// Changes no state itself. The link is still playing while the threads are run forward, which lets
// a confirmation request among their statements move it on to State_Confirming.
void gmHQCommLink::Skip() {
  Say(m_script, "is skipped");
  gmCutSceneScript::m_hqCommEarlyOut = true;
  if (m_script != nullptr) {
    for (int i = 0; i < m_script->GetNumThreads(); ++i) {
      gmCutSceneThread* thread = m_script->GetThread(i);
      // The thread's whole length is passed as a single step, so its statements are still updated
      // rather than dropped.
      if (!IsCleanUp(*thread)) thread->Update(thread->CalculateTotalTime());
    }
  }
  if (gmScreenFader* fader = gmScreenFader::GetInstance()) {
    // The level goes to full first, so the picture returns from a covered screen over half a
    // second instead of jumping.
    fader->SetFadeLevel(1.0f);
    fader->SetFadeTarget(0.0f, c_skipFadeTime);
  }
  if (gmView* view = gmCutSceneRoutines::ViewZero()) view->DisableViewController(gmCutSceneRoutines::c_cutSceneSlot);
  // State_Confirming waits while a sting plays, so one left over from the skipped part would delay
  // the request.
  StopSting();
}

void gmHQCommLink::UpdateCommLink(float dt) {
  if (m_state == State_Idle || m_state == State_Confirmed) return;
  gmMorphonCreature* creature = FirstPlayerCreature();
  // Nothing advances while the glide value is above 0.25, timers included: a ringing call does not
  // run out during a glide, and a skip is not noticed.
  if (creature != nullptr && creature->GetMorphonData().glideDeploy > c_glideHold) return;

  switch (m_state) {
    case State_Direct:
      Start(true);
      return;
    case State_Prompting:
      // Checked before the ring, so a call that has run out makes no last sound. Another cutscene
      // becoming active also counts as missing the call. The threads are rewound and the link is
      // handed over for the pause menu's replay.
      if (m_timer <= 0.0f || gmCutSceneSystem::IsCutSceneActive()) {
        m_timer = 0.0f;
        m_alertTimer = 0.0f;
        m_state = State_Idle;
        if (m_script != nullptr) {
          for (int i = 0; i < m_script->GetNumThreads(); ++i) m_script->GetThread(i)->Reset();
        }
        Say(m_script, "is missed");
        gmCutSceneSystem::SetActiveHQComm(this);
        return;
      }
      if (creature != nullptr) creature->SetContextMessage(&m_acceptMessage);
      // The alert timer starts at 0, so the first update rings. With steps of 0.5 seconds the call
      // rings in updates 1, 7 and 13, and update 19 finds the 9 seconds used up.
      if (m_alertTimer <= 0.0f) {
        Say(m_script, "rings");
        if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance())
          player->PlayVoiceImmediate(gmSoundID_HUD_HQCalling, 0.0f, false);
        if (gmInputManager* input = gmInputManager::GetInstance()) input->Vibrate(-1, c_vibrateStrength, c_vibrateDuration);
        m_alertTimer = c_alertInterval;
      }
      m_timer -= dt;
      m_alertTimer -= dt;
      return;
    case State_AboutToPlay:
      if (m_timer <= 0.0f)
        Start(false);
      else
        m_timer -= dt;
      return;
    case State_Playing:
      if (SkipPressed()) Skip();
      return;
    case State_Confirming: {
      const bool climbOut = IsClimbOut();
      // Other scripts wait here until the running sting ends. The climb-out script instead counts
      // its timer down while the sting plays and offers the reply over it.
      if (StingPlaying()) {
        if (!climbOut) return;
        m_timer -= dt;
        if (m_timer <= 0.0f) {
          m_state = State_AwaitingReply;
          Say(m_script, "awaits the reply");
        }
        return;
      }
      m_state = State_AwaitingReply;
      // The state is set to awaiting before the sting, and the climb-out branch below takes it
      // back if a sting really plays.
      PlaySting(climbOut ? c_requestClimbOutSting : c_requestSting);
      // The climb-out sting is heard for its first seconds before the reply; without one (no character to
      // speak it) the reply comes at once, where asking again would play it every frame for ever.
      if (climbOut && StingPlaying()) {
        m_state = State_Confirming;
        m_timer = c_climbOutStingTime;
        return;
      }
      if (!climbOut) gmHQMessageBrief::ShowTransmissionVideo(false);
      Say(m_script, "awaits the reply");
      break;
    }
    case State_AwaitingReply:
      break;
    default:
      break;
  }
  if (m_state != State_AwaitingReply) return;
  // After a skip, the first update that reaches this point only uses up the flag, and the reply is
  // offered from the next one.
  if (gmCutSceneScript::m_hqCommEarlyOut) {
    gmCutSceneScript::m_hqCommEarlyOut = false;
    return;
  }
  // Set again in each update while the reply is awaited, so the prompt lasts until a callback
  // changes the state.
  if (creature != nullptr) creature->SetContextMessage(&m_replyMessage);
}

void gmHQCommLink::ReplytoHQCallback(gmMorphonCreature* creature) {
  // Stays -1 when there is no creature, which matches neither command, so the link goes on
  // waiting.
  int command = -1;
  if (creature != nullptr) creature->GetContextButtonPressed(command);
  if (command == c_commandAgain) {
    Say(m_script, "plays again");
    if (m_script != nullptr) {
      // All threads are rewound, the clean-up thread included, before the others run again; Start
      // then runs them once more after the one-step delay.
      for (int i = 0; i < m_script->GetNumThreads(); ++i) m_script->GetThread(i)->Reset();
    }
    RunThreadsButCleanUp();
    if (m_script != nullptr) m_script->MarkMessageBriefDone();
    m_state = State_AboutToPlay;
    m_timer = utLocalisation::GetTimeStep();
    Blackout();
  } else if (command == c_commandConfirm) {
    Say(m_script, "is confirmed");
    // The request sting may still be playing when the player answers, so it is stopped before the
    // confirmation is played.
    StopSting();
    PlaySting(IsClimbOut() ? c_confirmClimbOutSting : c_confirmSting);
    if (m_script != nullptr) m_script->CleanUp();
    // State_Confirmed is what the waiting HQRequestConfirmation statement looks for to finish.
    // UpdateCommLink does nothing in this state, so the link rests until it is reset or replayed.
    m_state = State_Confirmed;
    gmCutSceneSystem::SetActiveHQComm(this);
    if (IsClimbOut()) gmCutSceneSystem::TriggerCinema(c_climbOutPartTwo, gmCutSceneSystem::Type_Event, 0.0f);
  }
}
