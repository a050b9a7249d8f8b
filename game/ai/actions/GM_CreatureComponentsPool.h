// Sizes every action pool (and the path results' pool) when a level starts, from the number of actors of
// each creature kind that the level's actor pools hold, and empties them when it ends. Pools grow by one
// object whenever they are asked for more, so the sizes are the level's budget, not a limit.
#pragma once
#include <cstdint>

class gmCreatureComponentsPool_InternalData;

class gmCreatureComponentsPool {
 public:
  static constexpr std::uint64_t c_flyerKinds = 0x04040000ull;
  static constexpr std::uint64_t c_droneKinds = 0x01000000ull;
  static constexpr std::uint64_t c_helicopterBossKinds = 0x04000000ull;

  static void Startup();
  static void Shutdown();
  // Null while no level runs.
  static gmCreatureComponentsPool_InternalData* GetData() { return s_data; }

 private:
  static gmCreatureComponentsPool_InternalData* s_data;
};
