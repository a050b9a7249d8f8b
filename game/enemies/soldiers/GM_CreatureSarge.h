// The sergeant's mind, the cloned soldiers' officer: he fights with a sword and shoulder missiles, signals with
// flares, may wear a stealth suit and leads a squad of soldiers, whose squad-command goal he takes. Once his
// squad has been cut down to a quarter of its first strength he calls in his reinforcements, the creatures
// his placement "Links" to (once). He flees nearby explosions after a short countdown and duels the player
// with his sword when the player comes within 55 units and he holds the melee token. A rule of his goal
// choice whose goal slot he lacks is skipped.
// Debug lines: "gmCreatureSarge.mode <id> <mode> flags 0x<flags>" at each change of mode,
// "gmCreatureSarge.goal <id> <goal> flags 0x<flags>" at each change of goal, "gmCreatureSarge.cloak <id> on|off" as his
// stealth suit switches, "gmCreatureSarge.squad <id> leaves his squad of <n>" and
// "gmCreatureSarge.reinforcements <id> calls with <n> of <initial> left".
#pragma once
#include "game/enemies/soldiers/GM_CreatureShadeling.h"

#include <cstdint>
#include <vector>

class gmCreatureBaseStaticData;

class gmCreatureSarge : public gmCreatureShadeling {
 public:
  static constexpr std::uint64_t c_creatureType = 0x10000ull;
  // The modes one exclusive change replaces: patrol, search, combat, investigate, gathering friends,
  // following a friend, fleeing an explosion.
  static constexpr std::uint64_t c_exclusiveModes = 0x40C00012Aull;
  // A change into any of search, combat, gathering, following or fleeing makes the body alert.
  static constexpr std::uint64_t c_alertModes = 0x40C000028ull;
  // Where his suit is off whatever his health: the 0x100000 state and dying.
  static constexpr std::uint64_t c_suitOffFlags = 0x100000ull | 0x2000ull;
  static constexpr float c_suitOffHealthFraction = 0.25f;
  static constexpr float c_defaultMaxSearchTime = 90.0f;
  static constexpr std::uint64_t c_giveUp = 0x1002ull;
  static constexpr float c_aggressiveAbove = 40.0f;
  static constexpr float c_meleeRangeSquared = 3025.0f;
  static constexpr float c_ragdollRecovery = 3.0f;
  static constexpr float c_reinforcementFraction = 0.25f;
  static constexpr float c_fleeHigh = 2.0f;
  static constexpr float c_unawareFleeRate = 0.3f;
  // The weapon-trait value (0.9 by default) and the ragdoll attack-reaction types.
  static constexpr float c_traitsValue = 1.0f;
  static constexpr std::uint32_t c_ragdollAttackReactions = 0x1BC4u;

  explicit gmCreatureSarge(const dbObject* data);
  ~gmCreatureSarge() override;

  void StaticStartup() override;
  void StaticShutdown() override;
  bool HasPerformedStaticStartup() const override { return s_staticData != nullptr; }
  gmCreatureBaseStaticData* StaticData() const override { return s_staticData; }

  // The AI's start-up, then the reinforcement links read.
  void Startup(const dbObject* object) override;
  void ValidateStateFlag() override {}
  void UpdateDecisionLogic(float dt) override;
  void UpdateGoals(float dt) override;
  bool CanPerformAction(gmAIActionType type) override;
  void SetupCreatureTraits() override;
  void DoStateChange(std::uint64_t newFlags) override;
  void FleeExplosionDecisionLogic(float dt) override;
  bool CanEvadeExplosions() const override { return true; }
  bool ConsiderEarlyOutOnDecisionLogic() override;
  void SetupInitialState() override;
  virtual std::uint64_t GetCreatureType() const { return c_creatureType; }

  void UpdatePatrolSearchLogic();

  const std::vector<gmCreatureBase*>& GetReinforcements() const { return m_reinforcements; }
  bool AreReinforcementsAvailable() const { return m_reinforcementsAvailable; }
  int GetInitialSquadSize() const { return m_initialSquadSize; }
  bool HasHeardAlarm() const { return m_alarmHeard; }
  float GetFleeCountdown() const { return m_fleeCountdown; }
  // Whether the suit should be on now (false without a suit).
  bool WantsStealthSuitOn() const;
  // Why the suit should be off now, null when it should be on.
  const char* StealthSuitOffReason() const;

 protected:
  void DoInitialise() override;

 private:
  bool BodyIsAlert() const;
  void UpdateStealthSuit();
  bool MeleeAllowed();
  bool ReinforcementsDue() const;
  // The goal if the creature has its slot, else none.
  gmAiGoalType IfHeld(gmAiGoalType goal) const;
  void ReportMode();
  void ReportGoal();

  static gmCreatureBaseStaticData* s_staticData;

  std::vector<gmCreatureBase*> m_reinforcements;
  bool m_reinforcementsAvailable = false;
  std::int32_t m_initialSquadSize = -1;
  bool m_alarmHeard = false;
  float m_fleeCountdown = 0.0f;

  std::uint64_t m_reportedMode = ~0ull;
  gmAiGoalType m_reportedGoal = AIGOAL_NONE;
  int m_reportedSuit = -1;
  const char* m_reportedSuitReason = nullptr;
};
