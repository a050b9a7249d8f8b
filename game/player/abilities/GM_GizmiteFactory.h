// Turns a companion's id (one set bit) into its ability, built in a buffer the caller owns, through a table of
// 64 creators indexed by the bit number; bits 48 to 63 name no ability. The caller initialises the ability
// and ends it with Uninitialise and an explicit destructor call; the buffer stays its own.
#pragma once
#include "game/player/abilities/GM_GizmiteCreator.h"

#include <cstddef>
#include <cstdint>

class gmGizmiteFactory {
 public:
  static constexpr int c_creatorCount = 64;
  // The alignment of the slot buffers the abilities are built in.
  static constexpr std::size_t c_bufferAlignment = alignof(std::max_align_t);

  // The table: one creator per ability kind (48). A second start-up starts the table afresh.
  static void Startup();
  static void Shutdown();
  static bool IsStarted() { return s_factory != nullptr; }
  // The ability of the id's highest set bit; null for id 0, a bit without an ability, a null buffer or before
  // Startup.
  static gmGizmiteAbility* CreateGizmiteAbility(std::uint64_t id, gmMorphonActor* actor, void* buffer,
                                                unsigned int size);
  // The largest ability's size in bytes (0 before Startup).
  static unsigned int MaxGizmiteAbilitySize();
  // The position of the highest set bit; −1 for 0.
  static int BitIndex(std::uint64_t id);

 private:
  template <typename T>
  static void Register();

  static gmGizmiteCreatorBase** s_factory;
};
