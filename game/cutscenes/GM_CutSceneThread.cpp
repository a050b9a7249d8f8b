/*
 * Builds a thread's statement list from script text or from a serialised record, then steps
 * through it frame by frame. Both loaders finish by giving the names "AutoPlay" and "CleanUp"
 * their special treatment, and both bind the trigger event through the same wait. When that event
 * fires, the callback starts the thread, gives it a first update, activates the parent script and
 * switches the system into cut-scene mode. Progress lives in the current index and in each entry's
 * done flag; stopping leaves both alone, and a reset rewinds them.
 */
#include "game/cutscenes/GM_CutSceneThread.h"

#include "files/PK_Serialiser.h"
#include "foundation/util/UT_Localisation.h"
#include "game/cutscenes/GM_CutSceneRoutines.h"
#include "game/cutscenes/GM_CutSceneScript.h"
#include "game/cutscenes/GM_CutSceneStatementBase.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/cutscenes/GM_CutSceneToken.h"
#include "game/cutscenes/GM_HQCommLink.h"
#include "game/cutscenes/statements/GM_StatementDoAction.h"
#include "game/cutscenes/statements/GM_StatementPlaySound.h"

namespace gmCutSceneThreadImpl {

// Doubles as the name of an unnamed thread and as the record's mark for "no trigger event".
constexpr const char* c_noName = "NULL";
constexpr const char* c_hqPrefix = "HQ_";
constexpr const char* c_gizmiteDiscoveryPrefix = "CS_GizmiteDiscovery";

// With a start position of 0, rfind can match only at the front, so the rest of the text is not
// searched.
bool BeginsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

// GetLine works on the string it is given, so it gets a copy and the source text stays whole for
// the brace search.
std::string Header(const std::string& text, std::size_t position) {
  std::string line = text;
  gmCutSceneRoutines::GetLine(line, position);
  return line;
}

}  // namespace gmCutSceneThreadImpl

using namespace gmCutSceneThreadImpl;

gmCutSceneThread::gmCutSceneThread(gmCutSceneScript* parent) : m_parent(parent) {}

gmCutSceneThread::~gmCutSceneThread() {
  // The wait is bound to this object, so it is released before the members go.
  m_eventWait.UnInitialise();
}

void gmCutSceneThread::WaitFor(const std::string& eventName) {
  // Stored before the early return, so the event name can still be written back when the event
  // system is not running.
  m_triggerEventName = eventName;
  if (!gmEventSystem::IsStarted()) return;
  m_eventWait.Initialise(qorString(eventName.c_str()), this, &gmCutSceneThread::TriggerThreadCallback);
  m_eventWait.Wait(true);
}

void gmCutSceneThread::MarkSpecialNames() {
  if (m_name == gmCutSceneToken::c_tokenStartupFlag) {
    // Dormancy outranks m_running: a header "thread AutoPlay" sets running to true, yet Update
    // returns at once until the flag is cleared.
    m_dormant = true;
    gmCutSceneSystem::AddToAutoPlayList(m_parent);
  } else if (m_name == gmCutSceneToken::c_tokenCleanUp) {
    m_dormant = true;
  }
}

void gmCutSceneThread::AddStatementLine(const std::string& line) {
  std::vector<std::string> words;
  if (SplitStatements(words, line) == 0) return;
  std::unique_ptr<gmCutSceneStatementBase> statement(gmCutSceneStatementBase::StatementFactory(words[0]));
  if (statement == nullptr) {
    gmCutSceneSystem::AddMessage("Unknown statement type \"" + words[0] + "\"");
    gmCutSceneSystem::SetCompileErrorFound();
    return;
  }
  statement->SetParentScript(m_parent);
  // A statement that refuses its words is dropped without an entry; the lines after it are still
  // compiled.
  if (!statement->LoadSource(words)) return;
  Entry entry;
  entry.type = statement->GetType();
  entry.statement = std::move(statement);
  m_entries.push_back(std::move(entry));
}

