// The level's area damage: explosions, EMP spheres and the melee attacks' collision spheres that reach
// everything within them, each target damaged once.
// Stand-in: it records its start-up with its sizes, its clean-ups and its shut-down; no sphere exists yet.
#pragma once

class gmAreaDamageSystem {
 public:
  // Notes "gmAreaDamageSystem::Startup <areas> <melee handlers>".
  void Startup(int areaCount, int meleeHandlerCount);
  void Shutdown();
  // Ends the spent spheres after the collision update.
  void CleanupAfterCallbacks();

  int GetAreaCount() const { return m_areaCount; }
  int GetMeleeHandlerCount() const { return m_meleeHandlerCount; }
  bool IsStarted() const { return m_started; }

 private:
  int m_areaCount = 0;
  int m_meleeHandlerCount = 0;
  bool m_started = false;
};
