// The level's effect instance pools in three slots (0 the sergeant's sword trail, 1 Skyrend's, 2 Hullox's
// slap trail). A slot owns its pool; setting it again replaces the old one.
#pragma once

class gmEffectInstancePoolBase;

class gmEffectInstancePoolManager {
 public:
  static constexpr int c_slotCount = 3;

  // Takes the pool; a slot outside 0 to 2 deletes it.
  static void SetPool(int slot, gmEffectInstancePoolBase* pool);
  // Null outside 0 to 2 or when empty.
  static gmEffectInstancePoolBase* GetPool(int slot);
  // Deletes every pool.
  static void Clear();

 private:
  static gmEffectInstancePoolBase* s_pools[c_slotCount];
};
