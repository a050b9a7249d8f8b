/*
 * Runs a two-seat jet bike that gathers a crew, carries the passenger and drops it off. Each seat
 * has a rider with an approaching flag, an invitation with a timer, and a link that may hold a
 * lock on a creature. An invitation is collected, then booked, which sets the rider as
 * approaching, then mounted, which clears the flag. Placed riders are locked at initialisation,
 * and listed future passengers move one by one into the passenger link. Each update first settles
 * links, riders and invitations, then picks a goal from who is mounted, and last runs that goal.
 */
#include "game/actors/creatures/GM_CreatureJetBike.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_LinkArrayData.h"
#include "files/data/DB_LinkData.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureDataField.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/actors/GM_ActorJetBike.h"
#include "game/actors/creatures/GM_CreatureInvitation.h"
#include "game/actors/creatures/GM_CreatureInvitationManager.h"
#include "game/actors/creatures/GM_CreatureLock.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/creature/GM_AIGoal.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_FollowNodes.h"
#include "game/ai/goals/GM_AIGoal_JetBikeAttack.h"
#include "game/ai/goals/GM_AIGoal_JetBikeDropPayload.h"
#include "game/ai/goals/GM_AIGoal_JetBikeFindACrew.h"
#include "game/ai/goals/GM_AIGoal_JetBikeFindPayload.h"
#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/weapons/GM_WeaponState.h"
#include "game/weapons/traits/GM_WeaponTraits.h"

namespace gmCreatureJetBikeImpl {

const qorString c_initialState = "InitialState";
const qorString c_driver = "Driver";
const qorString c_driverState = "Driver_InitialState";
const qorString c_passenger = "Passenger";
const qorString c_passengerState = "Passenger_InitialState";
const qorString c_futurePassengers = "FuturePassengers";

// SeatAlive tests these bits as a mask, while SeatActive and SeatSuspended compare the whole
// status, so a creature with a further status bit set can be alive and yet count as neither.
constexpr std::uint32_t c_alive = gmCreatureBase::Status_Active | gmCreatureBase::Status_Suspended;

bool SeatAlive(const gmCreatureBase* c) { return c != nullptr && (c->GetStatus() & c_alive) != 0; }
bool SeatActive(const gmCreatureBase* c) { return c != nullptr && c->GetStatus() == gmCreatureBase::Status_Active; }
bool SeatSuspended(const gmCreatureBase* c) { return c != nullptr && c->GetStatus() == gmCreatureBase::Status_Suspended; }

// Gives -1 for no creature or no initial data; the value goes into debug text.
int IdOf(const gmCreatureBase* c) {
  return c != nullptr && c->GetInitialData() != nullptr ? c->GetInitialData()->GetObjectID() : -1;
}

// Uses the linked object's id when the link is resolved and the stored link id otherwise; id 0
// means no creature. The cast holds because callers look the field up as dbDataType_Link.
gmCreatureBase* Referenced(dbData* field) {
  if (field == nullptr) return nullptr;
  const dbObject* linked = field->GetDataLink();
  const int id = linked != nullptr ? linked->GetId() : static_cast<dbLinkData*>(field)->GetLinkId();
  return id != 0 && gmCreatureSystem::IsStarted() ? gmCreatureSystem::FindCreature(id) : nullptr;
}

void Send(gmCreatureBase* to, gmCreatureMessage::Type type, gmCreatureBase* from) {
  if (to != nullptr) gmCreatureMessageManager::SendMessage(to, type, from);
}

}  // namespace gmCreatureJetBikeImpl

using namespace gmCreatureJetBikeImpl;

gmCreatureJetBike::gmCreatureJetBike(const dbObject* object)
    : gmCreatureWithASeat(object, c_creatureType, "gmActorJetBike") {
  // Several slots hold a bike goal that differs from the slot's name: FIND_PLAYER drops the
  // payload, GATHER_FRIENDS fetches a passenger and CALL_REINFORCEMENTS looks for a crew. The goal
  // choices further down are made in these slot names.
  SetGoal(AIGOAL_ATTACK_OPPONENT, new gmAIGoal_JetBikeAttack(this));
  SetGoal(AIGOAL_FIND_PLAYER, new gmAIGoal_JetBikeDropPayload(this));
  SetGoal(AIGOAL_GATHER_FRIENDS, new gmAIGoal_JetBikeFindPayload(this));
  SetGoal(AIGOAL_CALL_REINFORCEMENTS, new gmAIGoal_JetBikeFindACrew(this));
  SetGoal(AIGOAL_FOLLOW_NODES, new gmAIGoal_FollowNodes(this));
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
}