bool gmCutSceneThread::LoadSource(const std::string& text, std::size_t position, bool& hqTrigger) {
  const std::string header = Header(text, position);
  std::vector<std::string> words;
  gmCutSceneRoutines::Split(words, header, 0, nullptr);
  while (!words.empty() && words.back().empty()) words.pop_back();
  if (words.size() > 3) {
    gmCutSceneSystem::AddMessage("Too many words in the thread header \"" + header + "\"");
    gmCutSceneSystem::SetCompileErrorFound();
    return false;
  }
  const std::size_t open = text.find('{', position);
  // The first closing brace after the opening one ends the body, so braces cannot nest.
  const std::size_t close = open == std::string::npos ? std::string::npos : text.find('}', open);
  if (close == std::string::npos) {
    gmCutSceneSystem::AddMessage("No braces around the body of the thread \"" + header + "\"");
    gmCutSceneSystem::SetCompileErrorFound();
    return false;
  }

  if (words.size() == 1) {
    m_name = c_noName;
    m_running = true;
  } else if (words.size() == 2) {
    m_name = words[1];
    m_running = m_name != gmCutSceneToken::c_tokenCleanUp;
  } else {
    m_name = words[1];
    // The flag is only raised here, never cleared, so one variable can collect the answer over
    // several threads.
    if (BeginsWith(words[2], c_hqPrefix)) hqTrigger = true;
    WaitFor(words[2]);
    m_running = false;
  }

  // The brace and the character after it (the line feed that ends its line) are skipped.
  const std::size_t start = open + 2;
  // For "{}" the closing brace is at open + 1 and start at open + 2; without the test the unsigned
  // length would wrap and take in the rest of the text.
  const std::string body = start < close ? text.substr(start, close - start) : std::string();
  if (gmCutSceneRoutines::JustWhiteSpace(body)) return true;
  std::vector<std::string> lines;
  const char lineFeed = '\n';
  gmCutSceneRoutines::Split(lines, body, 0, &lineFeed);
  for (const std::string& line : lines) AddStatementLine(line);
  MarkSpecialNames();
  return true;
}

// Reading and writing share one field order: count, name, event, then a type before each
// statement. A change to one direction must be made in the other.
void gmCutSceneThread::Serialise(pkSerialiser& serialiser) {
  int count = GetNumStatements();
  gmCutSceneRoutines::SerialiseInt(serialiser, count, "Number of statements");
  gmCutSceneRoutines::SerialiseCharP(serialiser, m_name, "Name of this action/thread");
  std::string event = m_triggerEventName.empty() ? std::string(c_noName) : m_triggerEventName;
  gmCutSceneRoutines::SerialiseCharP(serialiser, event, "Event that triggers this action/thread");
  if (serialiser.Input()) {
    // Comes before the cast to size_t below, where a count of -1 would turn into a huge
    // reservation.
    gmCutSceneRoutines::CheckedCount(serialiser, count, "statement");
    if (event != c_noName) {
      WaitFor(event);
    } else {
      m_running = m_name != gmCutSceneToken::c_tokenCleanUp;
    }
    m_entries.clear();
    m_entries.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      int type = 0;
      gmCutSceneRoutines::SerialiseInt(serialiser, type, "-------- Statement type");
      // Must precede the factory call, whose result is used at once.
      gmCutSceneRoutines::CheckedStatementType(serialiser, type);
      Entry entry;
      entry.type = type;
      entry.statement.reset(gmCutSceneStatementBase::StatementFactory(type));
      entry.statement->SetParentScript(m_parent);
      entry.statement->Serialise(serialiser);
      m_entries.push_back(std::move(entry));
    }
    MarkSpecialNames();
    return;
  }
  for (Entry& entry : m_entries) {
    gmCutSceneRoutines::SerialiseInt(serialiser, entry.type, "-------- Statement type");
    entry.statement->Serialise(serialiser);
  }
}

void gmCutSceneThread::Run(bool run) {
  m_running = run;
  if (run) {
    if (m_parent != nullptr) m_parent->PauseActors(false);
    return;
  }
  // Stopping also silences sounds started through doAction entries; the stored type is what makes
  // the static_cast valid.
  for (Entry& entry : m_entries) {
    if (entry.type != gmCutSceneStatementBase::Type_DoAction) continue;
    auto* action = static_cast<gmStatementDoAction*>(entry.statement.get());
    if (auto* sound = dynamic_cast<gmStatementPlaySound*>(action->GetWrapped())) sound->StopPlaying();
  }
}

