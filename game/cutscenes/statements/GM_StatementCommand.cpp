/*
 * Carries out the "command" statements of a cutscene script. A word is turned into a number by its
 * place in kCommandWords, and Update switches on that number to act on the player, the creatures,
 * the episode or the script. ConsiderEarlyOut decides whether a parameter follows, and loading,
 * saving and serialising all rely on it to agree on the format. The helpers return null while the
 * player manager or metagame is not started, and the commands then skip that effect.
 * HQRequestConfirmation works together with gmHQCommLink and holds its statement until the player
 * has confirmed.
 */
#include "game/cutscenes/statements/GM_StatementCommand.h"

#include "files/PK_Serialiser.h"
#include "game/cutscenes/GM_CutSceneRoutines.h"
#include "game/cutscenes/GM_CutSceneToken.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/player/sidekick/GM_SidekickActor.h"
#include "game/cutscenes/GM_CutSceneScript.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/cutscenes/GM_HQCommLink.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_Player.h"
#include "game/player/GM_PlayerManager.h"
#include "game/player/GM_WarpgateStartInfo.h"
#include "game/ui/frontend/GM_UIPreGame.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "graphics/scene/GX_SceneNode.h"
#include "sound/game/GM_Event.h"
#include "sound/game/GM_EventSystem.h"

namespace gmStatementCommandImpl {

// The words in command order.
constexpr const char* kCommandWords[gmStatementCommand::Other] = {
    gmCutSceneToken::c_tokenDisableEarlyOut,     gmCutSceneToken::c_tokenConvertFromLocalSpace,
    gmCutSceneToken::c_tokenSetReferencePosition, gmCutSceneToken::c_tokenWalkHeliant,
    gmCutSceneToken::c_tokenWarpInHeliant,       gmCutSceneToken::c_tokenSuspendHeliant,
    gmCutSceneToken::c_tokenSetHeliantState,     gmCutSceneToken::c_tokenHideHeliant,
    gmCutSceneToken::c_tokenShowHeliant,         gmCutSceneToken::c_tokenDisableCreatures,
    gmCutSceneToken::c_tokenEnableCreatures,     gmCutSceneToken::c_tokenIntroduceEpisode,
    gmCutSceneToken::c_tokenEpisodeComplete,     gmCutSceneToken::c_tokenEpisodeFailed,
    gmCutSceneToken::c_tokenResumeGame,          gmCutSceneToken::c_tokenTriggerCleanUp,
    gmCutSceneToken::c_tokenSwitchMidEpisodeTransition, gmCutSceneToken::c_tokenHQRequestConfirmation,
};

// The 3 is the same status that the EpisodeComplete command stores through c_missionComplete.
bool EpisodeCompleted() {
  if (!gmMetaGame::GetStarted() || gmMetaGame::GetEpisodeData() == nullptr) return false;
  return gmMetaGame::GetEpisodeData()->GetMissionStatus() == 3;
}

// The player actor's states a command sets.
constexpr int c_stateIdle = 0;
constexpr int c_stateRagdoll = 10;
constexpr int c_stateWarpIn = 27;
constexpr int c_stateSuspended = 29;
// The display object's shown bits.
constexpr unsigned int c_shownBits = 0x6u;
// What keeps updating in cinema mode: the player, pickups, warp gates and the companion.
constexpr std::uint64_t c_cinemaUpdateMask = 0x42800002ull;
// The first three of these bits and 0x2 make up the mask above: 0x40000000 + 0x2000000 + 0x800000
// + 0x2 = 0x42800002. The bit of c_typeOther is not in it.
constexpr std::uint64_t c_typeSidekick = 0x40000000ull;
constexpr std::uint64_t c_typeWarpGate = 0x2000000ull;
constexpr std::uint64_t c_typePickup = 0x800000ull;
constexpr std::uint64_t c_typeOther = 0x1ull;
constexpr int c_missionComplete = 3;
constexpr int c_missionFailed = 2;
constexpr const char* c_emptyCinema = "CS_Empty";

gmMorphonCreature* PlayerCreature() {
  if (!gmPlayerManager::IsStarted()) return nullptr;
  gmPlayer* player = gmPlayerManager::GetFirstPlayer();
  return player != nullptr ? player->GetCreature() : nullptr;
}

gmMorphonActor* PlayerActor() {
  gmMorphonCreature* creature = PlayerCreature();
  return creature != nullptr ? creature->GetRobot() : nullptr;
}

// The player's state: its actor's when it has one (the creature passes it on).
void SetPlayerState(int state) {
  if (gmMorphonCreature* creature = PlayerCreature()) creature->SetState(state);
}

void SetShown(gxSceneNode* node, bool shown) {
  if (node == nullptr) return;
  // Both shown bits change together and the other flags are kept: flags 0xF become 0x9 when hidden
  // and 0xF again when shown.
  node->SetFlags(shown ? (node->GetFlags() | c_shownBits) : (node->GetFlags() & ~c_shownBits));
}

// The active creature of the type nearest the player creature; `current` when none qualifies.
gmPositionable* NearestOfType(std::uint64_t type, gmPositionable* current) {
  gmMorphonCreature* player = PlayerCreature();
  if (player == nullptr) return current;
  const mlVector3D from = player->GetPosition();
  float best = 3.4028234e37f;
  gmPositionable* nearest = nullptr;
  for (gmCreatureBase* creature = gmCreatureSystem::GetFirstActiveCreature(); creature != nullptr;
       creature = creature->GetNextActive()) {
    if (!creature->IsOfCreatureType(type)) continue;
    // Squared distances are enough for a comparison: creatures 3 and 5 units away compare as 9 and
    // 25. On a tie the one earlier in the active list stays.
    const float distance = (creature->GetPosition() - from).MagnitudeSquared();
    if (distance < best) {
      best = distance;
      nearest = creature;
    }
  }
  return nearest != nullptr ? nearest : current;
}

// Without a player creature "Heliant" gives null, while the searched types keep the current
// reference. A name not listed here is not refused but searches for the nearest creature of
// c_typeOther.
gmPositionable* ReferenceFor(const std::string& name) {
  if (name == "Heliant") return PlayerCreature();
  // The level's pickups are no objects of their own yet: the player stands in for the nearest one.
  if (name == "Vitrion") return PlayerCreature();
  if (name == "Sidekick") return NearestOfType(c_typeSidekick, g_cutsceneReferencePos);
  if (name == "WarpGate") return NearestOfType(c_typeWarpGate, g_cutsceneReferencePos);
  if (name == "Pickup") return NearestOfType(c_typePickup, g_cutsceneReferencePos);
  return NearestOfType(c_typeOther, g_cutsceneReferencePos);
}

gmMetaGameEpisodeData* Episode() {
  return gmMetaGame::GetStarted() ? gmMetaGame::GetEpisodeData() : nullptr;
}

gmMetaGameProgressData* Progress() {
  return gmMetaGame::GetStarted() ? gmMetaGame::GetProgressData() : nullptr;
}

}  // namespace gmStatementCommandImpl

