/*
 * Picks up a passenger for a bike whose driver is already mounted. Update falls through its
 * statuses, so inviting, braking and handing over can all happen in one update when the invitee is
 * near. An invitation written here sits in m_invitation until the bike has braked and then goes to
 * the bike through CollectPayload; FindNextPosition looks in both places, so the drive works
 * whichever of them holds it.
 */
#include "game/ai/goals/GM_AIGoal_JetBikeFindPayload.h"

#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/actors/creatures/GM_CreatureInvitation.h"
#include "game/actors/creatures/GM_CreatureInvitationManager.h"
#include "game/actors/creatures/GM_CreatureJetBike.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_JetBikeGoalSteps.h"

gmAIGoal_JetBikeFindPayload::gmAIGoal_JetBikeFindPayload(gmCreatureAI* creature)
    : gmAIMovementGoal(creature), m_bike(dynamic_cast<gmCreatureJetBike*>(creature)) {}

gmAIGoal_JetBikeFindPayload::~gmAIGoal_JetBikeFindPayload() = default;

// Inviting while the seat is already claimed would call a second soldier to it. Going straight to
// approaching makes FindNextPosition follow the one who is coming.
void gmAIGoal_JetBikeFindPayload::SkipInvitingWhenPassengerComing() {
  constexpr unsigned passenger = gmCreatureJetBike::c_passengerSeat;
  if (m_bike != nullptr && (m_bike->GetRider(passenger) != nullptr || m_bike->GetInvite(passenger) != nullptr))
    Status(Status_Approaching);
}

void gmAIGoal_JetBikeFindPayload::Initialise(const gmAIGoalParameters* parameters) {
  gmAIMovementGoal::Initialise(parameters);
  Status(Status_Inviting);
  m_invitation = nullptr;
  // Has to come after the status is set to inviting, which it may override.
  SkipInvitingWhenPassengerComing();
}

void gmAIGoal_JetBikeFindPayload::Reset() {
  gmAIMovementGoal::Reset();
  Status(Status_Inviting);
  // An invitation not yet handed over is known to this goal alone, so it is given back before the
  // pointer is forgotten.
  gmCreatureInvitationManager::ReleaseInvite(m_invitation);
  m_invitation = nullptr;
  SkipInvitingWhenPassengerComing();
}

bool gmAIGoal_JetBikeFindPayload::FindNextPosition(mlVector3D& position) {
  if (m_bike == nullptr) return false;
  // An invitation without an invitee counts as none, and the search goes on to the bike's own
  // records.
  const gmCreatureBase* target = m_invitation != nullptr ? m_invitation->invited : nullptr;
  if (target == nullptr) target = m_bike->GetRider(gmCreatureJetBike::c_passengerSeat);
  if (target == nullptr) {
    const gmCreatureInvitation* held = m_bike->GetInvite(gmCreatureJetBike::c_passengerSeat);
    target = held != nullptr ? held->invited : nullptr;
  }
  if (target == nullptr) return false;
  position = target->GetPosition();
  return true;
}

void gmAIGoal_JetBikeFindPayload::ExtendPlan(gmAIAction* action) { m_owner->AddToPlan(action); }

void gmAIGoal_JetBikeFindPayload::Update(float) {
  if (m_bike == nullptr) return;
  constexpr unsigned passenger = gmCreatureJetBike::c_passengerSeat;
  gmCreatureJetBike& bike = *m_bike;
  // Ends the goal from any unfinished status. No branch below matches the finished status, so
  // nothing more is invited or planned in this update.
  if (m_status != Status_Finished &&
      (bike.AllMounted() || bike.GetMountedRider(gmCreatureJetBike::c_driverSeat) == nullptr)) {
    m_pathfindHelper.Reset();
    Status(Status_Finished);
  }
  if (m_status == Status_Inviting) {
    bike.GetKnowledgeModel()->PlayerPositionCheat(true);
    m_invitation = gmJetBikeGoalSteps::InvitePassenger(bike);
    if (m_invitation == nullptr) {
      // True lets every rider off, the driver included, where the drop goal passes false for its
      // passenger.
      bike.DropPayload(true);
      Status(Status_Finished);
      return;
    }
    Status(Status_Approaching);
  }
  if (m_status == Status_Approaching) {
    mlVector3D at;
    // With nobody left to drive to, the next update invites afresh.
    if (!FindNextPosition(at)) {
      Status(Status_Inviting);
      return;
    }
    // An invitee 24 across and 7 ahead gives 576 + 49 = 625, which is not greater, so the bike
    // brakes at exactly 25.
    if (gmScriptRoutines::DistPointsSquared2D(bike.GetPosition(), at) > c_arrivalSquared) {
      gmJetBikeGoalSteps::PlanStep(*this, bike, m_nextPosition);
      return;
    }
    Status(Status_Arriving);
  }
  if (m_status == Status_Arriving) {
    if (!gmJetBikeGoalSteps::Brake(bike)) return;
    if (m_invitation != nullptr) {
      gmCreatureInvitation* handed = m_invitation;
      // Cleared before the hand-over, so that a later Reset cannot release an invitation the bike
      // now holds.
      m_invitation = nullptr;
      bike.CollectPayload(handed);
    }
    Status(Status_Boarding);
  }
  if (m_status == Status_Boarding) {
    // Watches only for a seat that has lost both claims. Success is noticed by the AllMounted test
    // at the top of a later update.
    if (bike.GetRider(passenger) == nullptr && bike.GetInvite(passenger) == nullptr) Status(Status_Inviting);
  }
}

void gmAIGoal_JetBikeFindPayload::Status(int next) { gmJetBikeGoalSteps::SetStatus("gmAIGoal_JetBikeFindPayload", *m_owner, m_status, next); }
