// The medium cloned soldier with its shield; also the grenade soldier.
// Stand-in: an AI creature of its type bits with bodies from its actor pool, and its equipment word from its
// data ("HasShield" bit 0x1, "HasGrenades" bit 0x2; also its traits' flags), read once at construction. Its
// decision logic until its own subsystem brings the full one: once it has seen the player it fights (the
// attack-opponent goal), from cover while its cover opportunity's suitability is above 45 (the
// attack-from-cover goal, left for the attack when the goal asks through a cover-timer message); a debug
// line "gmCreatureMediumGrunt.goal <id> <goal>" at each change, and while it fights from cover one
// "gmCreatureMediumGrunt.cover <id> <state> at (x, y) point (x, y)" at each change of the cover goal's state
// (with where it stands and the cover point it holds), and one "gmCreatureMediumGrunt.volley <id> <count> at
// (x, y)" for each volley of its looping attack.
#pragma once
#include "game/ai/creature/GM_CreatureAI.h"

class gmCreatureMediumGrunt : public gmCreatureAI {
 public:
  static constexpr std::uint64_t c_creatureType = 0x800ull;
  static constexpr std::uint32_t c_equipShield = 0x1u;
  static constexpr std::uint32_t c_equipGrenades = 0x2u;

  // Above this cover suitability it fights from cover.
  static constexpr float c_coverSuitability = 45.0f;

  explicit gmCreatureMediumGrunt(const dbObject* object);

  // The type's riot-shield tuning, read by its body: the health a shield starts with (before the body's
  // health multiplier) and what it regrows a second; the type's "ShieldHealth" and "ShieldRegenerationRate".
  static float s_riotShieldInitialHealth;
  static float s_riotShieldRegenerationRate;
  void StaticStartup() override;
  void StaticShutdown() override;
  bool HasPerformedStaticStartup() const override { return s_startedUp; }

  void UpdateDecisionLogic(float dt) override;
  void UpdateGoals(float dt) override;

  std::uint32_t GetEquipment() const { return m_equipment; }

 private:
  static inline bool s_startedUp = false;
  void ChangeGoal(gmAiGoalType goal);
  void Report();

  std::uint32_t m_equipment = 0;
  // The cover goal's state and the looping attack's volleys last reported (-1: not fighting from cover).
  int m_reportedCoverState = -1;
  int m_reportedVolleys = 0;
};
