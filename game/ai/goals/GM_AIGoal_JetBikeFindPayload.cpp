#include "game/ai/goals/GM_AIGoal_JetBikeFindPayload.h"

#include "game/actors/creatures/GM_CreatureInvitationManager.h"
#include "game/actors/creatures/GM_CreatureJetBike.h"

void gmAIGoal_JetBikeFindPayload::Update(float) {
  auto* bike = dynamic_cast<gmCreatureJetBike*>(m_owner);
  if (bike == nullptr) return;
  constexpr unsigned seat = gmCreatureJetBike::c_passengerSeat;
  const gmLinkedRider* link = bike->GetLinkedRider(seat);
  if (bike->GetRider(seat) != nullptr || bike->GetInvite(seat) != nullptr) return;
  // Nobody to fetch: the bike, its driver aboard, attacks. This goal ends here; the attack runs from the next
  // update on.
  if (link->creature == nullptr) {
    if (bike->GetMountedRider(gmCreatureJetBike::c_driverSeat) != nullptr)
      bike->SetCurrentGoal(AIGOAL_ATTACK_OPPONENT, nullptr, false);
    return;
  }
  if (gmCreatureInvitation* invitation = gmCreatureInvitationManager::WriteInvite(bike, seat, link->creature, false))
    bike->CollectPayload(invitation);
}

bool gmAIGoal_JetBikeFindPayload::Finished() {
  auto* bike = dynamic_cast<gmCreatureJetBike*>(m_owner);
  if (bike == nullptr) return true;
  return bike->AllMounted() || bike->GetLinkedRider(gmCreatureJetBike::c_passengerSeat)->creature == nullptr;
}
