// The medium cloned soldier's mind (also the grenade soldier's). Each decision it reads its knowledge model's
// messages and what it knows of the opponent and puts itself in one mode (patrol, search, combat in the open
// or from cover, fleeing an explosion, gathering friends, following a friend who called, riding a seat), then
// turns the mode into a goal: in combat shooting, shooting from cover, or a melee once it holds the melee token.
// Its equipment word, read from its placement ("HasShield" 0x1, "HasGrenades" 0x2), arms its body: the riot
// shield's health and the grenade command. A soldier whose riot shield stands never takes cover.
// Debug lines: "gmCreatureMediumGrunt.mode <id> <mode> flags 0x<flags>" at each change of mode,
// "gmCreatureMediumGrunt.goal <id> <goal>" at each change of goal, "gmCreatureMediumGrunt.incover <id> takes|leaves
// cover at (x, y) threshold <t>" as it goes into and out of cover, "gmCreatureMediumGrunt.cover <id> <state> at
// (x, y) point (x, y)" at each change of the cover goal's state and "gmCreatureMediumGrunt.volley <id> <count> at
// (x, y)" for each volley of its looping attack. Offered a seat (message 14 from a jet bike, 16 from a manned
// turret) it takes it through the seat goal, which walks it there, jumps it in and mounts it.
#pragma once
#include "game/enemies/soldiers/GM_CreatureShadeling.h"

#include <cstdint>

class gmCreatureBaseStaticData;

class gmCreatureMediumGrunt : public gmCreatureShadeling {
 public:
  static constexpr std::uint64_t c_creatureType = 0x800ull;
  // The equipment word's bits.
  static constexpr std::uint32_t c_equipShield = 0x1u;
  static constexpr std::uint32_t c_equipGrenades = 0x2u;

  // The flee countdown's ranges (seconds): a grenade soldier reacts sooner.
  static constexpr float c_fleeLow = 0.1f;
  static constexpr float c_fleeHigh = 0.2f;
  static constexpr float c_fleeLowGrenades = 0.0f;
  static constexpr float c_fleeHighGrenades = 0.1f;
  // An unaware soldier's countdown runs at this rate.
  static constexpr float c_unawareFleeRate = 0.3f;
  // Seconds without a projectile after which a spent countdown is drawn again.
  static constexpr float c_fleeRecovery = 4.0f;

  // Cover: the threshold's range (plus the distance outside the zone), the one while creatures always use
  // cover, the timers' ranges, the suitabilities that send a freshly attacked soldier into cover (the second
  // below c_lowHealthFraction of its health), and how recent that attack must be.
  static constexpr float c_coverThresholdLow = 45.0f;
  static constexpr float c_coverThresholdHigh = 65.0f;
  static constexpr float c_alwaysCoverThreshold = 20.0f;
  static constexpr float c_coverTimerLow = 10.0f;
  static constexpr float c_coverTimerHigh = 30.0f;
  static constexpr float c_outsideZoneTimerLow = 3.0f;
  static constexpr float c_outsideZoneTimerHigh = 5.0f;
  static constexpr float c_coverTimerHold = 10.0f;
  static constexpr float c_leftCoverThreshold = 100.0f;
  static constexpr float c_attackedCoverSuitability = 60.0f;
  static constexpr float c_lowHealthCoverSuitability = 45.0f;
  static constexpr float c_lowHealthFraction = 0.2f;
  static constexpr float c_attackedRecently = 1.0f;
  // Above this aggression a fighter is aggressive.
  static constexpr float c_aggressiveAbove = 40.0f;
  // Melee only nearer than this (squared).
  static constexpr float c_meleeRangeSquared = 100.0f;
  static constexpr float c_defaultMaxSearchTime = 90.0f;

  explicit gmCreatureMediumGrunt(const dbObject* data);
  ~gmCreatureMediumGrunt() override;

  // The type's riot-shield tuning, read by its body: the health a shield starts with (before the body's
  // health multiplier) and what it regrows a second; the type's "ShieldHealth" and "ShieldRegenerationRate".
  static float s_riotShieldInitialHealth;
  static float s_riotShieldRegenerationRate;
  void StaticStartup() override;
  void StaticShutdown() override;
  bool HasPerformedStaticStartup() const override { return s_staticData != nullptr; }
  gmCreatureBaseStaticData* StaticData() const override { return s_staticData; }

  void UpdateDecisionLogic(float dt) override;
  void UpdateGoals(float dt) override;
  void SetupCreatureTraits() override;
  void DoStateChange(std::uint64_t newFlags) override;
  void SetupInitialState() override;
  void FleeExplosionDecisionLogic(float dt) override;
  bool CanEvadeExplosions() const override { return true; }
  void UpdatePatrolSearchLogic();

  std::uint32_t GetEquipment() const { return m_equipment; }
  bool HasGathered() const { return m_gathered; }
  gmCreatureBase* GetFollowedFriend() const { return m_followedFriend; }
  float GetCoverThreshold() const { return m_coverThreshold; }
  float GetCoverTimer() const { return m_coverTimer; }
  float GetFleeCountdown() const { return m_fleeCountdown; }
  bool IsInCover() const;
  // The flee countdown's range for this soldier.
  float FleeLow() const { return (m_equipment & c_equipGrenades) != 0 ? c_fleeLowGrenades : c_fleeLow; }
  float FleeHigh() const { return (m_equipment & c_equipGrenades) != 0 ? c_fleeHighGrenades : c_fleeHigh; }

 protected:
  void DoInitialise() override;

 private:
  // While seated in a manned turret: no plan, no command, no messages kept.
  void SitInTurret();
  void DrawFleeCountdown() { m_fleeCountdown = Uniform(FleeLow(), FleeHigh()); }
  void Reset() { ResetBehaviour(false); }
  void UpdateCoverLogic(float dt);
  void TakeCover();
  void LeaveCover();
  // Whether the body still has riot-shield health.
  bool ShieldStands() const;
  // How far the soldier stands outside the active combat zone (0 inside or without one).
  float DistanceOutsideZone() const;
  gmAiGoalType ChooseCombatGoal();
  // Seated on a jet bike (booked and mounted).
  bool RidesJetBike() const;
  // Off the bike: the riding pose ends.
  void LeaveJetBike();
  bool MeleeAllowed();
  // The debug lines.
  void ReportMode();
  void ReportGoal();
  void ReportCover(bool taken);
  void ReportCoverGoalAndVolleys();

  static gmCreatureBaseStaticData* s_staticData;

  bool m_gathered = false;
  gmCreatureBase* m_followedFriend = nullptr;
  float m_coverThreshold = 0.0f;
  float m_coverTimer = 0.0f;
  float m_fleeCountdown = 0.0f;
  std::uint32_t m_equipment = 0;

  // What the debug lines last said.
  std::uint64_t m_reportedMode = ~0ull;
  gmAiGoalType m_reportedGoal = AIGOAL_NONE;
  int m_reportedCoverState = -1;
  int m_reportedVolleys = 0;
};
