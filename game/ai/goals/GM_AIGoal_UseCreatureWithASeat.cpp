/*
 * Takes a creature from booking a seat on another creature, through walking there and jumping, to
 * riding it. Update steps m_state through booking, moving, walking and mounting, and before each
 * step checks that the seat creature is still active and the owner still has one of the seat state
 * flags. A failed check or booking goes through Abort, which finishes the goal but keeps m_seat.
 * Exit is what dismounts and clears it.
 */
#include "game/ai/goals/GM_AIGoal_UseCreatureWithASeat.h"

#include "foundation/maths/ML_Quaternion.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/creatures/GM_CreatureWithASeat.h"
#include "game/ai/actions/GM_Action_Evade.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_MoveToLocationBase.h"
#include "game/ai/actions/GM_Action_SimpleCommand.h"
#include "game/ai/commands/GM_MoveCommand.h"
#include "game/ai/creature/GM_AIGoalParameters.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/pathfinding/UT_PathResult.h"

namespace gmAIGoal_UseCreatureWithASeatImpl {

// Height is left out, so a mounting position above or below the creature can still count as
// reached.
float FlatDistanceSq(const mlVector3D& a, const mlVector3D& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// The front action when it is a walk or a shuffle to a place.
gmAction_MoveToLocationBase* CurrentMove(const gmCreatureAI* creature) {
  gmAIAction* front = creature->GetCurrentAction();
  if (front == nullptr) return nullptr;
  const gmAIActionType type = front->GetType();
  if (type != AIACTION_MOVE_TO_LOCATION && type != AIACTION_SHUFFLE_TO_LOCATION) return nullptr;
  return dynamic_cast<gmAction_MoveToLocationBase*>(front);
}

}  // namespace gmAIGoal_UseCreatureWithASeatImpl

using namespace gmAIGoal_UseCreatureWithASeatImpl;

gmAIGoal_UseCreatureWithASeat::gmAIGoal_UseCreatureWithASeat(gmCreatureAI* creature) : gmAIMovementGoal(creature) {}

gmAIGoal_UseCreatureWithASeat::~gmAIGoal_UseCreatureWithASeat() = default;

void gmAIGoal_UseCreatureWithASeat::Initialise(const gmAIGoalParameters* parameters) {
  // Missing parameters, or a subject that is not a creature with a seat, leave m_seat null, and
  // the first Update then aborts.
  m_seat = parameters != nullptr ? dynamic_cast<gmCreatureWithASeat*>(parameters->subject) : nullptr;
  m_state = State_Book;
  m_waitTimer = 0.0f;
  gmAIMovementGoal::Initialise(parameters);
}

void gmAIGoal_UseCreatureWithASeat::Exit() {
  CancelAnyPathfinding();
  m_state = State_Finished;
  m_waitTimer = 0.0f;
  if (m_seat != nullptr) {
    // Called whatever state had been reached, so a rider who had merely booked is dismounted too.
    // Clearing m_seat keeps a following Reset from doing it twice.
    m_seat->Dismount(m_owner);
    m_seat = nullptr;
  }
}

void gmAIGoal_UseCreatureWithASeat::Reset() { Exit(); }

void gmAIGoal_UseCreatureWithASeat::HandleMessage(const gmCreatureMessage& message) {
  if (message.type == gmCreatureMessage::MSG_SEAT_RELEASED) m_state = State_Finished;
}

bool gmAIGoal_UseCreatureWithASeat::CanExtendCurrentPlan() { return m_owner->GetPlanSize() == 0; }

void gmAIGoal_UseCreatureWithASeat::ExtendPlan(gmAIAction* action) { m_owner->AddToPlan(action); }

bool gmAIGoal_UseCreatureWithASeat::FindNextPosition(mlVector3D& out) {
  if (m_seat == nullptr) return false;
  m_seat->GetMountingPosition(m_owner, out);
  return true;
}

void gmAIGoal_UseCreatureWithASeat::Abort() {
  // The message goes to the owner itself. The state is also set directly, so the goal is finished
  // whether or not HandleMessage has run yet.
  gmCreatureMessageManager::SendMessage(m_owner, gmCreatureMessage::MSG_SEAT_RELEASED, m_owner);
  m_state = State_Finished;
}

void gmAIGoal_UseCreatureWithASeat::Update(float dt) {
  // A finished goal skips these checks; otherwise it would abort and send its message again on
  // every Update.
  if (m_state != State_Finished &&
      (m_seat == nullptr || m_seat->GetStatus() != gmCreatureBase::Status_Active ||
       !m_owner->IsStateFlagSet(c_seatStates))) {
    Abort();
    return;
  }
  switch (m_state) {
    case State_Book:
      // A successful booking leaves the state unchanged, and the next Update finds the owner a
      // rider and moves on. A creature already mounted skips the walk.
      if (m_seat->IsMountedRider(m_owner))
        m_state = State_Mount;
      else if (m_seat->IsRider(m_owner))
        m_state = State_StartMoving;
      else if (!m_seat->BookASeat(m_owner))
        Abort();
      break;
    case State_StartMoving:
      // A walk already under way is redirected to the seat instead of being stopped and planned
      // anew.
      if (gmAction_MoveToLocationBase* move = CurrentMove(m_owner)) {
        mlVector3D mounting;
        FindNextPosition(mounting);
        move->SetNewDestination(mounting);
        m_state = State_Walking;
        m_waitTimer = c_moveWait;
      } else if (m_owner->GetPlanSize() == 0) {
        // The movement goal's position is brought up to date before the path is asked for. Without
        // a path the state stays as it is, and the next Update tries again.
        m_nextPosition = m_owner->GetLastPlannedPosition();
        if (utPathResult* path = NextPath()) {
          m_owner->AddToPlan(gmAction_MoveToLocation::GetAction(m_owner, path, nullptr, 1));
          m_state = State_Walking;
          m_waitTimer = c_moveWait;
        }
      }
      break;
    case State_Walking:
      Walk(dt);
      // Walk may have just reached State_Mount, so mounting is tried in the same Update.
      if (m_state == State_Mount) MountSeat();
      break;
    case State_Mount:
      MountSeat();
      break;
    default:
      break;
  }
}

void gmAIGoal_UseCreatureWithASeat::Walk(float dt) {
  mlVector3D mounting;
  FindNextPosition(mounting);
  gmAction_MoveToLocationBase* move = CurrentMove(m_owner);
  if (move == nullptr) {
    // The walk has ended: close enough means mount without a jump, anything else means start
    // another walk.
    m_state = FlatDistanceSq(m_owner->GetPosition(), mounting) < c_arrivedSquared ? State_Mount : State_StartMoving;
    return;
  }
  // A newly planned or redirected move gets up to c_moveWait to become active, and until then the
  // distance is not tested. An active command ends the wait early.
  if (m_waitTimer > 0.0f) {
    gmMoveCommand* command = move->GetMoveCommand();
    if (command != nullptr && command->IsActive()) {
      m_waitTimer = 0.0f;
    } else {
      m_waitTimer -= dt;
      return;
    }
  }
  if (!(FlatDistanceSq(m_owner->GetPosition(), mounting) < c_jumpSquared)) return;
  // Near enough: jump into the seat.
  mlVector3D seat = mounting;
  mlQuaternion orientation = mlQuaternionIdentity;
  m_seat->GetSeatPosition(m_owner, seat);
  m_seat->GetSeatOrientation(m_owner, orientation);
  // The walk is cleared first; otherwise the jump would queue behind it.
  ClearPlanAndStopMoving(false);
  m_owner->AddToPlan(gmAction_Evade::GetAction(m_owner, seat, orientation, false));
  m_state = State_Mount;
}

void gmAIGoal_UseCreatureWithASeat::MountSeat() {
  // While the jump is still running the state stays State_Mount, so Update calls this again until
  // the creature has landed.
  if (m_owner->CurrentlyPerformingAction(AIACTION_EVADE)) return;
  m_seat->Mount(m_owner);
  m_owner->AddToPlan(
      gmAction_SimpleCommand::GetAction(m_owner, static_cast<gmActorSimple::CommandIndex>(c_rideCommand), false));
  // Update has no step for this state, so from here on it just keeps checking that the seat
  // remains usable.
  m_state = State_Mounted;
}
