// How an enemy soldier fights the opponent it knows about: each time its plan runs empty it chooses a combat
// position (hold, shift a little, advance, circle the opponent at its ideal distance, or go back into the
// active combat zone) and plans the move there, and it plans gunfire or a grenade whenever it may shoot. A
// panic timer (running while it is under attack) and a routine timer (running while the threat is low)
// force a new position earlier. It never finishes by itself.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "game/ai/creature/GM_LastKnownPlayerPosition.h"
#include "game/ai/goals/GM_AIMovementGoal.h"

class gmAIGoal_AttackOpponent2 : public gmAIMovementGoal {
 public:
  enum PositionType : int { Position_Hold = 0, Position_Shift = 1, Position_Advance = 2, Position_Circle = 3, Position_ReturnToZone = 5 };
  static constexpr float c_reactWindow = 0.3f;
  static constexpr float c_lowThreat = 55.0f;
  static constexpr float c_circleThreat = 85.0f;
  static constexpr float c_shotFreshness = 0.5f;
  static constexpr float c_friendSpread = 150.0f;
  static constexpr float c_attackLoopTime = 5.0f;
  static constexpr float c_noLimit = 3.4028235e37f;
  static constexpr float c_shuffleRange = 15.0f;
  static constexpr float c_shieldShuffleRange = 40.0f;
  static constexpr std::uint64_t c_lightGruntType = 0x400ull;
  static constexpr std::uint64_t c_mediumGruntType = 0x800ull;
  static constexpr std::uint64_t c_sargeType = 0x10000ull;
  static constexpr std::uint64_t c_spiderTankType = 0x2000ull;

  explicit gmAIGoal_AttackOpponent2(gmCreatureAI* creature);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* parameters) override;
  void Reset() override;
  void OnPathfindFailed() override { m_seekingPosition = false; }

  // Polls a running search, or chooses a position type and starts a search to a combat position. `evade` is
  // never set here.
  utPathResult* NextAttackOpponentPath(bool& evade, bool force);
  // The position type of the next decision (its draws made): hold, shift, advance, circle or back to the zone.
  int ChoosePositionType(bool force);
  // Fills the position for a type; always true.
  bool FindCombatPosition(mlVector3D& position, int type);
  // A point on the circle of `radius` about `centre`, turned from `offset` by an arc length in the range
  // (but not beyond maxAngle) to a random side, then jittered by up to 2 to 10 in x and y.
  mlVector3D NextRandomPositionFromArc2(const mlVector3D& centre, const mlVector3D& offset, float radius, float maxAngle,
                                        float lengthVariation, bool keepCentreHeight, mlVector2D arcLengthRange);
  // The distance it fights from: the first weapon's ranges clamp the present one; without weapon traits, the
  // knowledge model's ideal distance.
  float IdealDistance() const;
  // The share (0 to 1) of the friend spread: 0 with three friends beside it, 1 with none within 150.
  float SpreadFraction() const;

  bool IsSeekingPosition() const { return m_seekingPosition; }
  float GetPanicMoveTimer() const { return m_panicMoveTimer; }
  float GetNormalMoveTimer() const { return m_normalMoveTimer; }
  gmLastKnownPlayerPosition* GetLastKnownPlayerPositionTarget() { return &m_lastKnownPlayerPosition; }

 private:
  float Tuning(int element, float defaultValue) const;
  // Clears the plan, stops every command, and asks for a new position.
  void ForceNewPosition();

  gmLastKnownPlayerPosition m_lastKnownPlayerPosition;
  bool m_seekingPosition = false;
  float m_panicMoveTimer = 0.0f;
  float m_normalMoveTimer = 0.0f;
};
