// The mind of the heavy cloned soldier, the slowest and toughest of them. It keeps a simpler decision of its
// own over the soldiers' base: messages and sight put it in combat, combat with nothing new drops to search,
// and with nothing at all it patrols once it is no longer alert. Its goals: circling its opponent (or guarding
// the place its "RolePositionMarker" marks), a stomp in melee at most every six seconds, and, once enraged (by
// a hard hit or health under half), a kamikaze charge. Every hit from another creature calls its friends
// within its communication range for help. A heavy soldier placed with "IsBoss" is never suspended; its body
// then runs the boss fight. "Model" 1 shortens its missiles' range.
//
// Debug lines, with the creature's object id:
//   "gmCreatureHeavyGrunt: <id> goal <from> -> <to>"   (goal slots, 23 for none)
//   "gmCreatureHeavyGrunt: <id> enraged"               (once, when it becomes enraged)
//   "gmCreatureHeavyGrunt: <id> calls for help"        (each hit that broadcasts)
#pragma once
#include "game/enemies/soldiers/GM_CreatureShadeling.h"
#include "game/ai/creature/GM_AIGoalParameters.h"
#include "game/flow/executor/GM_Timer.h"

#include <cstdint>

class gmCreatureBaseStaticData;

class gmCreatureHeavyGrunt : public gmCreatureShadeling {
 public:
  static constexpr std::uint64_t c_creatureType = 0x1000ull;
  // Its own state bit: enraged.
  static constexpr std::uint64_t c_enraged = 0x40ull;
  // Damage-type bits that enrage it.
  static constexpr int c_enragingDamage = 0xD4;
  // Under this fraction of its maximum health it is enraged.
  static constexpr float c_enragedHealthFraction = 0.5f;
  // Melee: nearer than this (squared), more than this long after the last choice, and the player robot more
  // than this long out of its ragdoll.
  static constexpr float c_meleeRangeSquared = 500.0f;
  static constexpr float c_meleeInterval = 6.0f;
  static constexpr float c_sinceRagdoll = 3.0f;
  // The call for help: to these creature types, delayed uniformly within this range.
  static constexpr std::uint64_t c_helpTypes = 0x79D0FFC00ull;
  static constexpr float c_helpDelayShortest = 0.5f;
  static constexpr float c_helpDelayLongest = 1.0f;
  static constexpr float c_defaultCommunicationRange = 50.0f;
  static constexpr float c_defaultMaxSearchTime = 90.0f;
  // The squad moves at its slowest member's speed.
  static constexpr float c_squadMovementSpeed = 2.71f;
  // The creature-state bit that lets the creature system suspend a creature.
  static constexpr std::uint32_t c_suspendable = 0x1u;

  explicit gmCreatureHeavyGrunt(const dbObject* object);
  ~gmCreatureHeavyGrunt() override;

  void StaticStartup() override;
  void StaticShutdown() override;
  bool HasPerformedStaticStartup() const override { return s_staticData != nullptr; }
  gmCreatureBaseStaticData* StaticData() const override { return s_staticData; }

  // The AI's reaction, then rage at a hard hit from another and a call for help at any hit from another.
  void TakeDamage(const gmDamageDetails& details) override;
  void UpdateDecisionLogic(float dt) override;
  void UpdateGoals(float dt) override;
  void SetupCreatureTraits() override;
  void SetupInitialState() override;
  bool IsBoss() const override { return m_isBoss; }

  int GetModel() const { return m_model; }
  bool IsEnraged() const { return IsStateFlagSet(c_enraged); }
  // Seconds since it last chose its melee (0 without a game clock).
  float GetMeleeTime() const;
  // Restarts the melee timer as if it chose its melee `elapsed` seconds ago.
  void SetMeleeTime(float elapsed);
  // How many times a hit made it call for help.
  int GetHelpCalls() const { return m_helpCalls; }

 protected:
  // The search time from its data, the melee timer restarted at 0, then the AI's.
  void DoInitialise() override;

 private:
  bool MeleeAllowed() const;
  void ReportChanges();

  static gmCreatureBaseStaticData* s_staticData;

  std::int32_t m_model = 0;
  gmAIGoalParameters m_goalParameters;
  gmTimer m_meleeTimer;
  bool m_isBoss = false;
  int m_helpCalls = 0;
  gmAiGoalType m_reportedGoal = AIGOAL_NONE;
  bool m_reportedEnraged = false;
};
