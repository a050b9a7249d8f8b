#include "game/effects/GM_EffectInstancePoolManager.h"

#include "game/effects/GM_EffectInstancePoolBase.h"

gmEffectInstancePoolBase* gmEffectInstancePoolManager::s_pools[c_slotCount] = {};

void gmEffectInstancePoolManager::SetPool(int slot, gmEffectInstancePoolBase* pool) {
  if (slot < 0 || slot >= c_slotCount) {
    delete pool;
    return;
  }
  delete s_pools[slot];
  s_pools[slot] = pool;
}

gmEffectInstancePoolBase* gmEffectInstancePoolManager::GetPool(int slot) {
  return slot >= 0 && slot < c_slotCount ? s_pools[slot] : nullptr;
}

void gmEffectInstancePoolManager::Clear() {
  for (gmEffectInstancePoolBase*& pool : s_pools) {
    delete pool;
    pool = nullptr;
  }
}