gmCreatureJetBike::~gmCreatureJetBike() {
  // The invitations live in the manager's store, so they must be given back here or they would
  // stay active and name a destroyed bike. No message goes to the riders at this point.
  for (gmCreatureInvitation*& invitation : m_invitations) gmCreatureInvitationManager::ReleaseInvite(invitation);
  ClearAllLinks();
}

gmActorPoolBase* gmCreatureJetBike::GetActorPool() const { return gmCreatureAI::GetActorPool(); }

void gmCreatureJetBike::Startup(const dbObject* object) {
  gmCreatureAI::Startup(object);
  // Collects the placement's riders into local records and passes them on in one call at the end.
  // That call is also made without a placement object, with empty records, so the arrays are set
  // up either way.
  gmPlacementLinkedRider placed[c_seats];
  std::vector<gmCreatureBase*> future;
  if (object != nullptr) {
    if (dbData* state = gmCreatureDataField::Find(*object, c_initialState, dbDataType_Enum))
      m_initialState = state->GetDataEnum();
    struct Seat {
      const qorString& key;
      const qorString& stateKey;
    };
    const Seat seats[c_seats] = {{c_driver, c_driverState}, {c_passenger, c_passengerState}};
    for (unsigned seat = 0; seat < c_seats; ++seat) {
      gmCreatureBase* rider = Referenced(gmCreatureDataField::Find(*object, seats[seat].key, dbDataType_Link));
      // An unresolved rider leaves its record empty and its state unread, and LockPlacement later
      // skips it.
      if (rider == nullptr) continue;
      placed[seat].creature = rider;
      if (dbData* state = gmCreatureDataField::Find(*object, seats[seat].stateKey, dbDataType_Enum))
        placed[seat].state = state->GetDataEnum();
    }
    if (dbData* list = gmCreatureDataField::Find(*object, c_futurePassengers, dbDataType_LinkArray)) {
      auto* links = static_cast<dbLinkArrayData*>(list);
      for (int i = 0; i < list->GetDataCountN(); ++i) {
        const dbObject* linked = list->GetDataLinkN(i);
        const int id = linked != nullptr ? linked->GetId() : links->GetLinkIdN(i);
        // Null is pushed for a link that finds no creature; SetPlacements filters it out.
        future.push_back(id != 0 && gmCreatureSystem::IsStarted() ? gmCreatureSystem::FindCreature(id) : nullptr);
      }
    }
  }
  SetPlacements(placed[c_driverSeat], placed[c_passengerSeat], future);
}

void gmCreatureJetBike::SetPlacements(const gmPlacementLinkedRider& driver, const gmPlacementLinkedRider& passenger,
                                      const std::vector<gmCreatureBase*>& futurePassengers) {
  // The old links are let go before the array that holds them is replaced, and while m_futureCount
  // still matches that array.
  for (int i = 0; i < m_futureCount; ++i) m_futureLinks[i].Clear();
  m_placements[c_driverSeat] = driver;
  m_placements[c_passengerSeat] = passenger;
  m_futurePlacements.clear();
  for (gmCreatureBase* rider : futurePassengers)
    if (rider != nullptr) m_futurePlacements.push_back({rider, c_linkPayload});
  // Counts the riders kept, not those listed: three links of which one finds no creature give 2,
  // and the placement and link arrays share the same indices. Nothing is locked until
  // DoInitialise.
  m_futureCount = static_cast<int>(m_futurePlacements.size());
  // Allocates at least one entry, so the array exists even when there are no future passengers.
  m_futureLinks = std::make_unique<gmLinkedRider[]>(m_futureCount > 0 ? m_futureCount : 1);
  m_nextFuture = 0;
}

void gmCreatureJetBike::SetActor(gmActorBase* actor) {
  gmCreatureAI::SetActor(actor);
  // The cast gives null when the actor is taken away or is of another type, which is why every use
  // of m_bike tests it first.
  m_bike = dynamic_cast<gmActorJetBike*>(actor);
}

gmActorJetBike* gmCreatureJetBike::GetJetBikeActor() const { return m_bike; }

void gmCreatureJetBike::SetupCreatureTraits() {
  gmCreatureTraits& traits = GetTraits();
  traits.Clear();
  traits.AddWeapon(&c_weaponTraitsLaserBolt);
}

