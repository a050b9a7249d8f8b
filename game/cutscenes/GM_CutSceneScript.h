// One compiled cinema: named actors, events, keyframes and threads of statements, loaded from its text
// form (".cs", compiled at load) or its serialised form (".cst"). Once a thread's event activates it, it
// runs its threads every frame until all are finished, lets the player skip it, and ends the cut scene.
#pragma once
#include "game/flow/GM_CutSceneMessageBriefData.h"
#include "graphics/device/GX_Color.h"

#include <memory>
#include <string>
#include <vector>

class gmCutSceneNamedActor;
class gmCutSceneNamedKeyframe;
class gmCutSceneThread;
class gmHQCommLink;
class pkFilenameParser;
class pkSerialiser;
class pkStream;

// Set while a thread started by a "CS_GizmiteDiscovery..." event runs: the script's end then opens the
// companion pickup menu.
extern bool g_gizmiteDiscoveryActive;

class gmCutSceneScript {
 public:
  // The most of a ".cs" file that is compiled.
  static constexpr int c_maxSourceBytes = 32768;

  gmCutSceneScript();
  ~gmCutSceneScript();
  gmCutSceneScript(const gmCutSceneScript&) = delete;
  gmCutSceneScript& operator=(const gmCutSceneScript&) = delete;

  // Compiles path + base name + ".cs". False, with a message, when the file does not open.
  bool LoadSourceFile(const pkFilenameParser& file);
  // Compiles the text under the name (the first 32,768 bytes of it).
  bool LoadSourceText(const std::string& name, const std::string& text);
  // Reads the ".cst" form from the file: text (true) or binary. False, with a message, when the file does
  // not open.
  bool Serialise(const char* fileName, bool text);
  // Reads the ".cst" form from an open stream; its counts are checked against the stream's bytes left.
  void ReadSerialised(pkStream& stream);
  // The ".cst" block, in the serialiser's direction.
  void Serialise(pkSerialiser& serialiser);
  // The text form back: declarations and threads, each statement through its SaveSource.
  void SaveSource(pkSerialiser& serialiser);

  void Update(float timeStep);

  gmHQCommLink* GetCommLink() const { return m_commLink.get(); }
  const std::string& GetName() const { return m_name; }
  int GetUniqueID() const { return m_uniqueID; }
  int GetNumThreads() const { return static_cast<int>(m_threads.size()); }
  gmCutSceneThread* GetThread(int index) const;
  int GetNumActors() const { return static_cast<int>(m_actors.size()); }
  const gmCutSceneNamedActor* GetActor(int index) const;
  int GetNumKeyframes() const { return static_cast<int>(m_keyframes.size()); }
  const gmCutSceneNamedKeyframe* GetKeyframe(int index) const;
  int GetNumEvents() const { return static_cast<int>(m_events.size()); }
  const std::string& GetEvent(int index) const { return m_events[static_cast<std::size_t>(index)]; }
  int GetNumCurves() const { return m_curveCount; }
  // First match in declaration order, exact; null for none (keyframes: only while named).
  gmCutSceneNamedActor* GetNamedActor(const char* name) const;
  const gmCutSceneNamedKeyframe* GetNamedKeyframe(const char* name) const;

  // Starting and ending runs print a debug line with the game frame, as a skip does.
  void Activate(bool active);
  bool IsActive() const { return m_active; }
  void AllowScriptToEarlyOut(bool allow) { m_allowEarlyOut = allow; }
  bool AllowsEarlyOut() const { return m_allowEarlyOut; }
  bool IsEarlyOutTaken() const { return m_earlyOutTaken; }
  void SetDataCoordinateSpace(bool world) { m_dataInWorldSpace = world; }
  bool IsDataInWorldSpace() const { return m_dataInWorldSpace; }
  void PauseActors(bool paused);
  void CloseThreads(bool wake);
  void CleanUp();
  void ReportMessageBrief(const std::string& text, const int* commands, const gxColor& colour);
  const gmCutSceneMessageBriefData& GetMessageBrief() const { return m_brief; }
  void MarkMessageBriefDone() { m_brief.finished = 1; }

  // The script text while a ".cs" file compiles; null otherwise.
  static const std::string* m_scriptContents;
  // Set by the HQ link while it skips a message: effects and keyframes end at once.
  static bool m_hqCommEarlyOut;

 private:
  void LoadActors(const std::string& text);
  void LoadEvents(const std::string& text);
  void LoadKeyframes(const std::string& text);
  void LoadThreads(const std::string& text);
  void AddEvent(const std::string& name);

  std::unique_ptr<gmHQCommLink> m_commLink;
  std::string m_name;
  int m_uniqueID;
  std::vector<std::unique_ptr<gmCutSceneNamedActor>> m_actors;
  std::vector<std::unique_ptr<gmCutSceneNamedKeyframe>> m_keyframes;
  int m_curveCount = 0;
  std::vector<std::unique_ptr<gmCutSceneThread>> m_threads;
  std::vector<std::string> m_events;
  bool m_allowEarlyOut = true;
  bool m_earlyOutTaken = false;
  bool m_active = false;
  bool m_dataInWorldSpace = true;
  gmCutSceneMessageBriefData m_brief;
};
