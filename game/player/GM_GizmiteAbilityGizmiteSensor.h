// The companion ability of bit 38 (id 0x4000000000): a sensor.
#pragma once
#include "game/flow/GM_GizmiteAbility.h"

class gmGizmiteAbilityGizmiteSensor : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 38;

  explicit gmGizmiteAbilityGizmiteSensor(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}
};
