// A long-lived world-effect object, one per level: made once when the level starts by the scheduled-object
// archive, stopped until a client first asks for it and running from then on. The archive updates, culls and
// draws the running objects of each set; the base does none of it.
#pragma once

class gmScheduledObject {
 public:
  using CreationMethod = gmScheduledObject* (*)();
  static constexpr int c_stateStopped = 0;
  static constexpr int c_stateRunning = 1;
  static constexpr int c_noSet = -1;

  gmScheduledObject() = default;
  virtual ~gmScheduledObject() = default;
  gmScheduledObject(const gmScheduledObject&) = delete;
  gmScheduledObject& operator=(const gmScheduledObject&) = delete;

  virtual void Update() {}
  virtual void Render() {}
  virtual void Cull() {}
  // Stops the object and takes it off its set's running count (counted again on every call).
  virtual void End();
  virtual bool Interruptable() { return false; }

  // Runs the object and counts it on its set's running count (counted again on every call).
  void Begin();

  int GetState() const { return m_state; }
  int GetSetIndex() const { return m_setIndex; }
  void SetSetIndex(int index) { m_setIndex = index; }

 private:
  int m_state = c_stateStopped;
  int m_setIndex = c_noSet;
};
