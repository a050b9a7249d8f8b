// The fixed tuning of one Gizmite (companion robot): its link slot and team, its ability's charge and
// recharge times, its bonuses, its sound bank and name. Read from a "Gizmite" object of "MetaGame.tdb".
#pragma once
#include "foundation/support/QOR_String.h"

#include <cstdint>

class dbObject;

class gmMetaGameGizmiteStaticData {
 public:
  // The largest "Gizmite" ordinal: ordinal k describes the Gizmite whose identifier is 1 << (k - 1).
  static constexpr int c_maxOrdinal = 48;

  // The identifier of ordinal k; 0 for an ordinal outside 1 to 48.
  static std::uint64_t IdentifierOfOrdinal(int ordinal);

  void Gather(const dbObject& object);

  qorString GetToneLibrary() const { return m_toneLibrary; }
  qorString GetNameKey() const { return m_name; }

  int m_powerCost = 10;
  // The identifier (one bit set) of the object's "Gizmite" ordinal.
  std::uint64_t m_gizmite = 0;
  int m_activationType = -1;
  int m_slot = -1;
  int m_team = -1;
  int m_icon = -1;
  bool m_equipInHQ = true;
  int m_restrictToButton = 0;
  float m_rechargeTime = 0.0f;
  float m_coolDownTime = 0.0f;
  float m_coolDownTimeDepleted = 0.0f;
  float m_minimumChargeToUse = 0.0f;
  float m_chargeDrainTime = 0.0f;
  float m_minimumChargeToUsePerShot = 0.0f;
  int m_segments = 1;
  float m_sidekickRechargeTime = 0.0f;
  float m_sidekickCoolDownTime = 0.0f;
  float m_sidekickCoolDownTimeDepleted = 0.0f;
  float m_sidekickMinimumChargeToUse = 0.0f;
  float m_sidekickChargeDrainTime = 0.0f;
  int m_sidekickSegments = 1;
  int m_recoilType = 0;
  qorString m_toneLibrary;
  qorString m_name;
  int m_paletteIndex = 0;
  float m_absorbPercentage = 0.0f;
  float m_maxAbsorbPerHit = 0.0f;
  float m_maxDamageToAbsorb = 0.0f;
  // Fractions: the data gives them in percent.
  float m_rangeBonus = 0.0f;
  float m_meleeDamageBonus = 0.0f;
  float m_timeActive = 0.0f;
  float m_healthRegenPerSecond = 0.0f;
  float m_fusebondedHealthRegenPerSecond = 0.0f;
  int m_crosshairIndex = 0;
  // The data is expected to give it; until it does, the first node.
  int m_nodeToKeepIndex = 0;
};
