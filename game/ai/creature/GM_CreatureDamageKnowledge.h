// What a creature remembers of the last damage it took: who dealt it, its type bits, when, two words
// copied from the details, whether it was a big hit and whether it is still to be reacted to, and its
// direction.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>

class gmCreatureBase;
class gmDamageDetails;

class gmCreatureDamageKnowledge {
 public:
  static constexpr std::uint32_t c_flagBigHit = 0x1u;
  static constexpr std::uint32_t c_flagRecorded = 0x2u;

  // The hit, now; fatal (after a line naming the damage type) when the details lack the attacker the type
  // needs.
  void Record(const gmDamageDetails& details, float maxHealth, float bigHitFraction, float now);
  void Clear();

  gmCreatureBase* attacker = nullptr;
  std::uint32_t damageType = 1;
  float time = -1.0f;
  std::int32_t weaponType = 0;
  std::int32_t comboIndex = 0;
  std::uint32_t flags = 0;
  mlVector3D direction = mlVector3DZero;
};
