// The mind of the artillery soldier: patrol until alert, then search until it knows where its opponent is,
// then fight: its mortars from range (goal 1), curled up in its shell once the opponent is nearer than 50
// (goal 2). While curled up it takes no damage at all, unless a pulse hit (0x100) opened the shell within the
// last 5 s; area hits and explosions (0x8, 0x10, 0x2000) strike sparks off its armour first. Once alert it
// keeps calling the other artillery soldiers within its communication range (message 13 after 0.5 to 1 s).
//
// Debug lines, with the creature's object id:
//   "gmCreatureArtilleryGuy: <id> alert, goal <g>"   (the first time it becomes alert)
//   "gmCreatureArtilleryGuy: <id> goal <g>"           (each later change of goal)
//   "gmCreatureArtilleryGuy: <id> shell shrugs off a hit" (a hit its closed shell ignores)
#pragma once
#include "game/ai/creature/GM_CreatureAI.h"

#include <cstdint>

class gmActorArtilleryGuy;

class gmCreatureArtilleryGuy : public gmCreatureAI {
 public:
  static constexpr std::uint64_t c_creatureType = 0x8000ull;
  static constexpr std::uint32_t c_pulseHit = 0x100u;
  static constexpr std::uint32_t c_sparkHits = 0x2018u;
  static constexpr float c_shellOpenTime = 5.0f;
  static constexpr float c_turtleDistanceSquared = 2500.0f;
  static constexpr float c_callDelayShortest = 0.5f;
  static constexpr float c_callDelayLongest = 1.0f;
  // What its fight goal compares the body's reload timer with.
  static constexpr float c_reloadThreshold = 2.0f;
  static constexpr std::uint32_t c_armourSurface = 0x800u;

  explicit gmCreatureArtilleryGuy(const dbObject* object);
  ~gmCreatureArtilleryGuy() override;

  void TakeDamage(const gmDamageDetails& details) override;
  void UpdateDecisionLogic(float dt) override;
  void UpdateGoals(float dt) override;
  void SetupCreatureTraits() override;
  void SetupInitialState() override;
  // The goal the rule picks now; AIGOAL_NONE for no change.
  gmAiGoalType ChooseNewGoal();

  float GetShellOpenTime() const { return m_shellOpenTime; }
  int GetIgnoredHits() const { return m_ignoredHits; }
  int GetSparks() const { return m_sparks; }
  int GetCallsSent() const { return m_callsSent; }

 private:
  gmActorArtilleryGuy* Body() const;
  int ObjectID() const;

  float m_shellOpenTime = 0.0f;
  int m_ignoredHits = 0;
  int m_sparks = 0;
  int m_callsSent = 0;
  bool m_reportedAlert = false;
  gmAiGoalType m_reportedGoal = AIGOAL_NONE;
};
