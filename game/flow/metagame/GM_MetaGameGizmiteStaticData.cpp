/*
 * Reads the tuning of one Gizmite from a data object: its identity, slot and team, its charge and
 * cooldown times, a parallel set for sidekick use, and its bonuses. Most values are stored as
 * read, with the present value as the fallback for a missing field. Two kinds are converted on the
 * way in: the Gizmite's number becomes a single-bit identifier, and the range and melee bonuses
 * become fractions.
 */
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"

#include "files/data/DB_Object.h"
#include "game/flow/UT_Gather.h"

namespace gmMetaGameGizmiteStaticDataImpl {

constexpr float kPercent = 100.0f;

}  // namespace gmMetaGameGizmiteStaticDataImpl

// Ordinals count from 1, so ordinal 1 is bit 0 and ordinal 40 is bit 39, the range Gizmite of the
// bonus modifiers. An ordinal outside the range gives 0, an identifier with no bit set. The shift
// needs the 64-bit one, as ordinals above 32 would not fit a 32-bit value.
std::uint64_t gmMetaGameGizmiteStaticData::IdentifierOfOrdinal(int ordinal) {
  if (ordinal < 1 || ordinal > c_maxOrdinal) return 0;
  return 1ull << (ordinal - 1);
}

void gmMetaGameGizmiteStaticData::Gather(const dbObject& object) {
  using gmMetaGameGizmiteStaticDataImpl::kPercent;
  m_powerCost = utGather(object, "PowerCost", m_powerCost);
  // The field is tested first because the fallback ordinal 0 would turn into identifier 0 and wipe
  // the one already held.
  if (object.GetData("Gizmite") != nullptr) m_gizmite = IdentifierOfOrdinal(utGatherEnum(object, "Gizmite", 0));
  m_activationType = utGatherEnum(object, "ActivationType", m_activationType);
  m_slot = utGatherEnum(object, "Slot", m_slot);
  // Stored as read, with no range check here; the health bonus skips a team number outside its
  // range.
  m_team = utGatherEnum(object, "Team", m_team);
  m_icon = utGatherEnum(object, "Icon", m_icon);
  m_equipInHQ = utGather(object, "EquipInHQ", m_equipInHQ);
  m_restrictToButton = utGatherEnum(object, "RestrictToButton", m_restrictToButton);
  m_rechargeTime = utGather(object, "RechargeTime", m_rechargeTime);
  m_coolDownTime = utGather(object, "CoolDownTime", m_coolDownTime);
  m_coolDownTimeDepleted = utGather(object, "CoolDownTimeDepleted", m_coolDownTimeDepleted);
  m_minimumChargeToUse = utGather(object, "MinimumChargeToUse", m_minimumChargeToUse);
  m_chargeDrainTime = utGather(object, "ChargeDrainTime", m_chargeDrainTime);
  m_minimumChargeToUsePerShot = utGather(object, "MinimumChargeToUsePerShot", m_minimumChargeToUsePerShot);
  m_segments = utGather(object, "Segments", m_segments);
  m_sidekickRechargeTime = utGather(object, "SidekickRechargeTime", m_sidekickRechargeTime);
  m_sidekickCoolDownTime = utGather(object, "SidekickCoolDownTime", m_sidekickCoolDownTime);
  m_sidekickCoolDownTimeDepleted = utGather(object, "SidekickCoolDownTimeDepleted", m_sidekickCoolDownTimeDepleted);
  m_sidekickMinimumChargeToUse = utGather(object, "SidekickMinimumChargeToUse", m_sidekickMinimumChargeToUse);
  m_sidekickChargeDrainTime = utGather(object, "SidekickChargeDrainTime", m_sidekickChargeDrainTime);
  m_sidekickSegments = utGather(object, "SidekickSegments", m_sidekickSegments);
  m_recoilType = utGatherEnum(object, "RecoilType", m_recoilType);
  m_toneLibrary = utGather(object, "ToneLibrary", m_toneLibrary);
  m_name = utGather(object, "Name", m_name);
  m_paletteIndex = utGather(object, "PaletteIndex", m_paletteIndex);
  m_absorbPercentage = utGather(object, "AbsorbPercentage", m_absorbPercentage);
  m_maxAbsorbPerHit = utGather(object, "MaxAbsorbPerHit", m_maxAbsorbPerHit);
  m_maxDamageToAbsorb = utGather(object, "MaxDamageToAbsorb", m_maxDamageToAbsorb);
  // The data holds percent and the member a fraction: 25 is stored as 0.25. The fallback is scaled
  // up first so that the division brings a missing field back to its present value; without that,
  // each reading would shrink it a hundredfold.
  m_rangeBonus = utGather(object, "RangeBonus", m_rangeBonus * kPercent) / kPercent;
  // Scaled in the same way, so the melee multiplier can add it directly: 25 in the data makes 1.25
  // for one linked Gizmite.
  m_meleeDamageBonus = utGather(object, "MeleeDamageBonus", m_meleeDamageBonus * kPercent) / kPercent;
  m_timeActive = utGather(object, "TimeActive", m_timeActive);
  m_healthRegenPerSecond = utGather(object, "HealthRegenPerSecond", m_healthRegenPerSecond);
  m_fusebondedHealthRegenPerSecond =
      utGather(object, "FusebondedHealthRegenPerSecond", m_fusebondedHealthRegenPerSecond);
  m_crosshairIndex = utGatherEnum(object, "CrosshairIndex", m_crosshairIndex);
  m_nodeToKeepIndex = utGather(object, "NodeToKeepIndex", m_nodeToKeepIndex);
}
