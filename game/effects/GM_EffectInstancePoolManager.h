// The level's effect instance pools in three slots (0 the sergeant's sword trail, 1 Skyrend's, 2 Hullox's
// slap trail). One manager, owned by the data-driven effect system; a slot owns its pool, and setting it
// again replaces the old one.
#pragma once

class gmEffectInstancePoolBase;

class gmEffectInstancePoolManager {
 public:
  static constexpr int c_slotCount = 3;

  gmEffectInstancePoolManager();
  // Deletes every pool.
  ~gmEffectInstancePoolManager();
  gmEffectInstancePoolManager(const gmEffectInstancePoolManager&) = delete;
  gmEffectInstancePoolManager& operator=(const gmEffectInstancePoolManager&) = delete;

  static gmEffectInstancePoolManager* GetInstance() { return s_instance; }

  // Takes the pool; a slot outside 0 to 2, or no manager, deletes it.
  static void SetPool(int slot, gmEffectInstancePoolBase* pool);
  // Null outside 0 to 2, when empty or with no manager.
  static gmEffectInstancePoolBase* GetPool(int slot);
  // Deletes every pool.
  static void Clear();

 private:
  gmEffectInstancePoolBase** m_pools;
  static gmEffectInstancePoolManager* s_instance;
};
