// The soldiers' hand-to-hand fight. While the plan is empty it picks the next melee step by distance (outer,
// feint or hitting range) from weighted tables, avoiding repeats and moves right after a move, and follows it
// with a short pause or, close and facing, a second blow. A medium soldier answers a hit with a block or a
// counter-combo; other creatures may block an attack that lands this very frame.
#pragma once
#include "game/ai/goals/GM_AIMovementGoal.h"
#include "game/ai/goals/GM_GoalMelee.h"

class gmPositionable;

class gmAIGoal_Melee : public gmAIMovementGoal {
 public:
  static constexpr int c_historySize = 3;
  // The front action's type when the plan is empty.
  static constexpr int c_noAction = 46;
  static constexpr float c_feintRange = 13.0f;
  static constexpr float c_hitRange = 5.6f;
  static constexpr float c_closeInFar = 9.3f;
  static constexpr float c_closeIn = 4.7f;
  static constexpr float c_shuffleLimit = 15.0f;
  static constexpr float c_shieldHold = 1.5f;
  static constexpr float c_shieldRaiseDelay = 0.05f;
  static constexpr float c_longestShield = 3.0f;
  static constexpr float c_repeatChance = 0.3f;
  static constexpr int c_repeatAttempts = 11;
  static constexpr float c_facingCosine = 0.89f;
  static constexpr std::uint32_t c_meleeDamage = 0x6;
  static constexpr std::uint32_t c_otherDamage = 0x18;
  static constexpr std::uint32_t c_grenadeTrait = 0x2;

  explicit gmAIGoal_Melee(gmCreatureAI* creature);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override;
  void Exit() override;
  bool Interruptable() override;

  // Plans the step of that type at `distance` from the target; r is a fraction for the step's own choices.
  void MakeAction(MeleeActionType type, float distance, float r);

  gmPositionable* GetTarget() const { return m_target; }
  void SetTarget(gmPositionable* target) { m_target = target; }
  int GetMostRecentAction() const { return m_history[m_historyIndex]; }
  float GetUpdatesSinceMove() const { return m_updatesSinceMove; }
  void SetUpdatesSinceMove(float updates) { m_updatesSinceMove = updates; }

  static bool s_initialisedStaticData;

 private:
  // The medium soldier's answer to a hit; true when it planned one.
  bool ReactToHit();
  // Another creature's block of an attack landing now; true when it planned one.
  bool BlockAttack(int currentType);
  MeleeActionType Pick(const utProbabilityDistribution<MeleeActionType>& table, float& r);
  void ClearHistory();

  gmPositionable* m_target = nullptr;
  gmPathfindHelper m_pathHelper;
  int m_history[c_historySize] = {MeleeAction_History, MeleeAction_History, MeleeAction_History};
  int m_historyIndex = 0;
  float m_updatesSinceMove = 0.0f;
};
