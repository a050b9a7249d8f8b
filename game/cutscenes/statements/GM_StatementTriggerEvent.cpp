/*
 * Triggers a named game event on the first Update and reports itself blocked until that is done
 * and no movie is waiting to play. The event name and an optional parameter can be loaded from
 * script source or a record, and are written back the same way.
 */
#include "game/cutscenes/statements/GM_StatementTriggerEvent.h"

#include "files/PK_Serialiser.h"
#include "game/cutscenes/GM_CutSceneRoutines.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/cutscenes/GM_CutSceneToken.h"
#include "sound/game/GM_Event.h"
#include "sound/game/GM_EventSystem.h"

namespace gmStatementTriggerEventImpl {
constexpr const char* c_noParameter = "NULL";
}  // namespace gmStatementTriggerEventImpl

using namespace gmStatementTriggerEventImpl;

float gmStatementTriggerEvent::Update(float timeStep) {
  if (m_finished) return timeStep;
  // Finished before the event runs its callbacks: a thread the event starts (this statement's own, on its
  // own event) updates it again from inside the trigger, and must find it done rather than trigger again.
  m_finished = true;
  // Without a running event system the event is skipped, but the statement is already finished, so
  // the script does not hang on it.
  if (gmEventSystem::IsStarted()) {
    if (gmEvent* event = gmEventSystem::RegisterEvent(qorString(m_eventName.c_str()))) event->Trigger();
  }
  return timeStep;
}

bool gmStatementTriggerEvent::IsBlocked() const {
  // A pending movie blocks even after the event has been triggered, so being finished is not
  // enough to let the thread go on.
  return gmCutSceneSystem::IsFMVPlaybackPending() || !m_finished;
}

void gmStatementTriggerEvent::Serialise(pkSerialiser& serialiser) {
  gmCutSceneRoutines::SerialiseCharP(serialiser, m_eventName, nullptr);
  std::string text = m_parameter != nullptr ? m_parameter->GetAsOutputString() : c_noParameter;
  gmCutSceneRoutines::SerialiseCharP(serialiser, text, nullptr);
  if (serialiser.Input()) {
    // "NULL" is what writing stores for a missing parameter, so reading it, or an empty text,
    // gives no parameter again.
    if (text == c_noParameter || text.empty())
      m_parameter.reset();
    else
      m_parameter = std::make_unique<gmCutSceneParameter>(text);
  }
}

bool gmStatementTriggerEvent::LoadSource(const std::vector<std::string>& words) {
  if (words.size() < 2) return TooFewWords(words);
  m_eventName = words[1];
  if (words.size() > 2 && !words[2].empty()) m_parameter = std::make_unique<gmCutSceneParameter>(words[2]);
  return true;
}

void gmStatementTriggerEvent::SaveSource(pkSerialiser& serialiser) {
  SaveWord(serialiser, gmCutSceneToken::c_tokenTriggerEvent);
  SaveWord(serialiser, m_eventName);
  // A missing parameter is left out of the line, because loading takes a line of two words as
  // having none.
  if (m_parameter != nullptr) SaveWord(serialiser, m_parameter->GetAsOutputString());
  serialiser.TextNewLine();
}
