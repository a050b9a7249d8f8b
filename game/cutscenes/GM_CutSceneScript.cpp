/*
 * Builds a cut-scene script from source text or from a ".cst" stream, writes it back in either
 * form, and plays it. Both ways of loading fill the same lists, with actors, events and keyframes
 * in place before the threads, whose statements refer to them. The script owns those lists, and
 * also a comm link when a thread is triggered by an HQ event. Once Activate has switched it on,
 * each Update handles a skip, then the actors, then the threads. When every thread is finished or
 * dormant, the script resets its threads, switches itself off and asks the system for the next
 * one.
 */
#include "game/cutscenes/GM_CutSceneScript.h"

#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_File.h"
#include "files/PK_FilenameParser.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextFileInputStream.h"
#include "game/cutscenes/GM_CutSceneNamedActor.h"
#include "game/cutscenes/GM_CutSceneNamedKeyframe.h"
#include "game/cutscenes/GM_CutSceneRoutines.h"
#include "game/cutscenes/GM_CutSceneStatementBase.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/cutscenes/GM_CutSceneThread.h"
#include "game/cutscenes/GM_CutSceneToken.h"
#include "game/cutscenes/GM_HQCommLink.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/flow/executor/GM_Game.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/ui/ingame/GM_HQMessageBrief.h"
#include "game/ui/ingame/GM_UIInGame.h"
#include "sound/game/GM_EventSystem.h"
#include "sound/game/GM_MusicManager.h"

#include <algorithm>

// Read and cleared in Update: the first script to end while it is set opens the pickup menu.
bool g_gizmiteDiscoveryActive = false;
// Points at a local string of LoadSourceText, so it is valid only while that method compiles and
// null otherwise.
const std::string* gmCutSceneScript::m_scriptContents = nullptr;
bool gmCutSceneScript::m_hqCommEarlyOut = false;

namespace gmCutSceneScriptImpl {

// Input commands that skip a cut scene; pressing either one is enough.
constexpr int c_skipCommands[] = {2, 7};
constexpr const char* c_pickupMenu = "GizmitePickupMenu";

const char* OpenErrorText(int code) {
  // The numbers are pkFile error values cast to int, so they must stay in step with that
  // enumeration. Values without a case, 0 and 1 among them, give the unknown text.
  switch (code) {
    case 2:
      return "Too many files!";
    case 3:
      return "Seek Failed!";
    case 4:
      return "Read Failed!";
    case 5:
      return "Write Failed!";
    case 6:
      return "Invalid mode!";
    case 7:
      return "Invalid seek type!";
    case 8:
      return "Open Failed!";
    case 9:
      return "Bad directory!";
    case 10:
      return "File format error!";
    case 11:
      return "Bad filename!";
    default:
      return "Unknown error!";
  }
}

// One line of the run's debug output: the script, what happens to it and the game frame.
void Say(const std::string& name, const char* what) {
  const gmGame* game = gmGame::GetInstance();
  // Without a game object the frame is given as -1.
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCutSceneScript: \"%s\" %s at game frame %d\n",
                                                              name.c_str(), what,
                                                              game != nullptr ? game->GetSimulationFrameCounter() : -1));
}

// Threads with this name are kept out of forced completion and run by CleanUp instead, so that
// their statements still take effect after a skip.
bool IsCleanUp(const gmCutSceneThread& thread) {
  return thread.GetName() == gmCutSceneToken::c_tokenCleanUp;
}

}  // namespace gmCutSceneScriptImpl

using namespace gmCutSceneScriptImpl;

// The id is the system's script count plus one at construction: with 4 scripts counted it is 5.
// Two scripts made before that count changes get the same id.
gmCutSceneScript::gmCutSceneScript() : m_uniqueID(gmCutSceneSystem::GetNumScripts() + 1) {}

gmCutSceneScript::~gmCutSceneScript() {
  // The order is explicit: threads are destroyed while actors and events still exist, but after
  // the keyframes, so a thread's destruction must not touch a keyframe. The comm link goes last.
  m_keyframes.clear();
  m_threads.clear();
  m_actors.clear();
  m_events.clear();
  m_commLink.reset();
}

