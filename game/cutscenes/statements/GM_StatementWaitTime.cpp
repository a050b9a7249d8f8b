/*
 * Counts a set time down over successive updates, with a negative remaining time marking a wait
 * that has not begun.
 */
#include "game/cutscenes/statements/GM_StatementWaitTime.h"

#include "files/PK_Serialiser.h"
#include "game/cutscenes/GM_CutSceneRoutines.h"
#include "game/cutscenes/GM_CutSceneToken.h"

#include <string>

float gmStatementWaitTime::Update(float timeStep) {
  if (m_finished) return timeStep;
  // Reset's -1 makes the next Update take the full time again.
  if (m_remaining < 0.0f) m_remaining = m_total;
  m_remaining -= timeStep;
  if (m_remaining <= 0.0f) {
    m_finished = true;
    // The overshoot is handed back: a wait of 1.0 with steps of 0.75 leaves 0.25, then -0.5, and
    // returns 0.5.
    return -m_remaining;
  }
  return timeStep;
}

void gmStatementWaitTime::Reset() {
  m_finished = false;
  m_remaining = -1.0f;
}

void gmStatementWaitTime::Serialise(pkSerialiser& serialiser) {
  gmCutSceneRoutines::SerialiseFloat(serialiser, m_total, nullptr);
}

bool gmStatementWaitTime::LoadSource(const std::vector<std::string>& words) {
  if (words.size() < 2) return TooFewWords(words);
  gmCutSceneRoutines::SetFloat(words[1], m_total);
  return true;
}

void gmStatementWaitTime::SaveSource(pkSerialiser& serialiser) {
  SaveWord(serialiser, gmCutSceneToken::c_tokenWaitTime);
  SaveWord(serialiser, std::to_string(m_total));
  serialiser.TextNewLine();
}
