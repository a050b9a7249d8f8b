// The exchange of one HQ message: the ringing prompt, playback, skip and confirmation, as a state machine
// owned by the script whose thread an "HQ_" event triggers.
// Least form: holds its state only; no script makes one yet, and it rings, plays and confirms nothing.
#pragma once

class gmCutSceneScript;

class gmHQCommLink {
 public:
  enum State { State_Idle = 0, State_Direct = 1, State_Prompting = 2, State_Confirming = 4, State_Confirmed = 7 };

  explicit gmHQCommLink(gmCutSceneScript* script) : m_script(script) {}

  int GetState() const { return m_state; }
  void SetState(int state) { m_state = state; }
  void Reset() { m_state = State_Idle; }
  void UpdateCommLink(float) {}
  // Counted only, until playback is built.
  void Playback() { ++m_playbacks; }
  int GetPlaybackCount() const { return m_playbacks; }
  gmCutSceneScript* GetScript() const { return m_script; }

 private:
  gmCutSceneScript* m_script;
  int m_state = State_Idle;
  int m_playbacks = 0;
};
