// The sergeant's command of the squad he leads. Searching for a lost enemy (state flag 8) he gestures and
// alerts his men (message 7, after 0.75 to 1.25 s each) unless an alert or an attack order stands, then
// follows his squad's centre. Fighting, he gestures and, half a second later, orders a pincer (goal 17 for his
// men, enemy within 200: range 0.8 of the squad's smallest combat range, side flag 1 on the left) or a
// scatter (goal 18, 0.4), waits a second, and then fights on his own from weighted tables: rolls, bursts,
// gestures, small moves, waits and searches, an approach when the enemy is beyond 0.9 of his combat range, and
// every 4 s with five or more men a fresh pincer while that order stands. Six fresh hits of a kind get a
// reaction (roll or shield) and restart both counts.
// Debug lines: "gmAIGoal_SargeSquadCommand: <id> alerts his squad", "... <id> orders a pincer, range <r>",
// "... <id> orders a scatter", "... <id> chooses <choice>" and "... <id> evades to (x, y, z)".
#pragma once
#include "game/ai/goals/GM_AIMovementGoal.h"
#include "game/ai/goals/UT_ProbabilityDistribution.h"

class gmAIGoal_SargeSquadCommand : public gmAIMovementGoal {
 public:
  enum Mode : int { Mode_FindEnemy = 0, Mode_AttackEnemy = 1 };
  // The attack choice's values beyond the table: forced by distance, and the default.
  static constexpr int c_choiceApproach = 8;
  static constexpr int c_choiceNothing = 9;
  static constexpr int c_reactionDefault = 3;
  static constexpr int c_tableCapacity = 8;
  static constexpr int c_hitsForReaction = 6;
  static constexpr int c_gestureCommand = 41;
  static constexpr float c_pincerWithinSquared = 40000.0f;
  static constexpr float c_pincerRangeShare = 0.8f;
  static constexpr float c_scatterValue = 0.4f;
  static constexpr float c_orderDelay = 0.5f;
  static constexpr float c_orderWait = 1.0f;
  static constexpr float c_repeatPincerAfter = 4.0f;
  static constexpr int c_repeatPincerMembers = 5;
  static constexpr float c_alertShortest = 0.75f;
  static constexpr float c_alertLongest = 1.25f;
  static constexpr float c_approachShare = 0.9f;
  static constexpr float c_followWithin = 10.0f;
  static constexpr float c_shieldTime = 3.0f;
  static constexpr float c_evadeLength = 25.0f;
  static constexpr float c_evadeNearest = 20.0f;
  static constexpr float c_evadeFarthest = 30.0f;

  explicit gmAIGoal_SargeSquadCommand(gmCreatureAI* creature);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override;

  int GetSubState() const { return m_subState; }
  int GetMode() const { return m_mode; }
  int GetLowHits() const { return m_lowHits; }
  int GetHighHits() const { return m_highHits; }
  float GetTimer() const { return m_timer; }
  const utProbabilityDistribution<int>& GetReactionTable() const { return m_reactionTable; }
  const utProbabilityDistribution<int>& GetAttackTable() const { return m_attackTable; }
  // The last attack choice acted on (-1 before any).
  int GetLastChoice() const { return m_lastChoice; }

 private:
  void Clear();
  void UpdateFindEnemy(float dt);
  void UpdateAttackEnemy(float dt);
  void GivePincerOrder();
  bool FollowSquad(float dt);
  bool ApproachWithinCombatRange(float dt);
  bool SmallMovement(float dt);
  void AttemptEvadeMove();
  void Gesture(float dt);
  int SquadOrder() const;
  void SetSquadOrder(int order);

  int m_subState = 0;
  int m_mode = -1;
  int m_highHits = 0;
  int m_lowHits = 0;
  float m_timer = 0.0f;
  utProbabilityDistribution<int> m_reactionTable{c_tableCapacity};
  utProbabilityDistribution<int> m_attackTable{c_tableCapacity};
  int m_lastChoice = -1;
};
