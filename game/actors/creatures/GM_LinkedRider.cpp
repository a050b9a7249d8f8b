/*
 * Moves a rider and its lock between seat links, releasing a held lock before another one replaces
 * it.
 */
#include "game/actors/creatures/GM_LinkedRider.h"

#include "game/actors/creatures/GM_CreatureInvitationManager.h"

void gmLinkedRider::Clear() {
  if (lock != nullptr) gmCreatureInvitationManager::ReleaseLock(lock);
  creature = nullptr;
  state = c_emptyState;
  lock = nullptr;
}

void gmLinkedRider::TransferControlFrom(gmLinkedRider& other) {
  if (&other == this) return;
  Clear();
  creature = other.creature;
  state = other.state;
  lock = other.lock;
  other.creature = nullptr;
  other.state = c_emptyState;
  other.lock = nullptr;
}

void gmLinkedRider::Set(gmCreatureBase* rider, int riderState, gmCreatureLock* riderLock) {
  // Passing the lock already held skips the release, so a rider's state can change without losing
  // its reservation.
  if (riderLock != lock) Clear();
  creature = rider;
  state = riderState;
  lock = riderLock;
}
