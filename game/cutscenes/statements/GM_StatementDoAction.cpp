/*
 * Passes updating, resetting, timing and saving on to one wrapped statement, made by
 * StatementFactory from a type number in a record or from a keyword in script source. Each loading
 * path replaces the wrapped statement, hands it the parent script and only then lets it load its
 * own data.
 */
#include "game/cutscenes/statements/GM_StatementDoAction.h"

#include "files/PK_Serialiser.h"
#include "game/cutscenes/GM_CutSceneRoutines.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/cutscenes/GM_CutSceneToken.h"

float gmStatementDoAction::Update(float timeStep) {
  if (m_finished) return timeStep;
  // A ".cst" record of no kind leaves nothing to run.
  if (m_wrapped == nullptr) {
    m_finished = true;
    return timeStep;
  }
  const float left = m_wrapped->Update(timeStep);
  // The finished flag is copied rather than worked out here, so the wrapper ends in the same
  // update as its wrapped statement and hands back that statement's return value.
  m_finished = m_wrapped->IsFinished();
  return left;
}

void gmStatementDoAction::Reset() {
  m_finished = false;
  if (m_wrapped != nullptr) m_wrapped->Reset();
}

float gmStatementDoAction::GetTotalTime() const {
  return m_wrapped != nullptr ? m_wrapped->GetTotalTime() : 0.0f;
}

void gmStatementDoAction::SetTotalTime(float seconds) {
  if (m_wrapped != nullptr) m_wrapped->SetTotalTime(seconds);
}

void gmStatementDoAction::Serialise(pkSerialiser& serialiser) {
  gmCutSceneRoutines::SerialiseCharP(serialiser, m_actionName, "Action name");
  // With no wrapped statement, 0 is written as the type and no further data follows.
  int type = m_wrapped != nullptr ? m_wrapped->GetType() : 0;
  gmCutSceneRoutines::SerialiseInt(serialiser, type, "-------- Statement type");
  if (serialiser.Input()) {
    m_wrapped.reset(StatementFactory(gmCutSceneRoutines::CheckedStatementType(serialiser, type)));
    // The parent script must be set before the wrapped Serialise runs: a keyframe statement, for
    // one, looks up its keyframe through it while reading.
    if (m_wrapped != nullptr) m_wrapped->SetParentScript(m_parentScript);
  }
  if (m_wrapped != nullptr) m_wrapped->Serialise(serialiser);
}

bool gmStatementDoAction::LoadSource(const std::vector<std::string>& words) {
  if (words.size() < 3) return TooFewWords(words);
  m_actionName = words[1];
  m_wrapped.reset(StatementFactory(words[2]));
  if (m_wrapped == nullptr) {
    gmCutSceneSystem::AddMessage("Unknown statement type in doAction \"" + words[2] + "\"");
    gmCutSceneSystem::SetCompileErrorFound();
    return false;
  }
  m_wrapped->SetParentScript(m_parentScript);
  // The wrapped statement gets the words from its own keyword on, so its indices work as on a
  // plain line: "doAction wave playSound Horn 2" passes on "playSound", "Horn", "2".
  return m_wrapped->LoadSource(std::vector<std::string>(words.begin() + 2, words.end()));
}

void gmStatementDoAction::SaveSource(pkSerialiser& serialiser) {
  SaveWord(serialiser, gmCutSceneToken::c_tokenDoAction);
  SaveWord(serialiser, m_actionName);
  if (m_wrapped != nullptr) m_wrapped->SaveSource(serialiser);
}