bool gmCutSceneScript::LoadSourceFile(const pkFilenameParser& file) {
  // The source extension is added here, so the caller supplies the path and base name through the
  // parser.
  const std::string name = std::string(file.Path().c_str()) + file.Basename().c_str() +
                           gmCutSceneToken::c_inputFileExtension;
  m_name = name;
  pkFile source;
  if (!source.Open(name.c_str(), "r")) {
    gmCutSceneSystem::AddMessage("Could not open source file " + name + " - " +
                                 OpenErrorText(static_cast<int>(source.LastError())));
    gmCutSceneSystem::SetCompileErrorFound();
    return false;
  }
  std::string text(static_cast<std::size_t>(c_maxSourceBytes), '\0');
  const int read = source.Read(text.data(), 1, c_maxSourceBytes);
  // Cuts the buffer to the bytes that were read. A negative result counts as zero, which gives an
  // empty script and not an error.
  text.resize(static_cast<std::size_t>(std::max(read, 0)));
  source.Close();
  return LoadSourceText(name, text);
}

// Returns true even when single declarations were dropped; those failures show up as compile
// messages and the system's compile-error flag, not in the result.
bool gmCutSceneScript::LoadSourceText(const std::string& name, const std::string& source) {
  m_name = name;
  std::string text = source.substr(0, static_cast<std::size_t>(c_maxSourceBytes));
  // Comments must go first: white-space simplification would be harmless to them, but the keyword
  // searches below would find declarations that were commented out.
  gmCutSceneRoutines::StripComments(text);
  gmCutSceneRoutines::SimplifyWhiteSpace(text);
  m_scriptContents = &text;
  // Threads come last because their statements look up actors and keyframes by name, so a
  // declaration may stand anywhere in the source, even below the thread that uses it.
  LoadActors(text);
  LoadEvents(text);
  LoadKeyframes(text);
  LoadThreads(text);
  m_scriptContents = nullptr;
  // Name lookups end once the threads are compiled. Scripts read through Serialise do not pass
  // here and keep their keyframe names live.
  for (auto& keyframe : m_keyframes) keyframe->DeleteName();
  return true;
}

void gmCutSceneScript::LoadActors(const std::string& text) {
  // One pass per keyword groups the actors by kind of declaration, not by source order: a
  // singleton actor declared above a plain one still gets the higher index.
  for (const char* keyword : {gmCutSceneToken::c_tokenActor, gmCutSceneToken::c_tokenSingletonActor,
                              gmCutSceneToken::c_tokenActorFromPool}) {
    std::vector<std::size_t> positions;
    gmCutSceneRoutines::GetSubstringOccurances(text, keyword, positions);
    for (std::size_t position : positions) {
      auto actor = std::make_unique<gmCutSceneNamedActor>();
      if (actor->LoadSource(text, position)) m_actors.push_back(std::move(actor));
    }
  }
}

void gmCutSceneScript::AddEvent(const std::string& name) {
  m_events.push_back(name);
  // The name is kept even when the event system has not started; it is just not registered then.
  if (gmEventSystem::IsStarted()) gmEventSystem::RegisterEvent(qorString(name.c_str()));
}

void gmCutSceneScript::LoadEvents(const std::string& text) {
  std::vector<std::size_t> positions;
  gmCutSceneRoutines::GetSubstringOccurances(text, gmCutSceneToken::c_tokenEvent, positions);
  for (std::size_t position : positions) {
    // The keyword is followed by one white-space character; the name runs to the next.
    const std::size_t start = position + std::char_traits<char>::length(gmCutSceneToken::c_tokenEvent) + 1;
    std::size_t end = start;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    // White-space runs are already single characters, so the name is empty only when the text ends
    // right after the keyword's separator.
    if (end > start) AddEvent(text.substr(start, end - start));
  }
}

void gmCutSceneScript::LoadKeyframes(const std::string& text) {
  std::vector<std::size_t> positions;
  gmCutSceneRoutines::GetSubstringOccurances(text, gmCutSceneToken::c_tokenKeyframeDef, positions);
  for (std::size_t position : positions) {
    auto keyframe = std::make_unique<gmCutSceneNamedKeyframe>();
    if (keyframe->LoadSource(text, position)) m_keyframes.push_back(std::move(keyframe));
  }
}

void gmCutSceneScript::LoadThreads(const std::string& text) {
  std::vector<std::size_t> positions;
  gmCutSceneRoutines::GetSubstringOccurances(text, gmCutSceneToken::c_tokenThread, positions);
  // One flag is passed to each thread's compile, and the link is made after the loop, so a script
  // gets at most one however many threads ask for it.
  bool hqTrigger = false;
  for (std::size_t position : positions) {
    auto thread = std::make_unique<gmCutSceneThread>(this);
    if (thread->LoadSource(text, position, hqTrigger)) m_threads.push_back(std::move(thread));
  }
  if (hqTrigger && m_commLink == nullptr) m_commLink = std::make_unique<gmHQCommLink>(this);
}

