// The companion ability of bit 14 (id 0x4000): a pulse ability (not a weapon).
#pragma once
#include "game/flow/GM_GizmiteAbility.h"

class gmGizmiteAbilityEMPBlast : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 14;

  explicit gmGizmiteAbilityEMPBlast(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}
};
