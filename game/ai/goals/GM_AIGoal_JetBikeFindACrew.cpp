#include "game/ai/goals/GM_AIGoal_JetBikeFindACrew.h"

#include "game/actors/creatures/GM_CreatureInvitationManager.h"
#include "game/actors/creatures/GM_CreatureJetBike.h"

namespace gmAIGoal_JetBikeImpl {

// Invites the soldier linked to the seat when the seat is free and not offered already; true when it did.
bool InviteLinked(gmCreatureJetBike& bike, unsigned seat) {
  const gmLinkedRider* link = bike.GetLinkedRider(seat);
  if (link == nullptr || link->creature == nullptr || bike.GetRider(seat) != nullptr || bike.GetInvite(seat) != nullptr)
    return false;
  gmCreatureInvitation* invitation = gmCreatureInvitationManager::WriteInvite(&bike, seat, link->creature, false);
  if (invitation == nullptr) return false;
  bike.CollectPayload(invitation);
  return true;
}

}  // namespace gmAIGoal_JetBikeImpl

void gmAIGoal_JetBikeFindACrew::Update(float) {
  auto* bike = dynamic_cast<gmCreatureJetBike*>(m_owner);
  if (bike == nullptr) return;
  gmAIGoal_JetBikeImpl::InviteLinked(*bike, gmCreatureJetBike::c_driverSeat);
  gmAIGoal_JetBikeImpl::InviteLinked(*bike, gmCreatureJetBike::c_passengerSeat);
}

bool gmAIGoal_JetBikeFindACrew::Finished() {
  auto* bike = dynamic_cast<gmCreatureJetBike*>(m_owner);
  return bike != nullptr && bike->GetMountedRider(gmCreatureJetBike::c_driverSeat) != nullptr;
}
