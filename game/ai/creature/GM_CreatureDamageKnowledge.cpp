/*
 * Keeps the last hit a creature took, overwriting the earlier one with each Record. A hit that
 * names nobody responsible stops the program unless its type has the 0x4000 bit, so later readers
 * can rely on the attacker for other types. Clear puts back the values of an unused record.
 */
#include "game/ai/creature/GM_CreatureDamageKnowledge.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_DamageDetails.h"

namespace gmCreatureDamageKnowledgeImpl {
[[noreturn]] void MissingAttacker(std::uint32_t type) {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmCreatureDamageKnowledge: damage of type 0x%X names no attacker\n", static_cast<unsigned>(type)));
  qorFatalErrorMinimal();
}
}  // namespace gmCreatureDamageKnowledgeImpl

void gmCreatureDamageKnowledge::Clear() {
  attacker = nullptr;
  damageType = 1;
  time = -1.0f;
  weaponType = 0;
  comboIndex = 0;
  flags = 0;
  direction = mlVector3DZero;
}

void gmCreatureDamageKnowledge::Record(const gmDamageDetails& details, float maxHealth, float bigHitFraction,
                                       float now) {
  const std::uint32_t type = static_cast<std::uint32_t>(details.hitType);
  damageType = type;
  // Flags are only added here, so a big hit stays marked through smaller ones until Clear.
  flags |= c_flagRecorded;
  // With a fraction of 0.25, 30 damage out of 120 health counts as big.
  if (maxHealth > 0.0f && details.amount / maxHealth >= bigHitFraction) flags |= c_flagBigHit;
  const bool hasProjectile = details.weapon != nullptr;
  if (type == 0x10u) {
    if (!hasProjectile && details.attacker == nullptr) gmCreatureDamageKnowledgeImpl::MissingAttacker(type);
    attacker = details.weaponOwner;
  } else if (type == 0x6u || type == 0x2C0u || type == 0x100u) {
    if (details.attacker == nullptr) gmCreatureDamageKnowledgeImpl::MissingAttacker(type);
    attacker = details.attacker;
  }
  // This general rule has the last word: the weapon's owner goes before the named attacker.
  if (hasProjectile)
    attacker = details.weaponOwner;
  else if (details.attacker != nullptr)
    attacker = details.attacker;
  else if ((type & 0x4000u) == 0)
    gmCreatureDamageKnowledgeImpl::MissingAttacker(type);
  direction = details.direction;
  weaponType = details.weaponType;
  comboIndex = details.attackValue;
  time = now;
}