void gmCreatureJetBike::SetupInitialState() {
  // Starts from the crew already mounted: both seats give the drop goal, the driver alone the
  // fetch goal, and otherwise the search for a crew. With the find-crew state the bike always
  // searches first, and clearing m_followNodesDone makes it follow its nodes once when that search
  // ends.
  m_followNodesDone = true;
  m_driverOnly = true;
  gmAiGoalType goal = AIGOAL_CALL_REINFORCEMENTS;
  if (m_initialState == c_initialStateFindCrew) {
    m_followNodesDone = false;
    m_driverOnly = false;
  } else if (AllMounted()) {
    goal = AIGOAL_FIND_PLAYER;
  } else if (GetMountedRider(c_driverSeat) != nullptr) {
    goal = AIGOAL_GATHER_FRIENDS;
  }
  SetCurrentGoal(goal, nullptr, false);
  SetStateFlagExclusive(c_crewStateFlags);
  if (m_bike != nullptr) m_bike->SetAlert(true);
}

void gmCreatureJetBike::LockPlacement(const gmPlacementLinkedRider& placement, gmLinkedRider& link) {
  if (placement.creature == nullptr) return;
  // When the creature is already bound, no lock comes back and the link stays empty, so later
  // steps treat the placement as if it had not been made.
  if (gmCreatureLock* lock = gmCreatureInvitationManager::CreateLock(this, placement.creature))
    link.Set(placement.creature, placement.state, lock);
}

void gmCreatureJetBike::DoInitialise() {
  gmCreatureAI::DoInitialise();
  m_alertReported = false;
  // Seats are locked before the future list, so a creature named in both goes to its seat and its
  // future entry gets no lock.
  for (unsigned seat = 0; seat < c_seats; ++seat) LockPlacement(m_placements[seat], m_seatLinks[seat]);
  m_nextFuture = 0;
  for (int i = 0; i < m_futureCount; ++i) LockPlacement(m_futurePlacements[i], m_futureLinks[i]);
  // Must follow the locking loop, since entries without a lock are skipped for good.
  PromoteFuturePassenger();
}

void gmCreatureJetBike::DoUninitialise() {
  // Riders are told and invitations returned while the bike is still initialised; the base class
  // tears down last.
  ReleaseRiders();
  ClearAllLinks();
  gmCreatureAI::DoUninitialise();
}

void gmCreatureJetBike::DoKill(bool announce) {
  ReleaseRiders();
  ClearAllLinks();
  gmCreatureAI::DoKill(announce);
}

void gmCreatureJetBike::DoSuspend() {
  // Turns mounted riders into locked links so that DoResume can seat them again. Riders still
  // approaching are not kept; ReleaseRiders below sends them off like the others.
  for (unsigned seat = 0; seat < c_seats; ++seat) {
    gmCreatureBase* rider = GetMountedRider(seat);
    if (rider == nullptr) continue;
    gmLinkedRider& link = m_seatLinks[seat];
    // A lock already on the link is reused, because CreateLock refuses a creature that is bound.
    if (link.lock == nullptr) {
      gmCreatureLock* lock = gmCreatureInvitationManager::CreateLock(this, rider);
      // A rider reserved by another seat creature cannot be kept.
      if (lock == nullptr) continue;
      link.Set(rider, link.state, lock);
    }
    link.state = c_linkSuspendedRider;
  }
  // Must come after the loop, since it empties the seats the loop reads.
  ReleaseRiders();
  gmCreatureAI::DoSuspend();
}

void gmCreatureJetBike::DoResume() {
  for (unsigned seat = 0; seat < c_seats; ++seat) {
    gmLinkedRider& link = m_seatLinks[seat];
    // Restores only links marked by DoSuspend, and leaves a seat alone if someone has taken it.
    if (m_riders[seat] != nullptr || link.lock == nullptr || link.state != c_linkSuspendedRider) continue;
    m_riders[seat] = link.creature;
    m_approaching[seat] = false;
    // The rider is seated whatever its status, but the message goes out only if it is active. The
    // link is cleared afterwards because its creature is still needed here.
    if (SeatActive(link.creature)) Send(link.creature, gmCreatureMessage::MSG_RIDER_RESUMED, this);
    link.Clear();
  }
  gmCreatureAI::DoResume();
}

void gmCreatureJetBike::ClearAllLinks() {
  // Covers the whole future array, including entries before m_nextFuture that the other loops
  // skip.
  for (gmLinkedRider& link : m_seatLinks) link.Clear();
  for (int i = 0; i < m_futureCount; ++i) m_futureLinks[i].Clear();
}

// Changes only the seat's own state; telling the rider is the caller's task. Resetting the flag
// keeps it from applying to the next occupant.
void gmCreatureJetBike::EmptySeat(unsigned seat) {
  m_riders[seat] = nullptr;
  m_approaching[seat] = false;
}

