// The companion ability of bit 26: a companion weapon that fires until the button comes up once it has fired, without
// fire feedback.
#pragma once
#include "game/player/abilities/GM_GizmiteAbilityWeapon.h"

class gmGizmiteAbilityAreaEffectScrambler : public gmGizmiteAbilityWeapon {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 26;

  explicit gmGizmiteAbilityAreaEffectScrambler(gmMorphonActor* actor)
      : gmGizmiteAbilityWeapon(c_id, actor, End_ReleaseFireQuiet) {}
};
