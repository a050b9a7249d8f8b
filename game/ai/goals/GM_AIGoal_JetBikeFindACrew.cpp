/*
 * Fills the bike's two seats by writing invitations and watching them until the riders sit. Invite
 * writes what is missing and hands it to the bike; Wait then reads the bike's own records of
 * riders, invitations and locks, and goes back to inviting when a seat loses its claim. The goal
 * keeps no invitation itself, so between updates the bike alone tells who is coming.
 */
#include "game/ai/goals/GM_AIGoal_JetBikeFindACrew.h"

#include "game/actors/creatures/GM_CreatureInvitationManager.h"
#include "game/actors/creatures/GM_CreatureJetBike.h"
#include "game/actors/creatures/GM_CreatureLock.h"
#include "game/actors/creatures/GM_LinkedRider.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_JetBikeGoalSteps.h"

namespace gmAIGoal_JetBikeFindACrewImpl {

// The linked driver's state that makes its invitation mindful.
constexpr int c_mindfulDriverState = 1;

}  // namespace gmAIGoal_JetBikeFindACrewImpl

gmAIGoal_JetBikeFindACrew::gmAIGoal_JetBikeFindACrew(gmCreatureAI* creature)
    : gmAIGoal(creature), m_bike(dynamic_cast<gmCreatureJetBike*>(creature)) {}

void gmAIGoal_JetBikeFindACrew::Update(float) {
  if (m_bike == nullptr) return;
  // The branch is chosen by the status on entry, so a successful Invite leaves the first Wait to
  // the next update.
  if (m_status == Status_Inviting) {
    Invite();
  } else if (m_status == Status_Waiting) {
    Wait();
  }
}

void gmAIGoal_JetBikeFindACrew::Invite() {
  using namespace gmAIGoal_JetBikeFindACrewImpl;
  constexpr unsigned driver = gmCreatureJetBike::c_driverSeat;
  constexpr unsigned passenger = gmCreatureJetBike::c_passengerSeat;
  gmCreatureJetBike& bike = *m_bike;
  // The passenger is sought by distance from the opponent, so the opponent's position is refreshed
  // before any invitation is written.
  bike.GetKnowledgeModel()->PlayerPositionCheat(true);
  gmCreatureInvitation* invitations[2] = {nullptr, nullptr};
  // A seat that already has a rider or an invitation is skipped; its entry in the array stays
  // null.
  if (bike.GetRider(driver) == nullptr && bike.GetInvite(driver) == nullptr) {
    const gmLinkedRider* link = bike.GetLinkedRider(driver);
    if (link->lock != nullptr) {
      invitations[driver] = gmCreatureInvitationManager::WriteInvite(&bike, driver, link->lock->locked,
                                                                     link->state == c_mindfulDriverState);
    } else {
      invitations[driver] = gmCreatureInvitationManager::WriteInvite(
          &bike, driver, bike.GetPosition(), 0.0f, gmJetBikeGoalSteps::c_driverOuter, true, false);
    }
    // Nothing has been handed to the bike yet, so the status stays at inviting and the next update
    // tries again.
    if (invitations[driver] == nullptr) return;
  }
  if (bike.GetRider(passenger) == nullptr && bike.GetInvite(passenger) == nullptr) {
    invitations[passenger] = gmJetBikeGoalSteps::InvitePassenger(bike);
    if (invitations[passenger] == nullptr) {
      // Both seats or none: the driver's invitation of this update goes back.
      gmCreatureInvitationManager::ReleaseInvite(invitations[driver]);
      return;
    }
  }
  // The bike gets the invitations only here, after both seats have been dealt with, so it is never
  // left with half a crew's invitations from one update.
  for (gmCreatureInvitation* invitation : invitations)
    if (invitation != nullptr) bike.CollectPayload(invitation);
  Status(Status_Waiting);
}

void gmAIGoal_JetBikeFindACrew::Wait() {
  constexpr unsigned driver = gmCreatureJetBike::c_driverSeat;
  constexpr unsigned passenger = gmCreatureJetBike::c_passengerSeat;
  gmCreatureJetBike& bike = *m_bike;
  const bool driverHolds = bike.GetInvite(driver) != nullptr || bike.GetRider(driver) != nullptr;
  const bool passengerHolds =
      bike.GetInvite(passenger) != nullptr || bike.GetRider(passenger) != nullptr || bike.GetLock(passenger) != nullptr;
  if (!driverHolds || !passengerHolds) {
    bike.ReleaseRiders();
    Status(Status_Inviting);
  }
  // A rider still on its way holds its seat but does not end the wait; it has to be mounted. A
  // driver-only bike skips that test for the passenger, though the hold test above still covers
  // the passenger's seat.
  if (bike.GetMountedRider(driver) != nullptr && (bike.IsDriverOnly() || bike.GetMountedRider(passenger) != nullptr))
    Status(Status_Finished);
}

void gmAIGoal_JetBikeFindACrew::Status(int next) { gmJetBikeGoalSteps::SetStatus("gmAIGoal_JetBikeFindACrew", *m_owner, m_status, next); }