void gmCreatureJetBike::Tell(const char* what, unsigned seat, const gmCreatureBase* rider) const {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureJetBike: %d seat %u rider %d %s\n",
                                                              IdOf(this), seat, IdOf(rider), what));
}

// --- seat queries ---

int gmCreatureJetBike::GetSeat(const gmCreatureBase* creature, bool) const {
  // Empty seats hold null, so without this test a null creature would match the first empty seat.
  // Riders on their way count as well as mounted ones.
  if (creature == nullptr) return -1;
  for (unsigned seat = 0; seat < c_seats; ++seat)
    if (m_riders[seat] == creature) return static_cast<int>(seat);
  return -1;
}

gmCreatureBase* gmCreatureJetBike::GetRider(unsigned seat) { return seat < c_seats ? m_riders[seat] : nullptr; }
const gmCreatureBase* gmCreatureJetBike::GetRider(unsigned seat) const {
  return seat < c_seats ? m_riders[seat] : nullptr;
}
// An approaching rider holds the seat but is not returned here; the goal choice and the driver
// test build on this difference.
gmCreatureBase* gmCreatureJetBike::GetMountedRider(unsigned seat) {
  return seat < c_seats && !m_approaching[seat] ? m_riders[seat] : nullptr;
}
const gmCreatureBase* gmCreatureJetBike::GetMountedRider(unsigned seat) const {
  return seat < c_seats && !m_approaching[seat] ? m_riders[seat] : nullptr;
}
// Includes a creature that has booked but not arrived. The invitation manager relies on that to
// keep it from being invited elsewhere.
bool gmCreatureJetBike::IsRider(const gmCreatureBase* creature) const { return GetSeat(creature) >= 0; }
bool gmCreatureJetBike::IsMountedRider(const gmCreatureBase* creature) const {
  const int seat = GetSeat(creature);
  return seat >= 0 && !m_approaching[seat];
}
// Counts booked seats, so a bike can be full while AllMounted is still false.
bool gmCreatureJetBike::IsFull() const { return m_riders[0] != nullptr && m_riders[1] != nullptr; }
bool gmCreatureJetBike::IsEmpty() const { return m_riders[0] == nullptr && m_riders[1] == nullptr; }
bool gmCreatureJetBike::AllMounted() const { return GetMountedRider(0u) != nullptr && GetMountedRider(1u) != nullptr; }
bool gmCreatureJetBike::AnyMounted() const { return GetMountedRider(0u) != nullptr || GetMountedRider(1u) != nullptr; }

bool gmCreatureJetBike::IsReadyForPlayerControl() const {
  // A rider who is only on its way does not prevent this; SetPlayerControlled then releases it.
  if (AnyMounted() || m_playerControlled || GetStatus() != Status_Active) return false;
  return m_bike != nullptr && !m_bike->IsDead();
}

gmCreatureInvitation* gmCreatureJetBike::WasInvited(const gmCreatureBase* creature) const {
  if (creature == nullptr) return nullptr;
  for (gmCreatureInvitation* invitation : m_invitations)
    if (invitation != nullptr && invitation->invited == creature) return invitation;
  return nullptr;
}

// --- seat changes ---

bool gmCreatureJetBike::BookASeat(gmCreatureBase* creature) {
  gmCreatureInvitation* invitation = WasInvited(creature);
  // Booking needs an invitation held by this bike, and the seat comes from the record, not from
  // the caller.
  if (invitation == nullptr || invitation->seat >= c_seats) return false;
  // The seat is copied first because releasing the invitation resets its seat to c_noSeat. The
  // release by index works because an invitation is stored under the seat it names, which
  // CollectPayload and Dismount maintain.
  const unsigned seat = invitation->seat;
  m_riders[seat] = creature;
  m_approaching[seat] = true;
  gmCreatureInvitationManager::ReleaseInvite(m_invitations[seat]);
  Tell("booked", seat, creature);
  return true;
}

void gmCreatureJetBike::Mount(gmCreatureBase* creature) {
  // Ends the approach of a creature that already holds a seat; one that has not booked is ignored.
  const int seat = GetSeat(creature);
  if (seat < 0) return;
  m_approaching[seat] = false;
  Tell("mounted", static_cast<unsigned>(seat), creature);
}

