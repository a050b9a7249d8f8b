// The spider tank's attack: it keeps moving round its opponent at about 25 units, plans a heavy-gun shot
// after each walk (and, whenever one is possible and the big-shot interval has passed, on about 30 per cent
// of its idle updates), breaks off a walk to shoot once a shot becomes possible and it stands clear of the
// walls, and stomps an opponent that comes within 7.5 units (cancelled when he gets more than 10 away early
// in the stomp). A failed search sends it next to the reachable point nearest the opponent.
#pragma once
#include "game/ai/goals/GM_AIMovementGoal.h"

class gmActorSpiderTank;
class gmPathfindSector;
class utPathResult;

class gmAIGoal_SpiderTank_KillOpponent : public gmAIMovementGoal {
 public:
  static constexpr float c_stompDistance = 7.5f;
  static constexpr float c_stompCancelDistance = 10.0f;
  static constexpr float c_stompCancelFraction = 0.35f;
  static constexpr float c_attackRadius = 25.0f;
  static constexpr float c_minJitter = 2.0f;
  static constexpr float c_maxJitter = 10.0f;
  static constexpr float c_boundaryClearance = 5.0f;
  static constexpr float c_shortestMoveSquared = 49.0f;
  static constexpr int c_retries = 6;
  static constexpr int c_snapFromRetry = 4;
  static constexpr unsigned int c_loneShotPercent = 30;
  static constexpr float c_captureRadius = 5.0f;
  static constexpr float c_defaultBigShotInterval = 5.0f;

  gmAIGoal_SpiderTank_KillOpponent(gmCreatureAI* creature, float bigShotInterval);
  ~gmAIGoal_SpiderTank_KillOpponent() override;

  void Update(float dt) override;
  bool FindNextPosition(mlVector3D& position) override;
  void OnPathfindFailed() override { m_pathfindFailed = true; }

  utPathResult* GetPendingPath() const { return m_pendingPath; }
  float GetBigShotInterval() const { return m_bigShotInterval; }
  bool PathfindFailed() const { return m_pathfindFailed; }
  void SetPathfindFailed(bool failed) { m_pathfindFailed = failed; }
  // Where the next search starts.
  const mlVector3D& GetSearchStart() const { return m_nextPosition; }
  void SetSearchStart(const mlVector3D& p) { m_nextPosition = p; }

 private:
  gmActorSpiderTank* Tank() const;
  void DropPendingPath();
  // Whether the candidate may be walked to.
  bool Acceptable(const mlVector3D& candidate) const;

  utPathResult* m_pendingPath = nullptr;
  float m_bigShotInterval;
  bool m_pathfindFailed = false;
};

// The farthest point from the sector's approximate centre towards `point` (six halvings of the segment) at
// which a circle of `radius` still fits in the sector; the centre itself when none of the tested points fits.
mlVector3D CaptureWithBuffer(const gmPathfindSector* sector, float radius, mlVector3D point);
