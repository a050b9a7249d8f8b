#include "game/actors/creatures/GM_CreatureInvitationManager.h"

#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/creatures/GM_CreatureInvitation.h"
#include "game/actors/creatures/GM_CreatureLock.h"
#include "game/actors/creatures/GM_CreatureWithASeat.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"

#include <array>
#include <vector>

namespace gmCreatureInvitationManagerImpl {

struct Slot {
  gmCreatureLock lock;
  bool used = false;
};

std::array<Slot, gmCreatureInvitationManager::c_maxLocks> s_locks;
std::vector<gmCreatureInvitation*> s_invitations;

// Not dead: a creature the level's start has not initialised yet (one placed after its seat creature) counts.
bool LockAlive(const gmCreatureBase* creature) {
  return creature != nullptr && (creature->GetStatus() & (gmCreatureBase::Status_Uninitialised |
                                                          gmCreatureBase::Status_Active |
                                                          gmCreatureBase::Status_Suspended)) != 0;
}

}  // namespace gmCreatureInvitationManagerImpl

using namespace gmCreatureInvitationManagerImpl;

void gmCreatureInvitationManager::Startup() {
  Shutdown();
}

void gmCreatureInvitationManager::Shutdown() {
  for (Slot& slot : s_locks) slot = Slot{};
  for (gmCreatureInvitation* invitation : s_invitations) delete invitation;
  s_invitations.clear();
}

gmCreatureInvitation* gmCreatureInvitationManager::CreateInvite(gmCreatureBase* seatCreature, gmCreatureBase* invited,
                                                                unsigned seat) {
  if (seatCreature == nullptr || invited == nullptr || !invited->IsOfCreatureType(c_riderTypes)) return nullptr;
  auto* invitation = new gmCreatureInvitation{seatCreature, invited, seat, false};
  s_invitations.push_back(invitation);
  return invitation;
}

void gmCreatureInvitationManager::PostInvite(gmCreatureInvitation* invitation) {
  if (invitation == nullptr) return;
  const bool bike = invitation->seatCreature != nullptr && invitation->seatCreature->IsOfCreatureType(c_jetBikeType);
  gmCreatureMessageManager::SendMessage(invitation->invited,
                                        bike ? gmCreatureMessage::MSG_RIDER_RESUMED : gmCreatureMessage::MSG_INVITATION,
                                        invitation->seatCreature);
  invitation->posted = true;
}

void gmCreatureInvitationManager::ReleaseInvite(gmCreatureInvitation*& invitation) {
  if (invitation == nullptr) return;
  for (auto it = s_invitations.begin(); it != s_invitations.end(); ++it) {
    if (*it == invitation) {
      s_invitations.erase(it);
      delete invitation;
      break;
    }
  }
  invitation = nullptr;
}

gmCreatureLock* gmCreatureInvitationManager::CreateLock(gmCreatureBase* owner, gmCreatureBase* creature) {
  if (owner == nullptr || creature == nullptr || FindLock(creature) != nullptr) return nullptr;
  for (Slot& slot : s_locks) {
    if (slot.used) continue;
    slot.used = true;
    slot.lock = gmCreatureLock{owner, creature};
    return &slot.lock;
  }
  return nullptr;
}

void gmCreatureInvitationManager::ReleaseLock(gmCreatureLock*& lock) {
  if (lock == nullptr) return;
  for (Slot& slot : s_locks) {
    if (&slot.lock == lock) slot = Slot{};
  }
  lock = nullptr;
}

const gmCreatureLock* gmCreatureInvitationManager::FindLock(const gmCreatureBase* creature) {
  if (creature == nullptr) return nullptr;
  for (const Slot& slot : s_locks)
    if (slot.used && slot.lock.locked == creature) return &slot.lock;
  return nullptr;
}

int gmCreatureInvitationManager::GetLockCount() {
  int count = 0;
  for (const Slot& slot : s_locks) count += slot.used ? 1 : 0;
  return count;
}

bool gmCreatureInvitationManager::IsStillValid(const gmCreatureBase* seatCreature, const gmCreatureBase* creature,
                                               const mlVector3D& reference, float nearLimit, float farLimit, int) {
  if (seatCreature == nullptr || !LockAlive(creature) || !creature->IsOfCreatureType(c_riderTypes)) return false;
  const gmCreatureLock* lock = FindLock(creature);
  if (lock != nullptr && lock->owner != seatCreature) return false;
  auto flat = [](const mlVector3D& a, const mlVector3D& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
  };
  const mlVector3D at = creature->GetPosition();
  return flat(at, seatCreature->GetPosition()) <= nearLimit * nearLimit || flat(at, reference) <= farLimit * farLimit;
}

gmCreatureBase* gmCreatureInvitationManager::IsUsingJetBike(const gmCreatureBase* creature) {
  if (creature == nullptr || !gmCreatureSystem::IsStarted()) return nullptr;
  for (int i = 0; i < gmCreatureSystem::GetNumberOfActiveAICreatures(); ++i) {
    gmCreatureBase* other = gmCreatureSystem::GetActiveAICreature(i);
    if (other == nullptr || !other->IsOfCreatureType(c_jetBikeType)) continue;
    auto* seats = dynamic_cast<gmCreatureWithASeat*>(other);
    if (seats != nullptr && seats->IsRider(creature)) return other;
  }
  return nullptr;
}