void gmCreatureJetBike::Dismount(gmCreatureBase* creature) {
  const int seat = GetSeat(creature);
  // A suspended rider keeps its seat, so this call has no effect on it.
  if (seat < 0 || SeatSuspended(creature)) return;
  EmptySeat(static_cast<unsigned>(seat));
  Tell("dismounted", static_cast<unsigned>(seat), creature);
  if (seat != static_cast<int>(c_driverSeat)) return;
  // The driver's seat is refilled from the passenger's, together with the approaching flag, so a
  // passenger still walking up becomes a driver still walking up.
  if (m_riders[c_passengerSeat] != nullptr) {
    m_riders[c_driverSeat] = m_riders[c_passengerSeat];
    m_approaching[c_driverSeat] = m_approaching[c_passengerSeat];
    EmptySeat(c_passengerSeat);
  } else if (m_invitations[c_passengerSeat] != nullptr) {
    // The driver seat's own invitation goes back to the store before its pointer is overwritten.
    // The moved record must have its seat rewritten, or BookASeat would book the passenger seat,
    // and the old slot is nulled so that one slot holds it.
    gmCreatureInvitationManager::ReleaseInvite(m_invitations[c_driverSeat]);
    m_invitations[c_driverSeat] = m_invitations[c_passengerSeat];
    m_invitations[c_driverSeat]->seat = c_driverSeat;
    m_invitationTimers[c_driverSeat] = m_invitationTimers[c_passengerSeat];
    m_invitations[c_passengerSeat] = nullptr;
  } else {
    // With no passenger and no passenger invitation left, the bike drops its behaviour and looks
    // for a new crew.
    ResetBehaviour(false);
    SetCurrentGoal(AIGOAL_CALL_REINFORCEMENTS, nullptr, false);
  }
}

void gmCreatureJetBike::GetSeatPosition(const gmCreatureBase* creature, mlVector3D& out) const {
  const int seat = GetSeat(creature);
  // A creature without a seat, or a bike without a body, gets the bike's own position.
  if (m_bike != nullptr && seat >= 0) {
    m_bike->GetSeatPosition(static_cast<unsigned>(seat), out);
  } else {
    out = GetPosition();
  }
}

void gmCreatureJetBike::GetSeatOrientation(const gmCreatureBase* creature, mlQuaternion& out) const {
  const int seat = GetSeat(creature);
  if (m_bike != nullptr && seat >= 0) {
    m_bike->GetSeatOrientation(static_cast<unsigned>(seat), out);
  } else {
    out = GetOrientation();
  }
}

void gmCreatureJetBike::GetMountingPosition(const gmCreatureBase* creature, mlVector3D& out) const {
  mlVector3D seat;
  GetSeatPosition(creature, seat);
  mlVector3D side = GetOrientation().TransformVector(mlVector3D(0.0f, 1.0f, 0.0f));
  // The dot product tells which side the creature stands on. With side (0, 1, 0) and a creature 3
  // units the other way it is -3, so the side is flipped and near lies towards the creature.
  if (creature != nullptr && (creature->GetPosition() - GetPosition()) * side < 0.0f) side = side * -1.0f;
  const mlVector3D near = seat + side * c_mountingSide;
  const mlVector3D far = seat - side * c_mountingSide;
  // Tries the creature's own side, then the opposite one; if neither point is on the map, the
  // seat's position is used.
  if (gmPathfinderManager::OnMap(near, 0) != nullptr) {
    out = near;
  } else if (gmPathfinderManager::OnMap(far, 0) != nullptr) {
    out = far;
  } else {
    out = seat;
  }
}

// Looks at both seat links and at the future entries not yet consumed. UpdateApproachingRiders
// uses it to exempt bound creatures from the range and path checks.
bool gmCreatureJetBike::LinksHoldLockOn(const gmCreatureBase* creature) const {
  if (creature == nullptr) return false;
  for (const gmLinkedRider& link : m_seatLinks)
    if (link.lock != nullptr && link.lock->locked == creature) return true;
  for (int i = m_nextFuture; i < m_futureCount; ++i)
    if (m_futureLinks[i].lock != nullptr && m_futureLinks[i].lock->locked == creature) return true;
  return false;
}

