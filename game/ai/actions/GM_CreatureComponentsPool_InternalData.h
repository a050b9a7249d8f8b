// The pools the components pool sized at level start, in the order it sized them.
#pragma once
#include <cstdint>
#include <vector>

class utObjectPool;

class gmCreatureComponentsPool_InternalData {
 public:
  static constexpr int c_poolRoom = 47;

  gmCreatureComponentsPool_InternalData() { m_pools.reserve(c_poolRoom); }

  // Makes `count` objects (truncated toward zero) and lists the pool.
  void AddPool(utObjectPool* pool, float count);
  // The same with `factor` times the level's actors of the kinds in `kindMask`.
  void AddPool(utObjectPool* pool, float factor, std::uint64_t kindMask);
  const std::vector<utObjectPool*>& GetPools() const { return m_pools; }

 private:
  std::vector<utObjectPool*> m_pools;
};
