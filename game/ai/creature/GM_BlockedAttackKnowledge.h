// What a creature remembers of the last attack it blocked: big hit and recorded flags, its damage type,
// when, and its direction.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>

class gmDamageDetails;

class gmBlockedAttackKnowledge {
 public:
  static constexpr std::uint32_t c_flagBigHit = 0x1u;
  static constexpr std::uint32_t c_flagRecorded = 0x2u;

  // Fatal (after a line naming the damage type) for details with neither attacker nor projectile.
  void Record(const gmDamageDetails& details, float maxHealth, float bigHitFraction, float now);

  std::uint32_t flags = 0;
  std::uint32_t damageType = 1;
  float time = -1.0f;
  mlVector3D direction = mlVector3DZero;
};
