// The home world's towers, placed at the location manager's tower locations.
// Stand-in: no towers; it keeps whether it was initialised and counts its updates.
#pragma once

class gmFerronisTowerManager {
 public:
  virtual ~gmFerronisTowerManager() = default;
  void Initialise() { m_initialised = true; }
  virtual void Update() { ++m_updates; }
  bool IsInitialised() const { return m_initialised; }
  int GetUpdateCount() const { return m_updates; }

 private:
  bool m_initialised = false;
  int m_updates = 0;
};
