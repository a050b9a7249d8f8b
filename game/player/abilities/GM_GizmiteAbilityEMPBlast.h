// The companion ability of bit 14 (id 0x4000): an EMP blast set off around the player's creature at each
// pulse; not a weapon of the gun arm.
#pragma once
#include "game/player/abilities/GM_GizmiteAbility.h"

class gmGizmiteAbilityEMPBlast : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 14;

  explicit gmGizmiteAbilityEMPBlast(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}

  // Registers a blast at the creature's position with the EMP blast type's manager, when there is one.
  void DoPulse(gmMorphonData& data, float dt) override;
};
