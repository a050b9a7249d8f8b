// The alarmed sentry drone backs away from its enemy: it flies (strafing, its heading kept) to a free cover
// point when its knowledge model offers one, holding that point until it takes another or leaves the goal;
// else, with the enemy nearer than 49.95, to a random point away from it: three tries within 45 degrees of
// the line from the enemy through the drone (75, 65.625 and 56.25 out), two on the enemy's far side
// (5pi/4 +- pi/12, at 46.875 and 37.5) and two at 3pi/4 +- pi/12 (28.125 and 18.75), the first on the
// navigation map whose ground, raised by the ideal height, lies within 10 of the drone's height. Finding
// neither it waits 2 s. It never finishes by itself and may always be interrupted.
//
// Debug lines, with the creature's object id: "gmAIGoal_SentryDroneRetreat: <id> takes cover at (x, y, z)",
// "gmAIGoal_SentryDroneRetreat: <id> retreats to (x, y, z), try <i>" and "gmAIGoal_SentryDroneRetreat: <id>
// waits".
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/goals/GM_AIMovementGoal.h"

class gmCoverPoint;

class gmAIGoal_SentryDroneRetreat : public gmAIMovementGoal {
 public:
  // The enemy's squared distance (49.95 squared, as a float) within which it looks for a point away.
  static constexpr float c_retreatRangeSquared = 2495.0027f;
  static constexpr int c_tries = 7;
  static constexpr float c_nearestTry = 18.75f;
  static constexpr float c_tryRange = 56.25f;
  // A point's height, raised by the ideal height, lies at most this far from the drone's.
  static constexpr float c_heightTolerance = 10.0f;
  static constexpr float c_wait = 2.0f;

  explicit gmAIGoal_SentryDroneRetreat(gmCreatureAI* creature) : gmAIMovementGoal(creature) {}
  ~gmAIGoal_SentryDroneRetreat() override = default;

  void Initialise(const gmAIGoalParameters* params) override;
  bool RequiresParameters() const override { return false; }
  void Reset() override;
  void Exit() override;
  void HandleMessage(const gmCreatureMessage&) override {}
  bool Finished() override { return false; }
  bool Interruptable() override { return true; }
  // The movement goal's search, to the ground below the chosen point: the navigation map's sectors reach only
  // a little above the ground, and the drone's flight keeps its own height above it.
  utPathResult* NextPath() override;
  bool CanExtendCurrentPlan() override;
  gmAIAction* GetMoveAction(utPathResult* path) override;
  bool FindNextPosition(mlVector3D& position) override;
  virtual int Priority() { return 0; }

  gmCoverPoint* GetCoverPoint() const { return m_coverPoint; }
  // The distance out from the enemy of try i (0 to 6), and the bounds of its angle from the line from the
  // enemy through the drone.
  static float TryDistance(int i);
  static void TryAngles(int i, float& least, float& most);

 private:
  void ReleaseCoverPoint();
  int Id() const;

  gmCoverPoint* m_coverPoint = nullptr;
};
