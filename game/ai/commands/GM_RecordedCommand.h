// The base of the soldiers' commands that are kept in their least form until their own subsystem builds
// them: each start, stop and extra call is noted in the call record as "<name>::<call>". A started command
// stays active until it is stopped, or, with a run time set, until that many seconds of its updates have
// passed (it makes itself the actor's active command so that it is updated). Tests set the active state.
#pragma once
#include "game/ai/commands/GM_CommandBase.h"

#include <string>

class gmRecordedCommand : public gmCommandBase {
 public:
  gmRecordedCommand(gmActorSimple* actor, const char* name) : gmCommandBase(actor), m_name(name) {}

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return false; }
  void Initialise() override {}

  // Seconds a start keeps the command active; 0 keeps it active until stopped.
  void SetRunTime(float seconds) { m_runTime = seconds; }
  void SetActive(bool active) { m_active = active; }
  int GetStartCount() const { return m_starts; }
  const char* GetName() const { return m_name; }

 protected:
  // Notes "<name>::<call>", counts a start, becomes active.
  void Started(const std::string& call);
  void Note(const std::string& call) const;

 private:
  const char* m_name;
  bool m_active = false;
  float m_runTime = 0.0f;
  float m_left = 0.0f;
  int m_starts = 0;
};
