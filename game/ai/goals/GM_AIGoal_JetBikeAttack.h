// The jet bike's attack: a figure of eight round the opponent. The bike flies the circuit's 16 points (15 on a
// circle of 100 whose centre lies 150 to one side of the opponent, then one on the circle mirrored on the other
// side), skipping points off the navigation map; the circuit follows the opponent. Then it lines up on the
// opponent and, within 2 degrees of it, charges, both guns firing every `c_fireInterval` seconds, until the
// opponent is behind it or the charge runs out; the next lap flies the circuit mirrored. It never finishes by
// itself: the bike's decisions end it. The circuit is built once, by the first attack goal made, and shared.
#pragma once
#include "foundation/maths/ML_Transform.h"
#include "game/ai/goals/GM_AIMovementGoal.h"

class gmCreatureJetBike;

class gmAIGoal_JetBikeAttack : public gmAIMovementGoal {
 public:
  enum Status : int {
    Status_Circuit = 0,
    Status_LiningUp = 1,
    Status_Charging = 2,
    Status_RunningOut = 3,
    Status_Finished = 4,
    Status_Constructed = 5,
  };
  static constexpr int c_maxPoints = 16;
  static constexpr float c_fireInterval = 0.125f;
  // Lined up: the opponent within this of the bike's facing (2 degrees).
  static constexpr float c_lineUpAngle = 0.0349066f;
  // The plan size the goals keep below; the attack plans ahead while 6 of it are left.
  static constexpr int c_maxSensiblePlanSize = 15;

  explicit gmAIGoal_JetBikeAttack(gmCreatureAI* creature);
  ~gmAIGoal_JetBikeAttack() override;

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* parameters) override;
  void Reset() override;
  bool Finished() override { return m_status == Status_Finished; }
  bool CanExtendCurrentPlan() override;
  // The next circuit point on the navigation map, placed round the opponent; always true.
  bool FindNextPosition(mlVector3D& position) override;
  void ExtendPlan(gmAIAction* action) override;

  // Builds the shared circuit when no attack goal lives and none was built before.
  static void Startup();
  static int GetPointCount() { return s_pointCount; }
  static const mlVector3D& GetPoint(int i) { return s_point[i]; }
  static int GetReferenceCount() { return s_referenceCount; }

  int GetStatus() const { return m_status; }
  int GetLap() const { return m_lap; }
  int GetPointIndex() const { return m_pointIndex; }
  float GetFireTimer() const { return m_fireTimer; }
  const mlTransform& GetCircuitFrame() const { return m_circuitFrame; }

 private:
  void StartLap();
  void NextLap();
  void LineUp();
  // The charge's aim: `along` (a unit vector) past the opponent at `target`, kept on the map.
  mlVector3D AimBeyond(const mlVector3D& target, const mlVector3D& along);
  void Charge(float dt);

  // Moves the status on, telling a change on the debug output.
  void Status(int next);

  int m_status = Status_Constructed;
  int m_lap = 2;
  int m_pointIndex = -1;
  mlTransform m_circuitFrame;
  float m_fireTimer = 0.0f;
  gmCreatureJetBike* m_bike;

  static mlVector3D s_point[c_maxPoints];
  static int s_pointCount;
  static int s_referenceCount;
};
