// The mind of the shield-arm soldier: it patrols (its own far-wandering patrol, or the squad's), closes in
// on an opponent it has noticed from afar (0x10, leading the way to the enemy), fights once within 40 units
// (0x20, rounding the opponent up), falls back to closing in when the opponent was last seen beyond 100,
// searches (0x8, investigating a sound with 0x100) and gives up after "MaxSearchTime". Alerted, it sees
// √6 times as far as its "VisibleRange".
//
// Each change is told on the debug output, with the creature's object id:
//   "gmCreatureShieldArm: <id> mode <flags> -> <flags>"   (the state flags, hexadecimal)
//   "gmCreatureShieldArm: <id> goal <from> -> <to>"        (goal slots, 23 for none)
//   "gmCreatureShieldArm: <id> ball on" and "... ball off" as its reflecting sphere comes and goes
//   "gmCreatureShieldArm: <id> lasers <n> at (x, y)"       (each volley of both lasers, where it stands)
#pragma once
#include "game/ai/creature/GM_AIGoalParameters.h"
#include "game/enemies/soldiers/GM_CreatureShadeling.h"

#include <cstdint>

class gmCreatureShieldArm : public gmCreatureShadeling {
 public:
  static constexpr std::uint64_t c_creatureType = 0x20000ull;
  static constexpr std::uint64_t c_closingIn = 0x10ull;
  // The flags a change of mode replaces, and those that make the creature alert.
  static constexpr std::uint64_t c_exclusiveFlags = 0x0C00013Aull;
  static constexpr std::uint64_t c_alertFlags = 0x0C000038ull;
  static constexpr float c_alertSightFactor = 6.0f;
  static constexpr int c_defaultVisibleRange = 100;
  static constexpr float c_defaultMaxSearchTime = 90.0f;
  // Combat falls back to closing in beyond 100 units; closing in turns to combat within 40.
  static constexpr float c_tooFarSquared = 10000.0f;
  static constexpr float c_closeEnoughSquared = 1600.0f;
  static constexpr float c_aggressiveAbove = 40.0f;
  static constexpr std::uint64_t c_giveUp = 0x1002ull;
  static constexpr float c_patrolWanderChance = 0.5f;
  // The robot's vehicle state: closing in on a robot in vehicle form never turns to combat by distance.
  static constexpr int c_robotVehicleState = 8;

  explicit gmCreatureShieldArm(const dbObject* object);
  ~gmCreatureShieldArm() override;

  void UpdateDecisionLogic(float dt) override;
  void UpdateGoals(float dt) override;
  void SetupCreatureTraits() override;
  void DoStateChange(std::uint64_t newFlags) override;
  void SetupInitialState() override;

  void UpdatePatrolSearchLogic();

  float GetBaseSightRangeSquared() const { return m_baseSightRangeSquared; }

 private:
  bool ActorIsAlert() const;
  void ReportChanges();

  float m_baseSightRangeSquared;
  gmAIGoalParameters m_goalParameters;
  std::uint64_t m_reportedFlags = 0;
  gmAiGoalType m_reportedGoal = AIGOAL_NONE;
  bool m_reportedBall = false;
  int m_reportedVolleys = 0;
  bool m_reported = false;
};