bool gmCutSceneScript::Serialise(const char* fileName, bool text) {
  m_name = fileName != nullptr ? fileName : "";
  std::unique_ptr<pkStream> stream;
  if (text)
    stream = std::make_unique<pkTextFileInputStream>(m_name.c_str());
  else
    stream = std::make_unique<pkBinaryFileInputStream>(m_name.c_str());
  if (!stream->Good()) {
    // Unlike a source file that cannot be opened, this adds a message without setting the
    // compile-error flag.
    gmCutSceneSystem::AddMessage("Could not open serialised script " + m_name);
    return false;
  }
  ReadSerialised(*stream);
  return true;
}

void gmCutSceneScript::ReadSerialised(pkStream& stream) {
  if (m_name.empty()) m_name = stream.FileName().c_str();
  // The limit must be in place before the first count is read, so that a damaged count stops the
  // program before a list is built from it.
  gmCutSceneRoutines::SetReadLimit(stream.Size(), stream.FileName().c_str());
  {
    pkSerialiser serialiser(stream);
    Serialise(serialiser);
  }
  // A limit left behind would make the next read check its counts against this file's size.
  gmCutSceneRoutines::SetReadLimit(-1, std::string());
}

namespace gmCutSceneScriptImpl {

// A counted list of the ".cst" form: the count (checked when read), then each item, made by `make` and read
// by `read` when reading, written by `write` otherwise.
template <class Item, class Make, class Read, class Write>
void SerialiseList(pkSerialiser& serialiser, std::vector<Item>& items, const char* label, const char* what, Make make,
                   Read read, Write write) {
  // When writing, this is the number stored; when reading, SerialiseInt replaces it with the
  // file's count.
  int count = static_cast<int>(items.size());
  gmCutSceneRoutines::SerialiseInt(serialiser, count, label);
  if (!serialiser.Input()) {
    for (Item& item : items) write(item);
    return;
  }
  gmCutSceneRoutines::CheckedCount(serialiser, count, what);
  items.clear();
  for (int i = 0; i < count; ++i) {
    // The item joins the list before it is read, so while a thread is being read its script
    // already holds that thread and the ones before it.
    items.push_back(make());
    read(items.back());
  }
}

}  // namespace gmCutSceneScriptImpl

void gmCutSceneScript::Serialise(pkSerialiser& serialiser) {
  using gmCutSceneScriptImpl::SerialiseList;
  // The order of the sections is the record's format, shared by reading and writing: actors,
  // events, keyframes, curve count, threads. Moving one makes existing records unreadable.
  serialiser.BeginBlock("", nullptr);
  SerialiseList(
      serialiser, m_actors, "-------- Number of actors", "actor", [] { return std::make_unique<gmCutSceneNamedActor>(); },
      [&serialiser](auto& actor) { actor->Load(serialiser); }, [&serialiser](auto& actor) { actor->Serialise(serialiser); });
  // Events go through a copy so that names read from the stream enter m_events by way of AddEvent,
  // which also registers them.
  std::vector<std::string> events = m_events;
  SerialiseList(
      serialiser, events, "-------- Number of events", "event", [] { return std::string(); },
      [&serialiser](std::string& name) { gmCutSceneRoutines::SerialiseCharP(serialiser, name, "Event name"); },
      [&serialiser](std::string& name) { gmCutSceneRoutines::SerialiseCharP(serialiser, name, "Event name"); });
  if (serialiser.Input()) {
    m_events.clear();
    for (const std::string& name : events) AddEvent(name);
  }
  auto serialiseItem = [&serialiser](auto& item) { item->Serialise(serialiser); };
  SerialiseList(
      serialiser, m_keyframes, "-------- Number of keyframes", "keyframe",
      [] { return std::make_unique<gmCutSceneNamedKeyframe>(); }, serialiseItem, serialiseItem);
  // The curves carry no data in either form: only their count is kept.
  gmCutSceneRoutines::SerialiseInt(serialiser, m_curveCount, "-------- Number of curves");
  if (serialiser.Input()) gmCutSceneRoutines::CheckedCount(serialiser, m_curveCount, "curve");
  SerialiseList(
      serialiser, m_threads, "-------- Number of threads", "thread",
      [this] { return std::make_unique<gmCutSceneThread>(this); }, serialiseItem, serialiseItem);
  serialiser.EndBlock("");
  if (serialiser.Input() && m_commLink == nullptr) {
    for (const auto& thread : m_threads) {
      // rfind with position 0 tests the prefix only: "HQ_Intro" matches and "MyHQ_" does not. The
      // first match is enough, as one link serves the whole script.
      if (thread->GetTriggerEventName().rfind("HQ_", 0) == 0) {
        m_commLink = std::make_unique<gmHQCommLink>(this);
        break;
      }
    }
  }
}

