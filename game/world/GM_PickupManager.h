// The level's pickups: companions, energy and collectibles lying in the level.
// Stand-in: the level has none; the manager counts its updates.
#pragma once

class gmPickupManager {
 public:
  gmPickupManager();
  ~gmPickupManager();
  gmPickupManager(const gmPickupManager&) = delete;
  gmPickupManager& operator=(const gmPickupManager&) = delete;

  static gmPickupManager* GetInstance() { return s_instance; }
  void UpdatePickups(float dt);
  int GetUpdateCount() const { return m_updates; }

 private:
  int m_updates = 0;
  static gmPickupManager* s_instance;
};
