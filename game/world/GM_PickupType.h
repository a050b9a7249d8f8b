// The kinds of pickup a level holds, by number: 0 and 1 the small and large health orbs, 2 sidekick energy,
// 3 a Lorechip data item, 4 to 51 the disk of one Gizmite each; 52 is no pickup.
#pragma once
#include <cstdint>

using gmPickupType = int;

inline constexpr gmPickupType gmPickupType_HealthSmall = 0;
inline constexpr gmPickupType gmPickupType_HealthLarge = 1;
inline constexpr gmPickupType gmPickupType_SidekickJuice = 2;
inline constexpr gmPickupType gmPickupType_Data = 3;
inline constexpr gmPickupType gmPickupType_FirstGizmite = 4;
inline constexpr gmPickupType gmPickupType_Count = 52;
inline constexpr gmPickupType gmPickupType_None = 52;

// The Gizmite identifier (one bit) a pickup type carries: 1 << (type - 4) for a disk, 0 for every other type.
inline std::uint64_t gmPickupGizmiteIdentifier(gmPickupType type) {
  return type >= gmPickupType_FirstGizmite && type < gmPickupType_Count ? 1ull << (type - gmPickupType_FirstGizmite)
                                                                        : 0ull;
}