void gmCutSceneScript::SaveSource(pkSerialiser& serialiser) {
  // The space after each word also keeps a keyword followed by white space, which the whole-word
  // search needs when the text is compiled again.
  auto word = [&serialiser](const std::string& text) {
    qorString value(text.c_str());
    serialiser.Word(value);
    serialiser.TextFormatting(" ");
  };
  for (const auto& actor : m_actors) {
    word(actor->GetBinding() == gmCutSceneNamedActor::Binding_Singleton ? gmCutSceneToken::c_tokenSingletonActor
         : actor->GetBinding() == gmCutSceneNamedActor::Binding_Pooled ? gmCutSceneToken::c_tokenActorFromPool
                                                                        : gmCutSceneToken::c_tokenActor);
    word(actor->GetName());
    word(actor->GetKind());
    serialiser.TextNewLine();
  }
  for (const std::string& event : m_events) {
    word(gmCutSceneToken::c_tokenEvent);
    word(event);
    serialiser.TextNewLine();
  }
  for (const auto& keyframe : m_keyframes) {
    word(gmCutSceneToken::c_tokenKeyframeDef);
    // The name is still there after DeleteName, which clears only the flag used for lookups.
    word(keyframe->GetName());
    const mlVector3D p = keyframe->GetPosition();
    const mlQuaternion q = keyframe->GetOrientation();
    // The values follow the word order that the keyframe's LoadSource expects. std::to_string
    // writes six decimals, so 0.0000001 is saved as 0.000000.
    for (float value : {p.x, p.y, p.z, q.w, q.x, q.y, q.z, keyframe->GetFov()}) word(std::to_string(value));
    serialiser.TextNewLine();
  }
  for (const auto& thread : m_threads) {
    word(gmCutSceneToken::c_tokenThread);
    // The trigger event is the word after the thread's name, so an unnamed thread with a trigger
    // must still write "NULL" to hold the place. With neither, the keyword stands alone.
    if (thread->GetName() != "NULL" || !thread->GetTriggerEventName().empty()) word(thread->GetName());
    if (!thread->GetTriggerEventName().empty()) word(thread->GetTriggerEventName());
    serialiser.TextFormatting("\n{\n");
    for (int i = 0; i < thread->GetNumStatements(); ++i) thread->GetStatement(i)->SaveSource(serialiser);
    serialiser.TextFormatting("}\n");
  }
}

gmCutSceneThread* gmCutSceneScript::GetThread(int index) const {
  // An index out of range gives null; a valid one gives a thread that the script still owns.
  if (index < 0 || index >= GetNumThreads()) return nullptr;
  return m_threads[static_cast<std::size_t>(index)].get();
}

const gmCutSceneNamedActor* gmCutSceneScript::GetActor(int index) const {
  if (index < 0 || index >= GetNumActors()) return nullptr;
  return m_actors[static_cast<std::size_t>(index)].get();
}

const gmCutSceneNamedKeyframe* gmCutSceneScript::GetKeyframe(int index) const {
  if (index < 0 || index >= GetNumKeyframes()) return nullptr;
  return m_keyframes[static_cast<std::size_t>(index)].get();
}

// Names must match exactly, and the first match wins. In a compiled script a plain actor is
// therefore found before a singleton or pooled one of the same name.
gmCutSceneNamedActor* gmCutSceneScript::GetNamedActor(const char* name) const {
  if (name == nullptr) return nullptr;
  for (const auto& actor : m_actors) {
    if (actor->GetName() == name) return actor.get();
  }
  return nullptr;
}

const gmCutSceneNamedKeyframe* gmCutSceneScript::GetNamedKeyframe(const char* name) const {
  if (name == nullptr) return nullptr;
  for (const auto& keyframe : m_keyframes) {
    // In a script compiled from source this finds nothing once loading is over, because the names
    // have been dropped by then.
    if (keyframe->HasName() && keyframe->GetName() == name) return keyframe.get();
  }
  return nullptr;
}

void gmCutSceneScript::Activate(bool active) {
  // Only the change from inactive to active is reported, so repeated calls do not fill the debug
  // output.
  if (active && !m_active) Say(m_name, "starts");
  m_active = active;
}