using namespace gmStatementCommandImpl;

// The place in kCommandWords is the command's number, so the table and the enum must keep the same
// order. The comparison is exact, including upper and lower case.
int gmStatementCommand::StringToEnum(const std::string& word) {
  for (int command = 0; command < Other; ++command) {
    if (word == kCommandWords[command]) return command;
  }
  return Other;
}

// Despite its name this has no part in skipping a script. A command listed here has no parameter
// in the source line or in the serialised record, so moving one in or out changes both formats.
bool gmStatementCommand::ConsiderEarlyOut(int command) {
  switch (command) {
    case DisableEarlyOut:
    case ConvertFromLocalSpace:
    case WarpInHeliant:
    case SuspendHeliant:
    case HideHeliant:
    case ShowHeliant:
    case DisableCreatures:
    case EnableCreatures:
    case EpisodeComplete:
    case EpisodeFailed:
    case ResumeGame:
    case TriggerCleanUp:
    case SwitchMidEpisodeTransition:
    case HQRequestConfirmation:
      return true;
    default:
      return false;
  }
}

float gmStatementCommand::Update(float timeStep) {
  if (m_finished) return timeStep;
  m_elapsed += timeStep;
  // Decided before the switch, so the last update still has its effect and HQRequestConfirmation
  // can overrule the result. A time of 0 finishes in the first update; a time of 1.0 with steps of
  // 0.4 applies the command three times, at 0.4, 0.8 and 1.2.
  if (!(m_elapsed < m_time)) m_finished = true;
  gmCutSceneScript* script = GetParentScript();
  switch (m_command) {
    case DisableEarlyOut:
      if (script != nullptr) script->AllowScriptToEarlyOut(false);
      break;
    case ConvertFromLocalSpace:
      if (script != nullptr) script->SetDataCoordinateSpace(false);
      break;
    case SetReferencePosition:
      g_cutsceneReferencePos = ReferenceFor(m_name);
      break;
    case WalkHeliant:
      // Set again in every update until the time is over, which is how the walk lasts as long as
      // its parameter says.
      if (gmMorphonCreature* creature = PlayerCreature()) creature->GetMorphonData().SetLocalWalkVelocityForward();
      break;
    case WarpInHeliant:
      SetPlayerState(c_stateWarpIn);
      break;
    case SuspendHeliant:
      SetPlayerState(c_stateSuspended);
      break;
    case SetHeliantState:
      SetPlayerState(m_state);
      break;
    case HideHeliant:
      // The player is suspended as well as hidden; ShowHeliant undoes both by returning the state
      // to idle and setting the node's bits, and also shows the sidekick's node if there is one.
      SetPlayerState(c_stateSuspended);
      if (gmMorphonActor* actor = PlayerActor()) SetShown(actor->GetNode(), false);
      break;
    case ShowHeliant:
      SetPlayerState(c_stateIdle);
      if (gmMorphonActor* actor = PlayerActor()) {
        SetShown(actor->GetNode(), true);
        if (actor->GetSidekick() != nullptr) SetShown(actor->GetSidekick()->GetNode(), true);
      }
      break;
    case DisableCreatures:
      if (gmWeaponSystem2::s_instance != nullptr) gmWeaponSystem2::s_instance->Reset();
      gmCreatureSystem::SetCinemaMode(true);
      // The mask is set on each use, so EnableCreatures only has to turn the mode off.
      gmCreatureSystem::SetCinemaModeUpdateMask(c_cinemaUpdateMask);
      break;
    case EnableCreatures:
      gmCreatureSystem::SetCinemaMode(false);
      break;
    case IntroduceEpisode:
      // This name stands for having no intro: the threads are closed, no event is triggered and
      // the returned-to episode is not recorded.
      if (m_name == c_emptyCinema) {
        if (script != nullptr) script->CloseThreads(false);
        break;
      }
      if (gmEventSystem::IsStarted()) {
        // The cinema is started indirectly, by triggering the event that bears its name.
        if (gmEvent* event = gmEventSystem::RegisterEvent(qorString(m_name.c_str()))) event->Trigger();
      }
      // Searching backwards from position 0 can only match at the start, so this tests for the
      // movie prefix.
      if (m_name.rfind(gmCutSceneSystem::c_moviePrefix, 0) == 0 && script != nullptr) script->CloseThreads(false);
      if (gmMetaGameProgressData* progress = Progress(); progress != nullptr && Episode() != nullptr)
        progress->SetEpisodeReturnedTo(Episode()->GetEpisode());
      break;
    case EpisodeComplete:
      if (gmMetaGameEpisodeData* episode = Episode()) episode->SetMissionStatus(c_missionComplete);
      break;
    case EpisodeFailed:
      if (gmMetaGameEpisodeData* episode = Episode()) episode->SetMissionStatus(c_missionFailed);
      break;
    case ResumeGame:
      // Only ends the cutscene flag; creatures stopped by DisableCreatures stay in cinema mode
      // until EnableCreatures.
      gmCutSceneSystem::SetCutSceneActive(false);
      break;
    case TriggerCleanUp:
      if (script != nullptr) script->CleanUp();
      break;
    case SwitchMidEpisodeTransition:
      SwitchToSecondHalf();
      break;
    case HQRequestConfirmation: {
      gmHQCommLink* link = script != nullptr ? script->GetCommLink() : nullptr;
      // Without a link the timed rule above stands, so with the default time of 0 the statement
      // ends at once instead of waiting for an answer that cannot come.
      if (link == nullptr) break;
      // The request is passed on once, since it takes the link out of State_Playing. If the player
      // asks to hear the message again, the link returns to playing and the rewound statement can
      // ask anew.
      if (link->GetState() == gmHQCommLink::State_Playing) link->PromptPlayerWithConfirmation();
      // Replaces the timed result: the statement stays unfinished through the sting and the reply,
      // however long they take.
      m_finished = link->GetState() == gmHQCommLink::State_Confirmed;
      break;
    }
    default:
      break;
  }
  return timeStep;
}

