/*
 * Hands out invitations and locks from two fixed stores and decides which creature may be asked to
 * a seat. Writing an invitation tests the candidate, takes a record from the free list and puts it
 * on the active list; posting it sends the message, and releasing it resets the record and returns
 * it. Locks go round the same way. The singleton owns both stores, so callers hold pointers into
 * them and must give these back through the release calls. Each record is on one list at a time,
 * free or in use.
 */
#include "game/actors/creatures/GM_CreatureInvitationManager.h"

#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/creatures/GM_CreatureWithASeat.h"
#include "game/ai/actions/GM_AIActionType.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_AStarSearchImmediate.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_Player.h"
#include "game/player/GM_PlayerManager.h"

#include <algorithm>

namespace gmCreatureInvitationManagerImpl {

// Serves both as the starting best distance and as the coordinate of an absent player. Squaring it
// overflows a float to infinity, which still compares as greater than any clearance.
constexpr float c_noDistance = 3.4028235e37f;

// Ignores height, so a creature on a ledge straight above the centre has distance 0.
float FlatDistanceSq(const mlVector3D& a, const mlVector3D& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Both bounds are strict and are squared here to match d2. With inner 5 and outer 20, d2 must lie
// between 25 and 400; with inner 0, a creature exactly at the centre is refused.
bool InRing(float d2, float inner, float outer) { return inner * inner < d2 && d2 < outer * outer; }

// Far away when there is no player: nobody is then too close to it.
mlVector3D FirstPlayerPosition() {
  if (gmPlayer* player = gmPlayerManager::GetFirstPlayer())
    if (const gmMorphonCreature* creature = player->GetCreature()) return creature->GetPosition();
  return mlVector3D(c_noDistance, c_noDistance, 0.0f);
}

bool IsJetBike(const gmCreatureBase* c) {
  return c != nullptr && c->IsOfCreatureType(gmCreatureInvitationManager::c_jetBikeType);
}

// Applies to jet bikes; other seat creatures pass whatever the distance. The clearance of 20 is
// compared squared, so a candidate at exactly 20 gives 400 > 400 and is refused.
bool ClearOfPlayer(const gmCreatureBase* seat, const gmCreatureBase* candidate, const mlVector3D& player) {
  const float clearance = gmCreatureInvitationManager::c_jetBikePlayerClearance;
  return !IsJetBike(seat) || FlatDistanceSq(candidate->GetPosition(), player) > clearance * clearance;
}

// Alive, mindful of its target when asked, in no squad and not being knocked down.
bool FreeToRide(const gmCreatureBase* candidate, bool mindful) {
  // Written as a negated comparison so that a health of NaN is refused along with zero and
  // negative values.
  if (candidate == nullptr || !(candidate->GetCurrentHealth() > 0.0f)) return false;
  const auto* ai = dynamic_cast<const gmCreatureAI*>(candidate);
  if (ai == nullptr) return false;
  // A candidate without a knowledge model fails when mindfulness is asked for, and is not looked
  // at for it otherwise.
  if (mindful && (ai->GetKnowledgeModel() == nullptr || !ai->GetKnowledgeModel()->MindfulOfTarget())) return false;
  return !ai->IsInASquad() && !ai->CurrentlyPerformingAction(AIACTION_KNOCK_DOWN);
}

// The sector the creature's position lies in; for a point on a sector's floor, the one its body keeps, else
// the one below it.
gmPathfindSector* SectorOf(const gmCreatureBase* creature, const mlVector3D& at) {
  if (gmPathfindSector* sector = gmPathfinderManager::OnMap(at, 0)) return sector;
  if (const gmActorBase* actor = creature->GetActor(); actor != nullptr && actor->GetNavigationSector() != nullptr)
    return actor->GetNavigationSector();
  return gmPathfinderManager::OnMapXY(at, 0);
}

// Both positions on sectors of one group, and an immediate search from the seat ends in the candidate's sector.
bool Reachable(const gmCreatureBase* seat, const gmCreatureBase* candidate) {
  // The group comparison comes before the search, so creatures on unconnected groups are turned
  // down without running the immediate engine.
  gmPathfinderManager* pathfinder = gmPathfinderManager::GetInstance();
  if (pathfinder == nullptr || pathfinder->GetImmediateEngine() == nullptr) return false;
  const mlVector3D from = seat->GetPosition();
  const mlVector3D to = candidate->GetPosition();
  gmPathfindSector* fromSector = SectorOf(seat, from);
  gmPathfindSector* toSector = SectorOf(candidate, to);
  if (fromSector == nullptr || toSector == nullptr || fromSector->GetGroupID() != toSector->GetGroupID()) return false;
  // The search reports the closest sector it got to, so only equality with the candidate's sector
  // counts as a path; a nearer but different sector means it stopped short.
  return pathfinder->GetImmediateEngine()->ClosestSector(from, to, fromSector, toSector) == toSector;
}

// The first active AI creature of the seat type that has the creature as a rider.
gmCreatureBase* SeatCreatureUsedBy(const gmCreatureBase* creature, std::uint64_t seatType) {
  // Walks the active AI creatures, so a suspended seat creature is not found even if it keeps a
  // link to the rider. For a jet bike, IsRider also counts a creature that has booked and is still
  // on its way.
  if (creature == nullptr || !gmCreatureSystem::IsStarted()) return nullptr;
  for (int i = 0; i < gmCreatureSystem::GetNumberOfActiveAICreatures(); ++i) {
    gmCreatureBase* other = gmCreatureSystem::GetActiveAICreature(i);
    if (other == nullptr || !other->IsOfCreatureType(seatType)) continue;
    const auto* seats = dynamic_cast<const gmCreatureWithASeat*>(other);
    if (seats != nullptr && seats->IsRider(creature)) return other;
  }
  return nullptr;
}

// Erases the first match and keeps the order of the rest. The result tells the release calls
// whether the record was in use; without that check a second release would put it on the free list
// twice, and two holders could then be given the same record.
template <typename T>
bool Remove(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

}  // namespace gmCreatureInvitationManagerImpl

using namespace gmCreatureInvitationManagerImpl;

gmCreatureInvitationManager* gmCreatureInvitationManager::s_instance = nullptr;

// The vectors are reserved to full size and hold pointers into the member arrays, which stay put
// as long as the singleton lives. Records are taken from the back, so the first lock handed out is
// element 49 and the first invitation element 99.
gmCreatureInvitationManager::gmCreatureInvitationManager() {
  m_freeLocks.reserve(c_maxLocks);
  m_usedLocks.reserve(c_maxLocks);
  m_freeInvitations.reserve(c_maxInvitations);
  m_activeInvitations.reserve(c_maxInvitations);
  for (gmCreatureLock& lock : m_lockStore) m_freeLocks.push_back(&lock);
  for (gmCreatureInvitation& invitation : m_invitationStore) m_freeInvitations.push_back(&invitation);
}

void gmCreatureInvitationManager::Startup() {
  if (s_instance == nullptr) s_instance = new gmCreatureInvitationManager;
}

// The pointer is nulled after the delete because the static calls test it to tell whether the
// manager exists.
void gmCreatureInvitationManager::Shutdown() {
  delete s_instance;
  s_instance = nullptr;
}

// --- invitations ---

bool gmCreatureInvitationManager::CanInviteCreature_Part1(const gmCreatureBase* seat, const gmCreatureBase* candidate,
                                                          bool mindful, const mlVector3D& playerPosition) {
  if (s_instance == nullptr || candidate == nullptr || !candidate->IsOfCreatureType(c_riderTypes)) return false;
  if (!FreeToRide(candidate, mindful)) return false;
  // A lock held by the asking seat creature does not stand in the way, so it can invite a creature
  // it has already bound to itself.
  if (const gmCreatureLock* lock = FindLock(candidate); lock != nullptr && lock->owner != seat) return false;
  // A rider of any bike or turret is refused here, including one that sits on the asking seat
  // creature. IsStillValid is milder and accepts that case.
  if (IsUsingJetBike(candidate) != nullptr || IsUsingTurret(candidate) != nullptr) return false;
  // One active invitation from anyone, the same seat creature included, blocks another, so a
  // creature written through WriteInvite has one at a time.
  for (const gmCreatureInvitation* invitation : s_instance->m_activeInvitations)
    if (invitation->invited == candidate) return false;
  return ClearOfPlayer(seat, candidate, playerPosition);
}

gmCreatureBase* gmCreatureInvitationManager::FindClosestCreatureToInvite_InRange(const gmCreatureBase* seat,
                                                                                const mlVector3D& centre, float inner,
                                                                                float outer, bool mindful,
                                                                                bool includeSuspended) {
  // Keeps the nearest candidate found so far while walking the list once. The player's position is
  // read once before the loop and serves every candidate.
  if (seat == nullptr || !gmCreatureSystem::IsStarted()) return nullptr;
  const mlVector3D player = FirstPlayerPosition();
  const int count = includeSuspended ? gmCreatureSystem::GetNumberOfActiveOrSuspendAICreatures()
                                     : gmCreatureSystem::GetNumberOfActiveAICreatures();
  gmCreatureBase* best = nullptr;
  float bestD2 = c_noDistance;
  for (int i = 0; i < count; ++i) {
    gmCreatureBase* c = includeSuspended ? gmCreatureSystem::GetActiveOrSuspendAICreature(i)
                                         : gmCreatureSystem::GetActiveAICreature(i);
    if (c == nullptr || !CanInviteCreature_Part1(seat, c, mindful, player)) continue;
    const float d2 = FlatDistanceSq(c->GetPosition(), centre);
    // The distance tests come first because Reachable runs a path search. The strict comparison
    // keeps the earlier of two equally near creatures: after one at squared distance 64, another
    // at 64 is passed over.
    if (!InRing(d2, inner, outer) || !(d2 < bestD2) || !Reachable(seat, c)) continue;
    best = c;
    bestD2 = d2;
  }
  return best;
}

namespace gmCreatureInvitationManagerImpl {

// Accepts a null invitee so that a search that found nobody can be passed straight in. The record
// is overwritten whole, which also marks it as not yet posted.
gmCreatureInvitation* Write(std::vector<gmCreatureInvitation*>& free, std::vector<gmCreatureInvitation*>& active,
                            gmCreatureBase* seat, unsigned seatIndex, gmCreatureBase* invitee) {
  if (invitee == nullptr || free.empty()) return nullptr;
  gmCreatureInvitation* invitation = free.back();
  free.pop_back();
  *invitation = gmCreatureInvitation{seat, invitee, seatIndex, false};
  active.push_back(invitation);
  return invitation;
}

// Limits a jet bike to one active invitation per seat. Turrets return false at once, so several
// creatures may hold an invitation to the same turret seat.
bool BikeSeatTaken(const std::vector<gmCreatureInvitation*>& active, const gmCreatureBase* seat, unsigned seatIndex) {
  if (!IsJetBike(seat)) return false;
  for (const gmCreatureInvitation* invitation : active)
    if (invitation->seatCreature == seat && invitation->seat == seatIndex) return true;
  return false;
}

}  // namespace gmCreatureInvitationManagerImpl

gmCreatureInvitation* gmCreatureInvitationManager::WriteInvite(gmCreatureBase* seat, unsigned seatIndex,
                                                               gmCreatureBase* invitee, bool mindful) {
  if (s_instance == nullptr || seat == nullptr || BikeSeatTaken(s_instance->m_activeInvitations, seat, seatIndex))
    return nullptr;
  // The candidate test also covers a null invitee. The invited creature hears nothing until
  // PostInvite is called with the returned record.
  if (!CanInviteCreature_Part1(seat, invitee, mindful, FirstPlayerPosition())) return nullptr;
  return Write(s_instance->m_freeInvitations, s_instance->m_activeInvitations, seat, seatIndex, invitee);
}

gmCreatureInvitation* gmCreatureInvitationManager::WriteInvite(gmCreatureBase* seat, unsigned seatIndex,
                                                               const mlVector3D& centre, float inner, float outer,
                                                               bool mindful, bool includeSuspended) {
  if (s_instance == nullptr || seat == nullptr || BikeSeatTaken(s_instance->m_activeInvitations, seat, seatIndex))
    return nullptr;
  // The search already ran the candidate test on its result, so the record is written without
  // testing again.
  gmCreatureBase* invitee = FindClosestCreatureToInvite_InRange(seat, centre, inner, outer, mindful, includeSuspended);
  return Write(s_instance->m_freeInvitations, s_instance->m_activeInvitations, seat, seatIndex, invitee);
}

void gmCreatureInvitationManager::PostInvite(gmCreatureInvitation* invitation) {
  if (invitation == nullptr) return;
  const gmCreatureBase* seat = invitation->seatCreature;
  // A seat creature that is neither a bike nor a turret still sends its message, with type
  // MSG_NONE.
  gmCreatureMessage::Type type = gmCreatureMessage::MSG_NONE;
  if (IsJetBike(seat))
    type = gmCreatureMessage::MSG_RIDER_RESUMED;
  else if (seat != nullptr && seat->IsOfCreatureType(c_mannedTurretType))
    type = gmCreatureMessage::MSG_INVITATION;
  if (invitation->invited != nullptr)
    gmCreatureMessageManager::SendMessage(invitation->invited, type, invitation->seatCreature);
  invitation->posted = true;
}

void gmCreatureInvitationManager::ReleaseInvite(gmCreatureInvitation*& invitation) {
  // Removal must succeed before the record is reset and pushed, so a stale pointer to a record
  // already freed changes nothing. Only the pointer passed in is nulled; any copy keeps pointing
  // at a record that may be handed out again.
  if (s_instance == nullptr || invitation == nullptr || !Remove(s_instance->m_activeInvitations, invitation)) return;
  *invitation = gmCreatureInvitation{};
  s_instance->m_freeInvitations.push_back(invitation);
  invitation = nullptr;
}

bool gmCreatureInvitationManager::IsStillValid(const gmCreatureBase* seat, const gmCreatureBase* invitee,
                                               const mlVector3D& centre, float inner, float outer, bool mindful) {
  // Repeats the candidate checks for a creature that may already be tied to this seat: locks,
  // rides and invitations count against it only when they belong to another seat creature. The
  // rider type is not tested again.
  if (s_instance == nullptr || seat == nullptr || !FreeToRide(invitee, mindful)) return false;
  // Only the first record of each kind that names the invitee counts.
  if (const gmCreatureLock* lock = FindLock(invitee); lock != nullptr && lock->owner != seat) return false;
  if (const gmCreatureBase* bike = IsUsingJetBike(invitee); bike != nullptr && bike != seat) return false;
  if (const gmCreatureBase* turret = IsUsingTurret(invitee); turret != nullptr && turret != seat) return false;
  for (const gmCreatureInvitation* invitation : s_instance->m_activeInvitations) {
    if (invitation->invited != invitee) continue;
    if (invitation->seatCreature != seat) return false;
    break;
  }
  if (!ClearOfPlayer(seat, invitee, FirstPlayerPosition())) return false;
  return InRing(FlatDistanceSq(invitee->GetPosition(), centre), inner, outer) && Reachable(seat, invitee);
}

// --- locks ---

gmCreatureLock* gmCreatureInvitationManager::CreateLock(gmCreatureBase* owner, gmCreatureBase* creature) {
  // Refuses a creature that is already bound, even to the same owner, so an owner must reuse the
  // lock it holds. This keeps at most one used lock per creature, and FindLock can stop at its
  // first match.
  if (s_instance == nullptr || creature == nullptr || FindLock(creature) != nullptr || s_instance->m_freeLocks.empty())
    return nullptr;
  gmCreatureLock* lock = s_instance->m_freeLocks.back();
  s_instance->m_freeLocks.pop_back();
  *lock = gmCreatureLock{owner, creature};
  s_instance->m_usedLocks.push_back(lock);
  return lock;
}

// Follows the same order as ReleaseInvite: leave the used list, reset, join the free list, then
// null the caller's pointer, which is still needed for the push.
void gmCreatureInvitationManager::ReleaseLock(gmCreatureLock*& lock) {
  if (s_instance == nullptr || lock == nullptr || !Remove(s_instance->m_usedLocks, lock)) return;
  *lock = gmCreatureLock{};
  s_instance->m_freeLocks.push_back(lock);
  lock = nullptr;
}

const gmCreatureLock* gmCreatureInvitationManager::FindLock(const gmCreatureBase* creature) {
  if (s_instance == nullptr || creature == nullptr) return nullptr;
  for (const gmCreatureLock* lock : s_instance->m_usedLocks)
    if (lock->locked == creature) return lock;
  return nullptr;
}

// Counts locks in use, not free ones; without the singleton it is 0.
int gmCreatureInvitationManager::GetLockCount() {
  return s_instance != nullptr ? static_cast<int>(s_instance->m_usedLocks.size()) : 0;
}

int gmCreatureInvitationManager::GetInvitationCount() {
  return s_instance != nullptr ? static_cast<int>(s_instance->m_activeInvitations.size()) : 0;
}

gmCreatureBase* gmCreatureInvitationManager::IsUsingTurret(const gmCreatureBase* creature) {
  return SeatCreatureUsedBy(creature, c_mannedTurretType);
}

gmCreatureBase* gmCreatureInvitationManager::IsUsingJetBike(const gmCreatureBase* creature) {
  return SeatCreatureUsedBy(creature, c_jetBikeType);
}