void gmCreatureJetBike::CollectPayload(gmCreatureInvitation* invitation) {
  if (invitation == nullptr) return;
  gmCreatureBase* invited = invitation->invited;
  // An out-of-range seat, such as c_noSeat, is taken as the passenger seat.
  const unsigned seat = invitation->seat < c_seats ? invitation->seat : c_passengerSeat;
  const mlVector3D away = invited != nullptr ? invited->GetPosition() - GetPosition() : mlVector3D(0.0f, 0.0f, 0.0f);
  // A passenger too far off is bound with a lock for the bike to fetch, and its invitation is
  // given back without being posted. An invitation without a creature gets distance 0 and so takes
  // the other branch.
  if (seat == c_passengerSeat && away.x * away.x + away.y * away.y > c_payloadDistanceSquared) {
    gmLinkedRider& link = m_seatLinks[c_passengerSeat];
    // A lock on another creature is let go first; one on this creature is reused, since asking for
    // a second would fail.
    if (link.lock != nullptr && link.lock->locked != invited) link.Clear();
    gmCreatureLock* lock = link.lock;
    if (lock == nullptr) lock = gmCreatureInvitationManager::CreateLock(this, invited);
    if (lock != nullptr) link.Set(invited, c_linkPayload, lock);
    gmCreatureInvitationManager::ReleaseInvite(invitation);
    if (lock != nullptr) Tell("bound as payload", c_passengerSeat, invited);
    return;
  }
  // The test for the same record matters: releasing it and then storing it would leave the bike
  // holding a freed invitation.
  if (m_invitations[seat] != invitation) gmCreatureInvitationManager::ReleaseInvite(m_invitations[seat]);
  invitation->seat = seat;
  m_invitations[seat] = invitation;
  m_invitationTimers[seat] = c_invitationTime;
  // A suspended creature is seated at once instead of being sent a message. This needs the
  // invitation stored above, because BookASeat finds the seat through m_invitations.
  if (SeatSuspended(invited)) {
    BookASeat(invited);
    Mount(invited);
  } else {
    gmCreatureInvitationManager::PostInvite(invitation);
    Tell("invited", seat, invited);
  }
}

void gmCreatureJetBike::DropPayload(bool all) {
  // Starts at the driver's seat to unload everyone, or at the passenger's to keep the driver.
  for (unsigned seat = all ? 0u : c_passengerSeat; seat < c_seats; ++seat) {
    m_seatLinks[seat].Clear();
    GetKnowledgeModel()->PlayerPositionCheat(true);
    gmCreatureBase* rider = m_riders[seat];
    if (rider == nullptr) continue;
    // Only active riders get the alert and the release, but the seat is emptied in either case.
    if (SeatActive(rider)) {
      Send(rider, gmCreatureMessage::MSG_SQUAD_ALERT, this);
      Send(rider, gmCreatureMessage::MSG_SEAT_RELEASED, this);
    }
    EmptySeat(seat);
    Tell("dismounted", seat, rider);
  }
  if (all) {
    ClearAllLinks();
  } else {
    // Works because the loop has cleared the passenger link; PromoteFuturePassenger does nothing
    // while that link names a creature.
    PromoteFuturePassenger();
  }
}

void gmCreatureJetBike::ReleaseRiders() {
  // Empties the seats directly instead of through Dismount, which would move the passenger forward
  // or start a crew search. Approaching riders are told too, and pending invitations are returned.
  for (unsigned seat = 0; seat < c_seats; ++seat) {
    if (gmCreatureBase* rider = m_riders[seat]) {
      Send(rider, gmCreatureMessage::MSG_SEAT_RELEASED, this);
      EmptySeat(seat);
    }
    gmCreatureInvitationManager::ReleaseInvite(m_invitations[seat]);
  }
}

void gmCreatureJetBike::SetPlayerControlled(bool on) {
  // Repeating the current state changes nothing, so riders are not released twice.
  if (on == m_playerControlled) return;
  m_playerControlled = on;
  // Taking control stops suspension by range and lets the crew go; giving it back allows
  // suspension again and starts a crew search. UpdateDecisionLogic makes no goal choice in
  // between.
  if (on) {
    ClearCreatureState(State_SuspendableByRange);
    ResetBehaviour(true);
    ReleaseRiders();
  } else {
    SetCreatureState(State_SuspendableByRange);
    ResetBehaviour(true);
    SetCurrentGoal(AIGOAL_CALL_REINFORCEMENTS, nullptr, false);
  }
  if (m_bike != nullptr) m_bike->SetPlayerControlled(on);
}

// --- updates ---

void gmCreatureJetBike::UpdateInvitationTimer(float dt) {
  for (unsigned seat = 0; seat < c_seats; ++seat) {
    // The timer runs on while the seat is taken. At 0.1 with a step of 0.25 it becomes -0.15 and
    // has expired; exactly 0 has not.
    m_invitationTimers[seat] -= dt;
    if (m_invitationTimers[seat] >= 0.0f) continue;
    // After expiry an approaching rider loses the seat only if it is no longer active. Once the
    // seat is empty, the timer restarts and the unanswered invitation is returned.
    if (m_riders[seat] != nullptr && m_approaching[seat] && !SeatActive(m_riders[seat])) EmptySeat(seat);
    if (m_riders[seat] == nullptr) {
      m_invitationTimers[seat] = c_invitationTime;
      gmCreatureInvitationManager::ReleaseInvite(m_invitations[seat]);
    }
  }
}

