// The spider tank's mind: it patrols, investigates a sound it hears and goes into combat when it sees the
// player, is activated, or is attacked or shot at; in combat its body is alert (the lasers' bursts) and its
// kill-opponent goal walks it round the player, fires the heavy gun and stomps. It calms down, back to a
// search, only once it has lost the player and neither walks nor fires the heavy gun. Placed with initial
// state 4 it drops from the sky first; 5 follows its command nodes; 0 patrols; any other starts in combat.
#pragma once
#include "game/ai/creature/GM_CreatureAI.h"

class gmActorSpiderTank;

class gmCreatureSpiderTank : public gmCreatureAI {
 public:
  static constexpr std::uint64_t c_creatureType = 0x2000ull;
  static constexpr float c_combatVisibleRangeSquared = 122500.0f;
  static constexpr float c_combatMemory = 25.0f;
  static constexpr int c_defaultVisibleRange = 250;
  static constexpr const char* c_bigShotIntervalField = "BigShotInterval";
  // The state flags of each mode.
  static constexpr std::uint64_t c_patrolFlags = 0x1002ull;
  static constexpr std::uint64_t c_searchFlags = 0x1008ull;
  static constexpr std::uint64_t c_combatFlags = 0x1220ull;
  static constexpr std::uint64_t c_attackStartFlags = 0x1020ull;
  static constexpr std::uint64_t c_dropStartFlags = 0x201020ull;
  static constexpr std::uint64_t c_earlyOutFlags = 0x20A000ull;

  explicit gmCreatureSpiderTank(const dbObject* data);
  ~gmCreatureSpiderTank() override;

  bool ValidTarget() const override { return IsStatus(Status_Active | Status_Suspended); }
  void UpdateDecisionLogic(float dt) override;
  void UpdateGoals(float dt) override;
  void SetupInitialState() override;

  int GetInitialState() const { return m_initialState; }
  // The drop ship's: 4 while the tank rides in it, 0 once dropped.
  void SetInitialState(int state) { m_initialState = state; }
  gmActorSpiderTank* GetTank() const;

 private:
  int FirstNode() const;
  void SetFirstNode(int node);
  void EnterCombat(bool positionMessage);

  int m_initialState = 0;
};
