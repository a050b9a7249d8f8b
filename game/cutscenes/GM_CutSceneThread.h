// One named sequence of statements of a cut-scene script. It starts at once, on its trigger event, or (an
// "AutoPlay" or "CleanUp" thread) when the system or a skip wakes it; a running thread updates its
// statements in order, and a statement that stops blocking hands what is left of the frame to the next.
#pragma once
#include "sound/game/GM_EventCallback.h"

#include <memory>
#include <string>
#include <vector>

class gmCutSceneScript;
class gmCutSceneStatementBase;
class gmEvent;
class pkSerialiser;

class gmCutSceneThread {
 public:
  explicit gmCutSceneThread(gmCutSceneScript* parent);
  ~gmCutSceneThread();
  gmCutSceneThread(const gmCutSceneThread&) = delete;
  gmCutSceneThread& operator=(const gmCutSceneThread&) = delete;

  // Compiles the thread whose "thread" keyword stands at `position`. Sets `hqTrigger` when its trigger
  // event begins "HQ_". False, with a compile message, for a header of four or more words or a body
  // without braces: the script drops the thread.
  bool LoadSource(const std::string& text, std::size_t position, bool& hqTrigger);
  // The ".cst" record, in the serialiser's direction.
  void Serialise(pkSerialiser& serialiser);

  void Run(bool run);
  void Update(float timeStep);
  // With the frame's time step.
  void Update();
  void Reset();
  void ForceCompletion();
  // True without statements, else the last statement's finished flag.
  bool IsFinished() const;
  bool IsRunning() const { return m_running; }
  bool IsDormant() const { return m_dormant; }
  void SetDormant(bool dormant) { m_dormant = dormant; }
  const std::string& GetName() const { return m_name; }
  // The event the thread waits for; empty for none (kept for writing the script back).
  const std::string& GetTriggerEventName() const { return m_triggerEventName; }
  int GetNumStatements() const { return static_cast<int>(m_entries.size()); }
  gmCutSceneStatementBase* GetStatement(int index) const;
  int GetCurrentIndex() const { return m_currentIndex; }
  float CalculateTotalTime();
  float GetTotalTime() const { return m_totalTime; }

  void TriggerThreadCallback(gmEvent* event);

 private:
  struct Entry {
    int type = 0;
    std::unique_ptr<gmCutSceneStatementBase> statement;
    bool done = false;
  };

  // Binds the event wait and waits.
  void WaitFor(const std::string& eventName);
  // "AutoPlay" goes dormant on the auto-play list; "CleanUp" goes dormant.
  void MarkSpecialNames();
  void AddStatementLine(const std::string& line);

  std::string m_triggerEventName;
  std::string m_name = "NULL";
  std::vector<Entry> m_entries;
  int m_currentIndex = 0;
  bool m_running = false;
  gmCutSceneScript* m_parent;
  gmEventCallback<gmCutSceneThread> m_eventWait;
  bool m_dormant = false;
  float m_totalTime = 0.0f;
};
