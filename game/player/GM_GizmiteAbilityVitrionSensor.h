// The companion ability of bit 34 (id 0x400000000): a sensor.
#pragma once
#include "game/flow/GM_GizmiteAbility.h"

class gmGizmiteAbilityVitrionSensor : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 34;

  explicit gmGizmiteAbilityVitrionSensor(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}
};