// Only episodes 5 and 3 have a switch; without an episode the number is -1 and matches neither.
// Episode 5 goes on in the running level with the player set to the ragdoll state, while episode 3
// asks for a level reload and leaves the episode.
void gmStatementCommand::SwitchToSecondHalf() {
  gmMetaGameEpisodeData* episode = Episode();
  gmMetaGameProgressData* progress = Progress();
  const int number = episode != nullptr ? episode->GetEpisode() : -1;
  if (progress != nullptr && number == 5) {
    progress->SetUseAlternativeEpisodeDirectory(5, true);
    progress->SetWarpGateState(5, 1, 3);
    SetPlayerState(c_stateRagdoll);
  } else if (progress != nullptr && number == 3) {
    progress->SetUseAlternativeEpisodeDirectory(3, true);
    progress->SetWarpGateState(3, 2, 3);
    progress->SetWarpGateState(3, 1, 3);
    progress->SetLastWarpGateUsed(3, 0, true);
    progress->ClearHQCommPlaybackID();
    gmUIPreGame::s_ReloadLevel = true;
    // Comes last, after the progress and the reload flag are written, so that what follows the
    // exit finds them set.
    gmMetaGame::ExitEpisode();
  }
  // Cleared for any episode number, so a later statement needs a new SetReferencePosition before
  // it has a target.
  g_cutsceneReferencePos = nullptr;
}

