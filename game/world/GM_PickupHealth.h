// A health orb, small or large: touched, it gives the current character the configured energy, sounds and
// goes, its got effect playing where it lay. Left lying past the configured timeout it goes the same way but
// gives nothing. It has no model: its waiting effect is all that is seen of it.
#pragma once
#include "game/world/GM_PickupBase.h"

class gmPickupHealth : public gmPickupBase {
 public:
  static constexpr int c_touchSound = 55;
  static constexpr int c_touchSoundPriority = 5;

  explicit gmPickupHealth(gmPickupType type);
  void OnTouched(gmPlayer* player) override;
  void DoKill() override;
};
