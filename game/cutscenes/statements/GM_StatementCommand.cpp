#include "game/cutscenes/statements/GM_StatementCommand.h"

#include "files/PK_Serialiser.h"
#include "game/cutscenes/GM_CutSceneRoutines.h"
#include "game/cutscenes/GM_CutSceneToken.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"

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

bool EpisodeCompleted() {
  if (!gmMetaGame::GetStarted() || gmMetaGame::GetEpisodeData() == nullptr) return false;
  return gmMetaGame::GetEpisodeData()->GetMissionStatus() == 3;
}

}  // namespace gmStatementCommandImpl

using namespace gmStatementCommandImpl;

int gmStatementCommand::StringToEnum(const std::string& word) {
  for (int command = 0; command < Other; ++command) {
    if (word == kCommandWords[command]) return command;
  }
  return Other;
}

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
  if (!(m_elapsed < m_time)) m_finished = true;
  return timeStep;
}

void gmStatementCommand::Reset() {
  m_finished = false;
  m_elapsed = 0.0f;
}

void gmStatementCommand::Serialise(pkSerialiser& serialiser) {
  gmCutSceneRoutines::SerialiseInt(serialiser, m_command, nullptr);
  if (serialiser.Input()) {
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
  SaveWord(serialiser, m_word.empty() ? std::string("Wait") : m_word);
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
