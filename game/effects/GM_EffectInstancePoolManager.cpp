/*
 * Keeps the effect instance pools in a fixed array of slots, reached through static calls that go
 * to the current manager. A pool passed to SetPool belongs to the manager from then on, even when
 * the call refuses it.
 */
#include "game/effects/GM_EffectInstancePoolManager.h"

#include "game/effects/GM_EffectInstancePoolBase.h"

gmEffectInstancePoolManager* gmEffectInstancePoolManager::s_instance = nullptr;

// The trailing parentheses null the slots, so deleting an unset one does nothing.
gmEffectInstancePoolManager::gmEffectInstancePoolManager() : m_pools(new gmEffectInstancePoolBase*[c_slotCount]()) {
  s_instance = this;
}

gmEffectInstancePoolManager::~gmEffectInstancePoolManager() {
  if (s_instance == this) s_instance = nullptr;
  for (int i = 0; i < c_slotCount; ++i) delete m_pools[i];
  delete[] m_pools;
}

void gmEffectInstancePoolManager::SetPool(int slot, gmEffectInstancePoolBase* pool) {
  if (s_instance == nullptr || slot < 0 || slot >= c_slotCount) {
    delete pool;
    return;
  }
  // The old pool dies first, so never pass the pool the slot already holds.
  delete s_instance->m_pools[slot];
  s_instance->m_pools[slot] = pool;
}

gmEffectInstancePoolBase* gmEffectInstancePoolManager::GetPool(int slot) {
  return s_instance != nullptr && slot >= 0 && slot < c_slotCount ? s_instance->m_pools[slot] : nullptr;
}

void gmEffectInstancePoolManager::Clear() {
  if (s_instance == nullptr) return;
  for (int i = 0; i < c_slotCount; ++i) {
    delete s_instance->m_pools[i];
    s_instance->m_pools[i] = nullptr;
  }
}
