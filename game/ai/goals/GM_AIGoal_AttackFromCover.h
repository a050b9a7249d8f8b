// A soldier fighting from cover: it takes the cover opportunity's best point, moves there (an evade leap when
// it can), crouches, steps out to the neighbouring point of the group (or towards the enemy) to shoot, and
// hides again, moving along the group when its point no longer serves. It holds its point and reports its use
// to the opportunity, so that a point used for long loses appeal. It ends only when the creature's decision
// logic replaces it; without a point it asks the creature, by a cover-timer message each frame, to do so.
#pragma once
#include "game/ai/creature/GM_LastKnownPlayerPosition.h"
#include "game/ai/goals/GM_AIMovementGoal.h"

class gmCoverPoint;

class gmAIGoal_AttackFromCover : public gmAIMovementGoal {
 public:
  enum State : int {
    State_BeginHiding = 0,
    State_Hiding = 1,
    State_EvadingOut = 2,
    State_MovingOut = 3,
    State_Attacking = 4,
    State_EvadingToCover = 5,
    State_MovingToCover = 6,
    State_Restart = 7,
    State_Constructed = 8,
  };
  static constexpr float c_moveThreshold = 18.0f;
  static constexpr float c_hurtMoveFactor = 0.65f;
  static constexpr float c_hurtWindow = 0.1f;
  static constexpr float c_useRate = -4.5f;
  // The cosine of 58 degrees: an evade runs across the line to the opponent, not along it.
  static constexpr float c_coverJumpThreshold = 1.0122910f;
  static constexpr float c_evadeRecharge = 2.0f;
  static constexpr float c_knewRecently = 10.0f;
  static constexpr float c_arrivedSquared = 1.0f;
  static constexpr int c_maxSearches = 2;

  explicit gmAIGoal_AttackFromCover(gmCreatureAI* creature);
  ~gmAIGoal_AttackFromCover() override;

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* parameters) override;
  void Reset() override;
  bool Finished() override { return false; }
  gmPositionable* MovementTarget() override;
  bool CanExtendCurrentPlan() override;
  gmAIAction* GetMoveAction(utPathResult* path) override;
  bool FindNextPosition(mlVector3D&) override { return false; }
  void OnPathfindFailed() override;
  // Never called: fatal.
  void ExtendPlan(gmAIAction* action) override;

  void InitiateHide(float dt);
  void InitiateAttack(float dt);

  int GetState() const { return m_state; }
  void SetState(int state) { m_state = state; }
  gmCoverPoint* GetCoverPoint() const { return m_coverPoint; }
  int GetDirection() const { return m_direction; }
  bool IsUsingCover() const { return m_usingCover; }
  float GetCountdown() const { return m_countdown; }
  float GetEvadeTimer() const { return m_evadeTimer; }
  void SetEvadeTimer(float seconds) { m_evadeTimer = seconds; }
  int GetSearchCount() const { return m_searchCount; }
  utPathResult* GetPendingPath() const { return m_pendingPath; }

 private:
  // Plans gunfire or a grenade.
  void Attack();
  // Whether an evade leap to `point` may be considered (the evade command, a recent sighting, across the line
  // to the opponent, within the leap's distances).
  bool EvadeConsidered(const mlVector3D& point);
  // An evade leap straight to `point` when the evade timer allows and a straight line exists there.
  bool TryEvade(const mlVector3D& point);
  // A search from the creature to `to` into the pending path.
  void Search(const mlVector3D& to);
  // Gives the held point back (the pointer stays).
  void ReleaseCover();
  void TakeCover(gmCoverPoint* point);
  void ForgetPendingPath();
  void SendCoverTimer(float dt);
  // State 3's move towards the opponent, and state 6's towards the point.
  void MoveOut();
  void MoveToCover(float dt, bool inView);
  float HealthFraction() const;
  bool Hurt(float window);

  int m_state = State_Constructed;
  gmCoverPoint* m_coverPoint = nullptr;
  bool m_usingCover = false;
  int m_direction = 0;
  float m_stateTimer = 0.0f;
  float m_countdown = 0.0f;
  float m_evadeTimer = 0.0f;
  bool m_wasInView = false;
  gmPathfindHelper m_ownHelper;
  utPathResult* m_pendingPath = nullptr;
  gmLastKnownPlayerPosition m_target;
  int m_searchCount = 0;
};
