// The base of every goal that moves its creature through the level. Each frame it keeps the creature's plan
// topped up with move actions: it asks the goal where to go next, has a path searched from where the creature
// will be once its planned actions are done, and appends a move along it. Goals steer the cycle through the
// hooks below; each has a default. It also offers the goals random points near a centre or on an arc, a
// straight path for aircraft, clearing the plan while stopping, and the choice of gunfire or a grenade.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/actions/GM_AIActionType.h"
#include "game/ai/creature/GM_AIGoal.h"
#include "game/ai/pathfinding/GM_PathfindHelper.h"

class gmAIAction;
class gmPositionable;
class utPathResult;

class gmAIMovementGoal : public gmAIGoal {
 public:
  // The plan takes no more moves from this many actions on.
  static constexpr int c_planAhead = 3;
  // Grenades are thrown from more than 10 and less than 70 away (squared).
  static constexpr float c_grenadeMinSquared = 100.0f;
  static constexpr float c_grenadeMaxSquared = 4900.0f;
  static constexpr float c_grenadeRecharge = 30.0f;

  explicit gmAIMovementGoal(gmCreatureAI* creature);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* parameters) override;
  void Reset() override;
  bool Interruptable() override;

  virtual utPathResult* NextPath();
  virtual mlVector3D StartingPosition() const;
  virtual gmPositionable* MovementTarget() { return nullptr; }
  virtual bool CanExtendCurrentPlan();
  virtual gmAIActionType CalculateAttackType();
  virtual bool DoAlternativeToMovement() { return false; }
  virtual gmAIAction* GetMoveAction(utPathResult* path);
  virtual void InitialiseNextPosition(mlVector3D& position);
  virtual bool FindNextPosition(mlVector3D&) { return false; }
  virtual void OnPathfindFailed() {}
  virtual void ExtendPlan(gmAIAction* action);

  void CancelAnyPathfinding();
  void ClearPlanAndStopMoving(bool releaseAll);
  utPathResult* NextPathFromCurrentPosition();
  utPathResult* NextAircraftPath();
  mlVector3D NextRandomPosition(const mlVector3D& centre, float distance, float spread, bool keepCentreHeight);
  mlVector3D NextRandomPositionFromArc(const mlVector3D& centre, const mlVector3D& offset, float variation,
                                       float minJitter, float maxJitter);
  mlVector3D NextRandomPositionFromArc2(const mlVector3D& centre, const mlVector3D& offset, float maxAngle,
                                        float lengthVariation, bool keepCentreHeight, float minJitter, float maxJitter);

  const mlVector3D& GetNextPosition() const { return m_nextPosition; }
  const gmPathfindHelper& GetPathfindHelper() const { return m_pathfindHelper; }

 protected:
  // A uniform draw in [a, b] from the shared generator.
  static float Uniform(float a, float b);

  // NextPath, a new search starting at `from`; the search ends `drop` below the goal's next position (for a
  // flyer whose chosen points float above the navigation map).
  utPathResult* NextPathFrom(const mlVector3D& from, float drop = 0.0f);
  // The same from the goal's next position for a flyer hovering above the navigation map: where the search cannot
  // start from the flyer's height (higher above the map than a start is looked for, as over a slope), from the
  // ground under it.
  utPathResult* NextPathFromGroundUnder(float drop);

  gmPathfindHelper m_pathfindHelper;
  mlVector3D m_nextPosition = mlVector3DZero;
};
