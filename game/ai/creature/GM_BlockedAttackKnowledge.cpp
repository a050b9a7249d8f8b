/*
 * Notes a blocked attack's type, direction and time, and whether it was a big hit; flags are only
 * added here.
 */
#include "game/ai/creature/GM_BlockedAttackKnowledge.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_DamageDetails.h"

void gmBlockedAttackKnowledge::Record(const gmDamageDetails& details, float maxHealth, float bigHitFraction,
                                      float now) {
  const std::uint32_t type = static_cast<std::uint32_t>(details.hitType);
  damageType = type;
  flags |= c_flagRecorded;
  // The check on maxHealth avoids dividing by zero. With a fraction of 0.25, 30 damage against 120
  // health just counts as big.
  if (maxHealth > 0.0f && details.amount / maxHealth >= bigHitFraction) flags |= c_flagBigHit;
  if (details.attacker == nullptr && details.weapon == nullptr) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmBlockedAttackKnowledge: blocked damage of type 0x%X names no attacker\n", static_cast<unsigned>(type)));
    qorFatalErrorMinimal();
  }
  direction = details.direction;
  time = now;
}