void gmCreatureJetBike::UpdateApproachingRiders() {
  gmKnowledgeModel* knows = GetKnowledgeModel();
  knows->PlayerPositionCheat(true);
  const mlVector3D reference = knows->GetOpponentPosition();
  // A reference to the member, so that releasing through it also nulls the bike's own pointer.
  gmCreatureInvitation*& invitation = m_invitations[c_passengerSeat];
  // Distances are measured from the opponent's position, not the bike's, and the final 0 means the
  // creature need not be mindful of its target. Creatures bound by a link skip the test.
  if (invitation != nullptr && !LinksHoldLockOn(invitation->invited) &&
      !gmCreatureInvitationManager::IsStillValid(this, invitation->invited, reference, c_validNear, c_validFar, 0)) {
    if (gmCreatureBase* rider = m_riders[c_passengerSeat]) {
      Send(rider, gmCreatureMessage::MSG_SEAT_RELEASED, this);
      EmptySeat(c_passengerSeat);
    }
    gmCreatureInvitationManager::ReleaseInvite(invitation);
  }
  gmCreatureBase* passenger = m_riders[c_passengerSeat];
  // Booking has already released the rider's invitation, so an approaching passenger needs its own
  // check here.
  if (passenger != nullptr && m_approaching[c_passengerSeat] && !LinksHoldLockOn(passenger) &&
      !gmCreatureInvitationManager::IsStillValid(this, passenger, reference, c_validNear, c_validFar, 0)) {
    Send(passenger, gmCreatureMessage::MSG_SEAT_RELEASED, this);
    EmptySeat(c_passengerSeat);
    gmCreatureInvitationManager::ReleaseInvite(invitation);
  }
}

bool gmCreatureJetBike::UpdateRiderStatus(float dt) {
  // The passenger goes first: if both have died, its seat is empty before the driver's is cleared,
  // so a dead passenger is not moved into the driver's seat.
  for (unsigned seat : {c_passengerSeat, c_driverSeat})
    if (m_riders[seat] != nullptr && !SeatAlive(m_riders[seat])) Dismount(m_riders[seat]);
  UpdateApproachingRiders();
  UpdateInvitationTimer(dt);
  return GetMountedRider(c_driverSeat) != nullptr;
}

void gmCreatureJetBike::PromoteFuturePassenger() {
  // One passenger is bound at a time; the next waits until this link is cleared.
  if (m_seatLinks[c_passengerSeat].creature != nullptr) return;
  gmKnowledgeModel* knows = GetKnowledgeModel();
  knows->PlayerPositionCheat(true);
  const mlVector3D reference = knows->GetOpponentPosition();
  while (m_nextFuture < m_futureCount) {
    // The index advances before any test, so a skipped entry is not tried again. With entries
    // unlocked, out of range and valid, the third is bound and m_nextFuture ends at 3.
    gmLinkedRider& entry = m_futureLinks[m_nextFuture++];
    if (entry.lock == nullptr) continue;
    if (!gmCreatureInvitationManager::IsStillValid(this, entry.lock->locked, reference, c_validNear, c_validFar, 0)) {
      entry.Clear();
      continue;
    }
    m_seatLinks[c_passengerSeat].TransferControlFrom(entry);
    return;
  }
}

void gmCreatureJetBike::ChooseGoalByCrew() {
  // The ferry: both seats mounted drop the passenger, the driver alone fetches one (and, finding nobody, lets
  // every rider off), no driver looks for a crew. The driver alone with no passenger linked, coming or offered
  // the seat has nobody left to fetch: the bike turns its guns on the opponent.
  gmAiGoalType goal = AIGOAL_CALL_REINFORCEMENTS;
  if (AllMounted()) {
    goal = AIGOAL_FIND_PLAYER;
  } else if (GetMountedRider(c_driverSeat) != nullptr) {
    const bool toFetch = m_seatLinks[c_passengerSeat].creature != nullptr || m_riders[c_passengerSeat] != nullptr ||
                         m_invitations[c_passengerSeat] != nullptr;
    goal = toFetch ? AIGOAL_GATHER_FRIENDS : AIGOAL_ATTACK_OPPONENT;
  }
  SetCurrentGoal(goal, nullptr, false);
  SetStateFlagExclusive(c_crewStateFlags);
}

