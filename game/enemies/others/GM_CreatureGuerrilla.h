// The mind of the guerrilla. It can start stealthed, clinging to a wall until the player comes near, and then
// springs down beside the player. In combat it keeps a squad discipline of its own: one guerrilla at a time,
// the holder of the melee slot, closes in, climbs onto the player and rides it, punching until it has been hit
// twice and then grabbing and slamming the player; the others hold a ring 15 to 30 m from the player, throw
// grenades and leap sideways. Damage from another guerrilla (or its grenades) does nothing to it.
#pragma once
#include "game/ai/creature/GM_CreatureAI.h"

#include <cstddef>

class gmActorGuerrilla;

class gmCreatureGuerrilla : public gmCreatureAI {
 public:
  static constexpr std::uint64_t c_creatureType = 0x80000ull;
  static constexpr float c_guerrillaMeleeDistance = 6.5f;
  static constexpr float c_defaultStealthRadius = 50.0f;
  // Flags it writes whole: patrolling, in combat, searching.
  static constexpr std::uint64_t c_patrolFlags = 0x1002ull;
  static constexpr std::uint64_t c_combatFlags = 0x1220ull;
  static constexpr std::uint64_t c_searchFlags = 0x1208ull;
  static constexpr std::uint64_t c_meleeSlotFlag = 0x10ull;
  static constexpr std::uint64_t c_ridingFlag = 0x100000ull;
  static constexpr std::uint64_t c_grabNextFlag = 0x1000000000ull;
  // Dying, in an unbroken move, arriving: no decisions.
  static constexpr std::uint64_t c_busyFlags = 0x20A000ull;
  // The hit types that count as a blow on a rider or a flanker.
  static constexpr std::uint32_t c_meleeHitTypes = 0x6u;
  static constexpr std::uint32_t c_newHitFlag = 0x2u;
  static constexpr std::uint32_t c_activeStatus = 0x4u;
  // The goal slots of its own goals.
  static constexpr gmAiGoalType c_meleeGoal = AIGOAL_MELEE;
  static constexpr gmAiGoalType c_lieInWaitGoal = static_cast<gmAiGoalType>(6);
  static constexpr gmAiGoalType c_flankingWaitGoal = static_cast<gmAiGoalType>(7);
  static constexpr gmAiGoalType c_approachGoal = static_cast<gmAiGoalType>(12);

  explicit gmCreatureGuerrilla(const dbObject* object);
  ~gmCreatureGuerrilla() override;

  void TakeDamage(const gmDamageDetails& details) override;
  void UpdateDecisionLogic(float dt) override;
  void UpdateGoals(float dt) override;
  void SetupCreatureTraits() override;
  void SetupInitialState() override;

  gmActorGuerrilla* GetGuerrilla() const;
  bool StartsStealthed() const { return m_startStealthed; }
  float GetStealthRadiusSquared() const;

  // The melee slot: free when nobody holds it, or its holder is dying or not active.
  static bool MeleeSlotFree();
  static gmCreatureGuerrilla* GetMeleeSlotHolder() { return s_currentMeleeGuerrilla; }
  // Takes the slot (from its holder when held) and marks the creature's flag 0x10.
  void TakeMeleeSlot();
  // Gives the slot up when this creature holds it.
  void ReleaseMeleeSlot();
  bool HoldsMeleeSlot() const { return s_currentMeleeGuerrilla == this; }
  // A new hit of type 0x2 or 0x4 on the damage record (left unconsumed).
  bool HasNewMeleeHit() const;

 private:
  void Decide(float dt);
  void ChooseGoal();
  void Engage();
  int ObjectID() const;
  // Debug lines for a change of mode or goal, its first alert, each spring and each grenade thrown.
  void ReportChanges();

  static gmCreatureGuerrilla* s_currentMeleeGuerrilla;
  bool m_startStealthed = false;
  bool m_reported = false;
  bool m_alerted = false;
  bool m_reportedSpring = false;
  // The leap last reported: how many grab points were left as it started (0 while none runs).
  std::size_t m_reportedLeapPoints = 0;
  std::uint64_t m_reportedFlags = 0;
  gmAiGoalType m_reportedGoal = AIGOAL_NONE;
  int m_reportedThrows = 0;
};
