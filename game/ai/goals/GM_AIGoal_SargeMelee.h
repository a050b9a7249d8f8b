// The sergeant's sword fight. Within 8 of his enemy, on an empty plan, he strikes up close from his close
// table (barrage, punch, flank attack; a sword jump on an enemy in vehicle form; a shield after 3 or 4 low or
// high hits). Beyond 8 he approaches on a path to 6 short of where the enemy will be, or, facing it within 30,
// strikes at range from his mid-range table (a lunge within 16 becomes a jump); on the move he may strike from
// his mid- or long-range table, shield after 5 to 9 high hits, and refreshes his path when the enemy has moved
// on. In close on a busy plan he shields after 3 low hits and, shielded, may break out into a flank attack.
// While the goal runs the creature is in melee (state flag 0x100000). The goal never finishes by itself.
// Debug line: "gmAIGoal_SargeMelee: <id> strikes with command <index>" for each attack planned.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/goals/GM_AIMovementGoal.h"
#include "game/ai/goals/UT_ProbabilityDistribution.h"

class utPathResult;

class gmAIGoal_SargeMelee : public gmAIMovementGoal {
 public:
  enum Choice : int {
    Choice_Barrage = 0,
    Choice_Punch = 1,
    Choice_Flank = 2,
    Choice_SwordJump = 3,
    Choice_LungeA = 4,
    Choice_LungeB = 5,
    Choice_Charge = 6,
    Choice_Shield = 7,
    Choice_Roll = 8,
    Choice_None = 9
  };
  // The sergeant's body's commands.
  static constexpr int c_chargeCommand = 31;
  static constexpr int c_lungeCommand = 32;
  static constexpr int c_punchCommand = 34;
  static constexpr int c_jumpCommand = 35;
  static constexpr int c_flankPlusCommand = 36;
  static constexpr int c_flankMinusCommand = 37;
  static constexpr int c_barrageCommand = 38;
  static constexpr int c_tableCapacity = 8;
  static constexpr float c_closeSquared = 64.0f;
  static constexpr float c_lungeToJumpSquared = 256.0f;
  static constexpr float c_midRangeSquared = 900.0f;
  static constexpr float c_facingStill = 0.95f;
  static constexpr float c_facingMoving = 0.98f;
  static constexpr float c_shieldTime = 1.5f;
  static constexpr float c_shortOfEnemy = 6.0f;
  static constexpr float c_approachSpeed = 24.0f;
  static constexpr float c_refreshSquared = 64.0f;
  static constexpr float c_barrageReach = 8.8f;
  static constexpr float c_rollReach = 2.5f;
  static constexpr float c_rollEnemySpeed = 1.0f;

  explicit gmAIGoal_SargeMelee(gmCreatureAI* creature);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override;
  bool Finished() override { return false; }

  bool IsEngaged() const { return m_engaged; }
  int GetLowHits() const { return m_lowHits; }
  int GetHighHits() const { return m_highHits; }
  const utProbabilityDistribution<int>& GetCloseTable() const { return m_closeTable; }
  const utProbabilityDistribution<int>& GetMidRangeTable() const { return m_midRangeTable; }
  const utProbabilityDistribution<int>& GetLongRangeTable() const { return m_longRangeTable; }
  // The body command of the last attack planned (-1 before any).
  int GetLastStrike() const { return m_lastStrike; }
  // Where the barrage is aimed from the sergeant's position towards his enemy's.
  static mlVector3D BarragePoint(const mlVector3D& from, const mlVector3D& enemy);

 private:
  mlVector3D CalculateMeleeTargetPosition(float t);
  utPathResult* CalculateMeleeApproachPath();
  void TryToDoCloseMeleeAttack(int choice);
  void TryToDoRangeMeleeAttack(int choice);
  void TryToRollToFlankingPosition();
  void TryToBarrageAttack();
  bool TryToFlankAttack();
  bool TryFlankSide(bool plus, const mlVector3D& side);
  void Strike(int command);
  void AddShield();
  float FacingCosine() const;
  int DrawMidRange(float d2);

  utProbabilityDistribution<int> m_closeTable{c_tableCapacity};
  utProbabilityDistribution<int> m_midRangeTable{c_tableCapacity};
  utProbabilityDistribution<int> m_longRangeTable{c_tableCapacity};
  bool m_engaged = false;
  int m_lowHits = 0;
  int m_highHits = 0;
  int m_lastStrike = -1;
};
