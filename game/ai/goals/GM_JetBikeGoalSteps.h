// The steps the jet bike's goals share: the running move of the bike's plan, keeping the bike moving towards
// a goal's next destination (a new leg when the plan has room, a new destination for a move that is coming to
// a stop), braking on arrival, and the passenger's invitation.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class gmAction_MoveToLocationBase;
class gmCreatureBase;
class gmAIMovementGoal;
class gmCreatureAI;
class gmCreatureJetBike;
class gmPathfindHelper;
struct gmCreatureInvitation;

class gmJetBikeGoalSteps {
 public:
  // The passenger is looked for this far from the opponent, more than the first and less than the second.
  static constexpr float c_passengerInner = 160.0f;
  static constexpr float c_passengerOuter = 500.0f;
  // The driver is looked for within this of the bike.
  static constexpr float c_driverOuter = 100.0f;

  // The creature's current action when it is a move to a location; null otherwise.
  static gmAction_MoveToLocationBase* RunningMove(const gmCreatureAI& creature);
  // Keeps the creature moving to the goal's FindNextPosition: without a running move and with room in the plan
  // (the goal's CanExtendCurrentPlan), the next leg from the last planned position (`nextPosition` is the
  // goal's); with a running move that is stopping, that move's new destination.
  static void PlanStep(gmAIMovementGoal& goal, gmCreatureAI& creature, mlVector3D& nextPosition);
  // A place the bike can drive to for `position`: true when it lies on the navigation map, or when the closest
  // sector reachable from `from` towards it takes it in (moved into that sector); false, the position unchanged,
  // when no sector is reachable.
  static bool ReachablePlace(gmPathfindHelper& helper, const mlVector3D& from, mlVector3D& position);
  // True once the creature has no running move; a running move that is not stopping yet is stopped.
  static bool Brake(gmCreatureAI& creature);
  // The passenger seat's invitation: the linked passenger's locked creature, else the best soldier between
  // c_passengerInner and c_passengerOuter of the opponent (suspended ones too); never mindful.
  static gmCreatureInvitation* InvitePassenger(gmCreatureJetBike& bike);
  // Moves a goal's status on, telling the debug output "<goal>: <bike id> status <n>" when it changes.
  static void SetStatus(const char* goal, const gmCreatureAI& bike, int& status, int next);
};