void gmCreatureJetBike::ReportFirstAlert() {
  // Writes one debug line per initialisation. The bike's own knowledge is used if its attention is
  // at c_knowsWhere, otherwise that of the first mounted rider, driver before passenger, who has
  // reached it.
  if (m_alertReported) return;
  const gmKnowledgeModel* knows = GetKnowledgeModel();
  if (knows == nullptr || knows->GetAttentionLevel() != c_knowsWhere) {
    knows = nullptr;
    for (unsigned seat = 0; seat < c_seats && knows == nullptr; ++seat) {
      auto* rider = dynamic_cast<gmCreatureAI*>(GetMountedRider(seat));
      if (rider != nullptr && rider->IsOfCreatureType(CREATURE_TYPE_AI_MASK) && rider->GetKnowledgeModel() != nullptr &&
          rider->GetKnowledgeModel()->GetAttentionLevel() == c_knowsWhere)
        knows = rider->GetKnowledgeModel();
    }
  }
  if (knows == nullptr) return;
  m_alertReported = true;
  const mlVector3D at = GetPosition();
  const mlVector3D robot = knows->GetOpponentPosition();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmCreatureJetBike: %d alert at (%.2f, %.2f, %.2f), the robot at (%.2f, %.2f)\n", IdOf(this),
      static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z), static_cast<double>(robot.x),
      static_cast<double>(robot.y)));
}

void gmCreatureJetBike::UpdateDecisionLogic(float dt) {
  gmCreatureAI::UpdateDecisionLogic(dt);
  // The base update has already run, but links, timers and goals stand still while a player has
  // the bike or the hold flag is set.
  if (m_playerControlled || IsStateFlagSet(c_decisionHold)) return;
  ReportFirstAlert();
  // 2. Links whose creature has died are let go.
  for (gmLinkedRider& link : m_seatLinks)
    if (link.lock != nullptr && !SeatAlive(link.lock->locked)) link.Clear();
  // Entries before m_nextFuture have been consumed, so only the remaining ones are checked.
  for (int i = m_nextFuture; i < m_futureCount; ++i)
    if (m_futureLinks[i].lock != nullptr && !SeatAlive(m_futureLinks[i].lock->locked)) m_futureLinks[i].Clear();
  const bool driverReady = UpdateRiderStatus(dt);
  if (AllMounted()) m_driverOnly = true;
  // 4. A finished goal, or a rider who has found the opponent while the bike follows its nodes, decides.
  const gmAiGoalType was = GetCurrentGoalType();
  // The old goal type is saved above because ResetBehaviour comes before the branches that depend
  // on it.
  gmAIGoal* current = GetCurrentGoal();
  bool decide = current == nullptr || current->Finished();
  if (!decide && GetCurrentGoalType() == AIGOAL_FOLLOW_NODES) {
    for (unsigned seat = 0; seat < c_seats && !decide; ++seat) {
      auto* rider = dynamic_cast<gmCreatureAI*>(GetMountedRider(seat));
      decide = rider != nullptr && rider->IsOfCreatureType(CREATURE_TYPE_AI_MASK) &&
               rider->GetKnowledgeModel()->GetAttentionLevel() == c_knowsWhere;
    }
  }
  if (decide) {
    ResetBehaviour(false);
    // After suspended patrol no new goal is chosen in this branch.
    if (was == AIGOAL_SUSPENDED_PATROL) {
    } else if (was == AIGOAL_CALL_REINFORCEMENTS && !m_followNodesDone) {
      // Set before the goal starts, so node following comes once after the first crew search;
      // later finished searches go to ChooseGoalByCrew.
      m_followNodesDone = true;
      SetCurrentGoal(AIGOAL_FOLLOW_NODES, nullptr, false);
      ClearAllLinks();
    } else {
      ChooseGoalByCrew();
    }
  }
  ReportGoalChange(was);
  // 5. The goal runs while the bike looks for a crew or has its driver; a goal may hand the bike to another.
  const gmAiGoalType decided = GetCurrentGoalType();
  // The type is read again after the decision, and driverReady was taken before it. Without a
  // mounted driver any goal but the crew search waits, and its messages stay queued, since the
  // queue is cleared only after a goal has had its turn.
  if (decided == AIGOAL_CALL_REINFORCEMENTS || driverReady) {
    if (gmAIGoal* goal = GetCurrentGoal()) goal->Update(dt);
    GetKnowledgeModel()->ClearMessageQueue();
  }
  // Compared with the type just before the goal ran, so a change made by the goal itself gets its
  // own debug line.
  ReportGoalChange(decided);
}

void gmCreatureJetBike::ReportGoalChange(gmAiGoalType was) const {
  // The caller must pass the type it read before the possible change; an unchanged goal prints
  // nothing.
  if (GetCurrentGoalType() == was) return;
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("gmCreatureJetBike: %d goal %d\n", IdOf(this), GetCurrentGoalType()));
}
