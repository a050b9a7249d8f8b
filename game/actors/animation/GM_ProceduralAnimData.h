// One entry of an actor type's procedural table: the controller's name, its procedural slot (0 to 15) and
// its index in the animation actor, 0xFFFF until the first mixer of the type resolves it.
#pragma once
#include <cstdint>

struct gmProceduralAnimData {
  static constexpr std::uint16_t c_unresolved = 0xFFFF;

  const char* controllerName;
  int slot;
  std::uint16_t controllerIndex;
};
