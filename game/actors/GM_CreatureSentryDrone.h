// The sentry drone.
// Stand-in: a creature of its type bits only; its behaviour comes with its own subsystem.
#pragma once
#include "game/actors/GM_CreatureBase.h"

class gmCreatureSentryDrone : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x1000000ull;

  explicit gmCreatureSentryDrone(const dbObject* object);
};
