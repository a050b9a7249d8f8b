// The game's wrapper of one complete UI: its screens, its update by the frame time while it is active, its
// drawing and the move-out that ends it.
// Stand-in: no screens yet; the UI is done after one update.
#pragma once

class gmUISystemBase {
 public:
  gmUISystemBase() = default;
  virtual ~gmUISystemBase() = default;
  gmUISystemBase(const gmUISystemBase&) = delete;
  gmUISystemBase& operator=(const gmUISystemBase&) = delete;

  // Not yet in its inactive state.
  bool IsActive() const { return m_active; }
  // By the frame time; false once the UI has finished.
  bool Update(float timeStep);
  void Render();
  void SetTransitionOut() { m_active = false; }

  int GetUpdateCount() const { return m_updates; }
  int GetRenderCount() const { return m_renders; }

 protected:
  void SetActive(bool active) { m_active = active; }

 private:
  bool m_active = false;
  int m_updates = 0;
  int m_renders = 0;
};