// Earlier statements that no longer block keep updating beside the current one until they finish.
// Given 0.03 s, if statement 0 returns 0.02 and stops blocking, the index goes from 0 to 1 inside
// the loop and statement 1 receives 0.02 in the same call. The index stops at the last statement,
// and an empty list gives last = -1, so nothing runs.
void gmCutSceneThread::Update(float timeStep) {
  if (m_dormant) return;
  const int last = GetNumStatements() - 1;
  float pass = timeStep;
  for (int i = 0; i <= m_currentIndex && i <= last; ++i) {
    Entry& entry = m_entries[static_cast<std::size_t>(i)];
    if (!entry.done) pass = entry.statement->Update(pass);
    const bool blocked = entry.statement->IsBlocked();
    if (i == m_currentIndex && !blocked && m_currentIndex < last) ++m_currentIndex;
    // A finished statement that still blocks is not marked done, so it goes on being updated.
    if (entry.statement->IsFinished() && !blocked) entry.done = true;
  }
}

void gmCutSceneThread::Update() {
  Update(utLocalisation::GetTimeStep());
}

// Leaves the thread stopped, even one that started at once after loading, so Run(true) is needed
// to play it again.
void gmCutSceneThread::Reset() {
  m_currentIndex = 0;
  m_running = false;
  for (Entry& entry : m_entries) {
    entry.done = false;
    entry.statement->Reset();
  }
  if (m_name == gmCutSceneToken::c_tokenCleanUp) m_dormant = true;
}

// Marks entries done without updating them, so a later Update passes over them until Reset.
void gmCutSceneThread::ForceCompletion() {
  m_running = false;
  for (Entry& entry : m_entries) {
    entry.done = true;
    entry.statement->SetFinished(true);
  }
}

// Earlier statements that do not block may still be unfinished when this answers true.
bool gmCutSceneThread::IsFinished() const {
  return m_entries.empty() || m_entries.back().statement->IsFinished();
}

gmCutSceneStatementBase* gmCutSceneThread::GetStatement(int index) const {
  if (index < 0 || index >= GetNumStatements()) return nullptr;
  return m_entries[static_cast<std::size_t>(index)].statement.get();
}

// Adds durations end to end, even where statements overlap: 2 s and 3 s give 5 s. GetTotalTime
// returns 0 until this has run.
float gmCutSceneThread::CalculateTotalTime() {
  m_totalTime = 0.0f;
  for (const Entry& entry : m_entries) m_totalTime += entry.statement->GetTotalTime();
  return m_totalTime;
}

void gmCutSceneThread::TriggerThreadCallback(gmEvent* event) {
  if (m_name == gmCutSceneToken::c_tokenCleanUp) return;
  const std::string name = event != nullptr ? std::string(event->GetName().c_str()) : std::string();
  // Rewritten on each trigger that gets this far, so a later event with another name clears it.
  g_gizmiteDiscoveryActive = BeginsWith(name, c_gizmiteDiscoveryPrefix);
  if (BeginsWith(name, c_hqPrefix)) {
    if (gmCutSceneSystem::GetConfigSetting() == gmCutSceneSystem::c_configNoHQ) return;
    gmHQCommLink* link = m_parent != nullptr ? m_parent->GetCommLink() : nullptr;
    // An idle link moves to Prompting for most "HQ_" events, and the thread then stays stopped
    // below; a direct one starts now. With no link, the thread also starts at once.
    if (link != nullptr && link->GetState() == gmHQCommLink::State_Idle) {
      gmCutSceneSystem::ClearActiveHQComm();
      const bool direct = BeginsWith(name, "HQ_ClimbOut") || name == "HQ_IntroWarpGate";
      link->SetState(direct ? gmHQCommLink::State_Direct : gmHQCommLink::State_Prompting);
    }
    if (link != nullptr && link->GetState() == gmHQCommLink::State_Prompting) return;
  }
  Run(true);
  Update();
  if (m_parent != nullptr) m_parent->Activate(true);
  gmCutSceneSystem::SetCutSceneActive(true);
}
