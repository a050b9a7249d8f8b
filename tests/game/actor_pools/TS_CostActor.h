// The pool tests' actor: its start-up takes a set number of bytes from the heap, so that its cost in a
// block is known; a pool of them counts what it built and destroyed.
#pragma once
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/pools/GM_ActorPoolBase.h"
#include "game/actors/GM_DamageDetails.h"

#include <functional>

namespace tsActorPools {

class CostActor : public gmActorBase {
 public:
  // Bytes the next start-up takes, and what it runs besides; what an actor's end runs before its bytes go.
  static inline int s_startupBytes = 0;
  static inline std::function<void(CostActor&)> s_startupExtra;
  static inline std::function<void(CostActor&)> s_endExtra;
  static inline int s_built = 0;
  static inline int s_destroyed = 0;

  CostActor() { ++s_built; }
  ~CostActor() override {
    if (s_endExtra) s_endExtra(*this);
    delete[] m_bytes;
    ++s_destroyed;
  }
  void Startup() override {
    if (s_startupBytes > 0) m_bytes = new char[static_cast<std::size_t>(s_startupBytes)];
    if (s_startupExtra) s_startupExtra(*this);
  }
  // Frees the start-up bytes now, as play would.
  void DropBytes() {
    delete[] m_bytes;
    m_bytes = nullptr;
  }
  char* GetBytes() const { return m_bytes; }

  static void Reset() {
    s_startupBytes = 0;
    s_startupExtra = nullptr;
    s_endExtra = nullptr;
    s_built = 0;
    s_destroyed = 0;
  }

 private:
  char* m_bytes = nullptr;
};

class CostPool : public gmActorPoolBase {
 public:
  explicit CostPool(const char* name = "CostPool") : gmActorPoolBase(qorString(name)) {}
  ~CostPool() override { ReleaseAllActors(); }
  gmActorBase* CreateActor() override { return new CostActor; }
};

// What a block holding one CostActor whose start-up took `bytes` reaches: the 16-byte head, then each piece
// rounded up to 16 (the actor, its damage records, the start-up's bytes).
inline int BlockCost(int bytes) {
  const auto round = [](int n) { return (n + 15) & ~15; };
  const int records = gmActorBase_MaxDamageEvents > 0
                          ? round(static_cast<int>(sizeof(gmDamageDetails)) * gmActorBase_MaxDamageEvents)
                          : 0;
  return 16 + round(static_cast<int>(sizeof(CostActor))) + records + (bytes > 0 ? round(bytes) : 0);
}

}  // namespace tsActorPools
