// The gun turrets of the ship boss's fight: unmanned turrets that cannot be damaged and fire the boss's mortar
// shells without needing to notice or see the robot. Their traits are the type's, read from the first one
// placed; they fire only while the robot is inside their attack range (AI state flag 0x20 marks it).
#pragma once
#include "game/actors/actors/GM_TurretTraits.h"
#include "game/actors/creatures/GM_CreatureTurretUnmanned.h"

class gmCreatureTurretHulloxGuns : public gmCreatureTurretUnmanned {
 public:
  static constexpr std::uint64_t c_creatureType = 0x200000000ull;
  static constexpr std::uint64_t c_initialFlags = 0x1000ull;
  static constexpr std::uint64_t c_inRangeFlag = 0x20ull;

  explicit gmCreatureTurretHulloxGuns(const dbObject* object);
  ~gmCreatureTurretHulloxGuns() override;

  // Nothing hurts them.
  void TakeDamage(const gmDamageDetails&) override {}
  void UpdateDecisionLogic(float dt) override;
  void SetupInitialState() override;
  void SetupCreatureTraits() override;

  static gmTurretTraits& Traits() { return s_traits; }

 private:
  static gmTurretTraits s_traits;
};