void gmStatementCommand::Reset() {
  m_finished = false;
  // The elapsed time must go back too: a 3 second command that has run once would otherwise finish
  // in the first update of a replay.
  m_elapsed = 0.0f;
}

void gmStatementCommand::Serialise(pkSerialiser& serialiser) {
  // The record holds the number and not the word, so renumbering the commands would change the
  // meaning of files already written.
  gmCutSceneRoutines::SerialiseInt(serialiser, m_command, nullptr);
  if (serialiser.Input()) {
    // A number outside the enum becomes Other, which also keeps the table lookup below within its
    // 18 entries. The word is rebuilt from the table; for Other it is lost and left empty.
    if (m_command < 0 || m_command > Other) m_command = Other;
    m_word = m_command < Other ? kCommandWords[m_command] : "";
  }
  if (ConsiderEarlyOut(m_command)) return;
  switch (m_command) {
    case SetHeliantState:
      gmCutSceneRoutines::SerialiseInt(serialiser, m_state, nullptr);
      break;
    case IntroduceEpisode:
      gmCutSceneRoutines::SerialiseCharP(serialiser, m_name,
                                         EpisodeCompleted() ? "alternate intro cinema name" : "intro cinema name");
      break;
    case SetReferencePosition:
      gmCutSceneRoutines::SerialiseCharP(serialiser, m_name, "reference actor");
      break;
    default:
      gmCutSceneRoutines::SerialiseFloat(serialiser, m_time, nullptr);
      break;
  }
}

// Needs two words for a command without a parameter and three for the rest. Word 2 is read as a
// state number, a name or, for WalkHeliant and unknown words, a time in seconds, so an unknown
// word acts as a plain pause. Further words are ignored.
bool gmStatementCommand::LoadSource(const std::vector<std::string>& words) {
  if (words.size() < 2) return TooFewWords(words);
  m_word = words[1];
  m_command = StringToEnum(words[1]);
  if (ConsiderEarlyOut(m_command)) return true;
  if (words.size() < 3) return TooFewWords(words);
  switch (m_command) {
    case SetHeliantState:
      gmCutSceneRoutines::SetInt(words[2], m_state);
      break;
    case IntroduceEpisode:
    case SetReferencePosition:
      m_name = words[2];
      break;
    default:
      gmCutSceneRoutines::SetFloat(words[2], m_time);
      break;
  }
  return true;
}

void gmStatementCommand::SaveSource(pkSerialiser& serialiser) {
  SaveWord(serialiser, gmCutSceneToken::c_tokenCommand);
  // The word is empty when an Other command came from a serialised record. "Wait" takes its place,
  // so the line still has a word before its time and loads as a pause again.
  SaveWord(serialiser, m_word.empty() ? std::string("Wait") : m_word);
  // Mirrors the choice in LoadSource, so each command writes back just the parameter that it
  // reads.
  if (!ConsiderEarlyOut(m_command)) {
    switch (m_command) {
      case SetHeliantState:
        SaveWord(serialiser, std::to_string(m_state));
        break;
      case IntroduceEpisode:
      case SetReferencePosition:
        SaveWord(serialiser, m_name);
        break;
      default:
        SaveWord(serialiser, std::to_string(m_time));
        break;
    }
  }
  serialiser.TextNewLine();
}