void gmCutSceneScript::PauseActors(bool paused) {
  for (auto& actor : m_actors) actor->Pause(paused);
}

void gmCutSceneScript::CloseThreads(bool wake) {
  for (auto& thread : m_threads) {
    if (!IsCleanUp(*thread)) thread->ForceCompletion();
    // Waking applies to the clean-up threads too, although they are not forced to complete. It
    // matters because Update neither runs dormant threads nor waits for them.
    if (wake) thread->SetDormant(false);
  }
}

void gmCutSceneScript::CleanUp() {
  for (auto& thread : m_threads) {
    if (!IsCleanUp(*thread)) continue;
    thread->SetDormant(false);
    // The thread is woken, started and updated once right here, so its first work is done within
    // the skip itself; whatever is left goes on in the normal thread loop of Update.
    thread->Run(true);
    thread->Update();
  }
}

// `commands` is null or points to at least four values; null fills all four with c_noCommand. The
// message system gets the address of this script's single brief, so a second call overwrites the
// first one's text, commands and colour.
void gmCutSceneScript::ReportMessageBrief(const std::string& text, const int* commands, const gxColor& colour) {
  m_brief.key = text;
  for (int i = 0; i < 4; ++i) m_brief.commands[i] = commands != nullptr ? commands[i] : gmCutSceneMessageBriefData::c_noCommand;
  m_brief.colour = colour;
  m_brief.finished = 0;
  gmHQMessageBrief::AddMessageFromHQ(&m_brief);
}

void gmCutSceneScript::Update(float timeStep) {
  // The comm link is updated before the active test, so it keeps running while the script itself
  // is idle.
  if (m_commLink != nullptr) m_commLink->UpdateCommLink(timeStep);
  if (!m_active) return;

  // A skip another script took in this update counts for this one too: scripts that run side by side (a
  // script and its serialised twin on one event) end together.
  if (!m_earlyOutTaken && m_allowEarlyOut && (gmCutSceneSystem::IsCutSceneActive() || gmCutSceneSystem::IsSkipTaken())) {
    // A script that ends clears the system's active flag, so the condition above also accepts a
    // skip already taken; otherwise a twin updated later in the same pass would miss it. Without
    // an input manager, such a skip is the only one possible.
    const gmInputManager* input = gmInputManager::GetInstance();
    bool skip = gmCutSceneSystem::IsSkipTaken();
    for (int command : c_skipCommands) skip |= input != nullptr && input->WasPressed(-1, command);
    if (skip) {
      // Noted before anything else so that scripts updated after this one see it.
      gmCutSceneSystem::NoteSkipTaken();
      for (auto& thread : m_threads) {
        if (!IsCleanUp(*thread)) thread->ForceCompletion();
      }
      // Stops a command pressed in a later update from skipping and cleaning up again during the
      // same run.
      m_earlyOutTaken = true;
      Say(m_name, "skipped");
      CleanUp();
      if (gmMusicManager* music = gmMusicManager::Instance()) music->StopSting(false);
      gmHQMessageBrief::ShowTransmissionVideo(false);
    }
  }

  for (auto& actor : m_actors) actor->Update(timeStep);

  bool finished = true;
  for (auto& thread : m_threads) {
    // Taken before the update and tested again after it, so a thread that completes now can end
    // the script in this same pass. Dormant threads count as finished and do not hold it open; a
    // script without threads ends on its first active update.
    const bool threadFinished = thread->IsFinished() || thread->IsDormant();
    if (thread->IsRunning() && thread->GetNumStatements() > 0 && !threadFinished) thread->Update(timeStep);
    finished &= thread->IsFinished() || thread->IsDormant();
  }
  if (!finished) return;

  // Threads go back to their start so that the script can be played again.
  for (auto& thread : m_threads) thread->Reset();
  if (g_gizmiteDiscoveryActive) {
    // Cleared even when there is no in-game UI to show the menu, so a later script does not open
    // it.
    g_gizmiteDiscoveryActive = false;
    if (gmUIInGame* ui = gmUIInGame::GetInstance()) ui->GoToScreen(c_pickupMenu);
  }
  if (m_allowEarlyOut) m_earlyOutTaken = false;
  m_active = false;
  Say(m_name, "ends");
  // The message system was given this brief's address, so the flag tells it that the script behind
  // the message has ended.
  m_brief.finished = 1;
  gmCutSceneSystem::SetCutSceneActive(false);
  // This comes last, after the script is inactive and the system's flag is cleared, so that
  // whatever it starts is not undone by this script's own ending.
  gmCutSceneSystem::NextAutoPlayScript();
}
