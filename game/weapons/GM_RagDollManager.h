// The ragdolls of the level's creatures: made and owned by the game's animation manager, switched on for the
// level's play and off at its end, stepped each frame.
// Stand-in: no ragdoll exists yet; it keeps only whether ragdolls may be used.
#pragma once

class gmRagDollManager {
 public:
  // Becomes the single instance, ragdolls not yet in use.
  gmRagDollManager();
  ~gmRagDollManager();
  gmRagDollManager(const gmRagDollManager&) = delete;
  gmRagDollManager& operator=(const gmRagDollManager&) = delete;

  static gmRagDollManager* GetInstance() { return s_instance; }

  void Startup() { m_enabled = true; }
  void Shutdown() { m_enabled = false; }
  bool IsEnabled() const { return m_enabled; }
  // Steps the active ragdolls: nothing to do.
  static void Update(float) {}

 private:
  static gmRagDollManager* s_instance;
  bool m_enabled = false;
};
