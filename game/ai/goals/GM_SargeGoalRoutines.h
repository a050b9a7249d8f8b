// The steps the sergeant's goals share: a fraction of the shared generator, the ground snap of a point, the
// navigation map's line of sight from him, the count of fresh hits by type, an immediate move to a point, a
// turn towards his enemy and the commands of his body by index.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class gmAIAction;
class gmActorSimple;
class gmCommandBase;
class gmCreatureAI;
class gmCreatureBase;
class gmPathfindHelper;

class gmSargeGoalRoutines {
 public:
  // A snapped point may move no more than this up or down.
  static constexpr float c_snapHeightLimit = 10.0f;
  // Hit types counted low (a light blow) and high (a heavy one).
  static constexpr unsigned c_lowHitTypes = 0x2u | 0x4u;
  static constexpr unsigned c_highHitTypes = 0x8u | 0x10u;
  // How fast he turns to his enemy (radians a second).
  static constexpr float c_turnRate = 6.2831855f;

  // One draw of the shared generator, 0 to 1 with both ends.
  static float Fraction();
  // One draw of the shared generator: an integer below n, in equal steps.
  static int Below(unsigned n);
  // The point put on the ground under it when the ground lies less than 10 up or down; false, unmoved, else.
  static bool GroundSnap(mlVector3D& point);
  // The navigation map's line of sight from the creature to the point; false without a map.
  static bool LineOfSight(const gmCreatureAI* creature, const mlVector3D& to);
  // The creature's last damage, when fresh and of a counted type, goes into its count and is no longer fresh.
  static void CountHits(gmCreatureAI* creature, int& low, int& high);
  // An immediate search from the creature to the point; with a path, a move along it (flags 1, no target) is
  // appended and updated once, and the path's end becomes `next`. False without a path.
  static bool MoveImmediate(gmCreatureAI* creature, gmPathfindHelper& helper, const mlVector3D& point, float dt,
                            mlVector3D& next);
  // A roll's end for the creature at `here`: clamped into the navigation sector closest to it at his height,
  // then snapped to the ground; true when he stands on the map, sees it there, and it lies `nearest` to
  // `farthest` away with a rise of no more than `steepness` of that.
  static bool AcceptRollEnd(const gmCreatureAI* creature, const mlVector3D& here, mlVector3D& candidate, float nearest,
                            float farthest, float steepness);
  // A move, shuffle or walk action (action types 0, 21, 22).
  static bool IsMoveAction(const gmAIAction* action);
  // Turns the creature's body towards its enemy of interest in the horizontal plane, for this frame.
  static void TurnToEnemy(gmCreatureAI* creature, float dt);
  static gmActorSimple* Body(const gmCreatureAI* creature);
  static gmCommandBase* Command(const gmCreatureAI* creature, int index);
  // Appends the simple-command action for the body's command `index`.
  static void AddCommandAction(gmCreatureAI* creature, int index);
  // The enemy's position: its creature's, else the last known one.
  static mlVector3D EnemyPosition(const gmCreatureAI* creature);
};
