/*
 * Runs a turret whose attack goal is updated only while a rider is mounted in its single seat. A
 * free seat is offered by timed invitations; the invited creature books it, which leaves it
 * pending, and then mounts. m_rider and m_riderPending together describe the seat, while
 * m_linkedRider holds a lock on a creature that is to be invited or seated later, including the
 * gunner of a suspended turret. Suspending, killing or handing the turret to the player empties
 * the seat first.
 */
#include "game/actors/creatures/GM_CreatureTurretManned.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_LinkData.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureDataField.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/actors/GM_ActorTurretManned.h"
#include "game/actors/creatures/GM_CreatureInvitation.h"
#include "game/actors/creatures/GM_CreatureInvitationManager.h"
#include "game/actors/creatures/GM_CreatureLock.h"
#include "game/ai/creature/GM_AIGoal.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"
#include "game/ai/goals/GM_AIGoal_TurretAttack.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/weapons/GM_WeaponState.h"
#include "game/weapons/traits/GM_WeaponTraits.h"

#include <cmath>

namespace gmCreatureTurretMannedImpl {

const qorString c_driverKey = "Driver";
const qorString c_driverStateKey = "Driver_InitialState";
constexpr std::uint64_t c_decisionHold = 0x20A000ull;
// The patrol flags below plus 0x200: 0x1002 + 0x200 = 0x1202. The decision logic sets these when
// it restarts the attack with a mounted rider.
constexpr std::uint64_t c_fightingFlags = 0x1202ull;
constexpr std::uint64_t c_patrolFlags = 0x1002ull;
constexpr float c_mountStep = 8.0f;

// A null creature counts as not active, so callers need no test of their own.
bool SeatActiveNow(const gmCreatureBase* c) { return c != nullptr && c->GetStatus() == gmCreatureBase::Status_Active; }

void SeatMessage(gmCreatureBase* to, gmCreatureMessage::Type type, gmCreatureBase* from) {
  if (to != nullptr) gmCreatureMessageManager::SendMessage(to, type, from);
}

}  // namespace gmCreatureTurretMannedImpl

using namespace gmCreatureTurretMannedImpl;

gmTurretTraits gmCreatureTurretManned::s_traits;

gmCreatureTurretManned::gmCreatureTurretManned(const dbObject* object)
    : gmCreatureWithASeat(object, c_creatureType, gmActorTurretManned::c_typeName) {
  // The traits are static, shared by all manned turrets; a null object leaves them as they are.
  if (object != nullptr) s_traits.Setup(object, false);
  // The goal is kept in a member as well as in its slot because SetActor must hand it each new
  // body.
  m_attackGoal = new gmAIGoal_TurretAttack(this, &s_traits);
  SetGoal(AIGOAL_ATTACK_OPPONENT, m_attackGoal);
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
}

gmCreatureTurretManned::~gmCreatureTurretManned() {
  ReleaseInvitation();
  m_linkedRider.Clear();
}

gmActorPoolBase* gmCreatureTurretManned::GetActorPool() const { return gmCreatureAI::GetActorPool(); }

void gmCreatureTurretManned::Tell(const char* what, const gmCreatureBase* who) const {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureTurretManned: %d %s %d\n", ObjectIdOf(this), what,
                                                              ObjectIdOf(who)));
}

// Finds the placed driver and records it through SetDriver. A missing field, an id of 0, a
// creature system that is not started or an unknown creature leaves the turret without a driver.
void gmCreatureTurretManned::Startup(const dbObject* object) {
  gmCreatureAI::Startup(object);
  if (object == nullptr) return;
  dbData* link = gmCreatureDataField::Find(*object, c_driverKey, dbDataType_Link);
  if (link == nullptr) return;
  const dbObject* linked = link->GetDataLink();
  // If the link has no object to give, the id stored in the link itself is used.
  const int id = linked != nullptr ? linked->GetId() : static_cast<dbLinkData*>(link)->GetLinkId();
  gmCreatureBase* driver = id != 0 && gmCreatureSystem::IsStarted() ? gmCreatureSystem::FindCreature(id) : nullptr;
  if (driver == nullptr) return;
  dbData* state = gmCreatureDataField::Find(*object, c_driverStateKey, dbDataType_Enum);
  SetDriver(driver, state != nullptr ? state->GetDataEnum() : c_driverInvited);
}

// Only records the choice; the lock that binds the driver is made in DoInitialise, so a call after
// that has no effect until the next initialisation.
void gmCreatureTurretManned::SetDriver(gmCreatureBase* driver, int initialState) {
  m_driver = driver;
  m_driverInitialState = initialState;
}

void gmCreatureTurretManned::DoInitialise() {
  gmCreatureAI::DoInitialise();
  m_alertReported = false;
  // A lock already held is kept, so initialising again does not replace it.
  if (m_driver == nullptr || m_linkedRider.lock != nullptr) return;
  if (gmCreatureLock* lock = gmCreatureInvitationManager::CreateLock(this, m_driver))
    m_linkedRider.Set(m_driver, m_driverInitialState, lock);
}

void gmCreatureTurretManned::SetupCreatureTraits() {
  gmCreatureTraits& traits = GetTraits();
  traits.Clear();
  traits.AddWeapon(&c_weaponTraitsLaserBolt);
}

// The attack goal is made current even with an empty seat; UpdateDecisionLogic does not update it
// until a rider is mounted.
void gmCreatureTurretManned::SetupInitialState() {
  SetCurrentGoal(AIGOAL_ATTACK_OPPONENT, nullptr, false);
  SetStateFlagExclusive(c_patrolFlags);
  if (gmActorTurretManned* body = GetTurretActor()) body->SetAlert(true);
}

void gmCreatureTurretManned::SetActor(gmActorBase* actor) {
  gmCreatureAI::SetActor(actor);
  // A suspended actor counts as no body: m_turretActor becomes null and so does the goal's actor
  // below. GetTurretActor makes no such test and casts whatever actor the creature has.
  m_turretActor = actor != nullptr && !actor->IsSuspendedActor() ? dynamic_cast<gmActorTurretManned*>(actor) : nullptr;
  if (m_turretActor != nullptr) m_turretActor->SetTurretTraits(&s_traits);
  m_attackGoal->SetActor(m_turretActor);
}

gmActorTurretManned* gmCreatureTurretManned::GetTurretActor() const {
  return dynamic_cast<gmActorTurretManned*>(GetActor());
}

// --- the seat ---

gmCreatureTurretManned* gmCreatureTurretManned::SeatedIn(const gmCreatureBase* creature) {
  if (creature == nullptr || !gmCreatureSystem::IsStarted()) return nullptr;
  for (int i = 0; i < gmCreatureSystem::GetNumberOfActiveAICreatures(); ++i) {
    // The cast gives null for active creatures of other types, which the next test skips. A rider
    // still on its way does not match either, as IsMountedRider demands that the booking is
    // complete.
    auto* turret = dynamic_cast<gmCreatureTurretManned*>(gmCreatureSystem::GetActiveAICreature(i));
    if (turret != nullptr && turret->IsMountedRider(creature)) return turret;
  }
  return nullptr;
}

gmCreatureBase* gmCreatureTurretManned::GetRider(unsigned) { return m_rider; }
const gmCreatureBase* gmCreatureTurretManned::GetRider(unsigned) const { return m_rider; }
// A pending rider has the seat reserved but is not mounted, so GetRider returns it and this does
// not. The seat number is ignored, as there is one seat.
gmCreatureBase* gmCreatureTurretManned::GetMountedRider(unsigned) { return m_riderPending ? nullptr : m_rider; }
const gmCreatureBase* gmCreatureTurretManned::GetMountedRider(unsigned) const { return m_riderPending ? nullptr : m_rider; }
bool gmCreatureTurretManned::IsRider(const gmCreatureBase* creature) const { return creature != nullptr && m_rider == creature; }
bool gmCreatureTurretManned::IsMountedRider(const gmCreatureBase* creature) const {
  return IsRider(creature) && !m_riderPending;
}

gmCreatureInvitation* gmCreatureTurretManned::WasInvited(const gmCreatureBase* creature) const {
  return m_invitation != nullptr && creature != nullptr && m_invitation->invited == creature ? m_invitation : nullptr;
}

// Turns an invitation into a reservation. Only the creature named by the current invitation may
// book; the rider is pending until Mount.
bool gmCreatureTurretManned::BookASeat(gmCreatureBase* creature) {
  if (WasInvited(creature) == nullptr) return false;
  m_rider = creature;
  m_riderPending = true;
  // The seat is taken now, so the invitation has done its work. WasInvited had to be asked before
  // this point.
  ReleaseInvitation();
  Tell("booked by", creature);
  return true;
}

void gmCreatureTurretManned::Mount(gmCreatureBase* creature) {
  // GetSeat gives -1 to anyone but the current rider, so a creature must have booked before it can
  // mount.
  if (GetSeat(creature) < 0) return;
  m_riderPending = false;
  Tell("manned by", creature);
}

void gmCreatureTurretManned::Dismount(gmCreatureBase* creature) {
  // A suspended rider keeps its seat. GetSeat also gives -1 for null, so the status is read only
  // from a real creature.
  if (GetSeat(creature) < 0 || creature->GetStatus() == Status_Suspended) return;
  m_rider = nullptr;
  m_riderPending = false;
}

void gmCreatureTurretManned::GetSeatPosition(const gmCreatureBase*, mlVector3D& out) const {
  // Without a body the output is left untouched, so the caller's own value stands.
  if (m_turretActor != nullptr) m_turretActor->GetSeatPosition(c_seat, out);
}

void gmCreatureTurretManned::GetSeatOrientation(const gmCreatureBase*, mlQuaternion& out) const {
  if (m_turretActor != nullptr) m_turretActor->GetSeatOrientation(c_seat, out);
}

// Picks a spot 8 units to the side of the seat, preferring the creature's side. With heading 0 the
// side vector is (0, 1, 0); a creature at y -5 from the turret gives a dot product of -5, which
// flips it to (0, -1, 0), so the seat's y - 8 is tried first, then y + 8. If neither spot is on
// the map, the seat position itself remains.
void gmCreatureTurretManned::GetMountingPosition(const gmCreatureBase* creature, mlVector3D& out) const {
  GetSeatPosition(creature, out);
  if (m_turretActor == nullptr || creature == nullptr) return;
  const float heading = m_turretActor->GetTurretFacing().z;
  mlVector3D side(-std::sin(heading), std::cos(heading), 0.0f);
  if (side * (creature->GetPosition() - GetPosition()) < 0.0f) side = side * -1.0f;
  const mlVector3D seat = out;
  if (gmPathfinderManager::OnMap(seat + side * c_mountStep, 0) != nullptr)
    out = seat + side * c_mountStep;
  else if (gmPathfinderManager::OnMap(seat - side * c_mountStep, 0) != nullptr)
    out = seat - side * c_mountStep;
}

bool gmCreatureTurretManned::IsReadyForPlayerControl() const {
  const gmActorTurretManned* actor = GetTurretActor();
  // AnyMounted ignores a pending rider, so a soldier still walking to the seat does not keep the
  // player out; SetPlayerControlled then lets it go.
  return !m_playerControlled && !AnyMounted() && GetStatus() == Status_Active && actor != nullptr && !actor->IsDead();
}

void gmCreatureTurretManned::LetRiderGo() {
  if (m_rider == nullptr) return;
  // The message and the debug line need the rider, so both come before m_rider is cleared.
  SeatMessage(m_rider, gmCreatureMessage::MSG_INVITATION_WITHDRAWN, this);
  Tell("lets go of", m_rider);
  m_rider = nullptr;
  m_riderPending = true;
}

void gmCreatureTurretManned::ReleaseInvitation() { gmCreatureInvitationManager::ReleaseInvite(m_invitation); }

void gmCreatureTurretManned::SetPlayerControlled(bool controlled) {
  // A repeated call must not reset the behaviour or drop a rider again.
  if (controlled == m_playerControlled) return;
  m_playerControlled = controlled;
  if (controlled) {
    ClearCreatureState(State_SuspendableByRange);
    ResetBehaviour(false);
    // Frees a booking made by a soldier still on its way, and the next line withdraws an offer
    // nobody has taken up, so no one can book the seat during player control.
    LetRiderGo();
    ReleaseInvitation();
  } else {
    SetCreatureState(State_SuspendableByRange);
    ResetBehaviour(false);
    // Repeats the steps of SetupInitialState, since ResetBehaviour came before. Invitations start
    // again by themselves once UpdateDecisionLogic no longer returns early.
    SetCurrentGoal(AIGOAL_ATTACK_OPPONENT, nullptr, false);
    SetStateFlagExclusive(c_patrolFlags);
    if (gmActorTurretManned* body = GetTurretActor()) body->SetAlert(true);
  }
  if (gmActorTurretManned* actor = GetTurretActor()) actor->SetPlayerControlled(controlled);
}

// --- life cycle ---

void gmCreatureTurretManned::DoSuspend() {
  // The mounted rider must be stored under a lock before LetRiderGo empties the seat, or DoResume
  // could not seat it again. A pending rider is not stored and simply loses its booking.
  if (gmCreatureBase* seated = GetMountedRider(c_seat)) {
    if (m_linkedRider.lock == nullptr)
      if (gmCreatureLock* lock = gmCreatureInvitationManager::CreateLock(this, seated))
        m_linkedRider.Set(seated, c_driverSeated, lock);
    m_linkedRider.state = c_driverSeated;
  }
  LetRiderGo();
  ReleaseInvitation();
  gmCreatureAI::DoSuspend();
}

void gmCreatureTurretManned::DoResume() {
  // Seats the locked creature directly, without invitation or booking. This serves both a placed
  // driver with state 0 and a gunner stored by DoSuspend; a linked rider in another state waits
  // for UpdateInvitationTimer.
  if (m_rider == nullptr && m_linkedRider.lock != nullptr && m_linkedRider.state == c_driverSeated &&
      m_linkedRider.lock->locked != nullptr) {
    m_rider = m_linkedRider.lock->locked;
    m_riderPending = false;
    // An inactive rider is seated all the same but gets no message.
    if (SeatActiveNow(m_rider)) SeatMessage(m_rider, gmCreatureMessage::MSG_INVITATION, this);
    Tell("seats", m_rider);
    // m_rider now holds the creature, so the lock is no longer needed.
    m_linkedRider.Clear();
  }
  gmCreatureAI::DoResume();
}

void gmCreatureTurretManned::DoKill(bool announce) {
  LetRiderGo();
  ReleaseInvitation();
  // Unlike suspension, death also gives up the linked rider, so nobody is seated from it
  // afterwards.
  m_linkedRider.Clear();
  gmCreatureAI::DoKill(announce);
}

void gmCreatureTurretManned::DoUninitialise() {
  // The linked rider is kept here, and DoInitialise leaves its lock in place.
  LetRiderGo();
  ReleaseInvitation();
  gmCreatureAI::DoUninitialise();
}

// --- updates ---

void gmCreatureTurretManned::UpdateInvitationTimer(float dt) {
  // The timer must fall below zero: from 0.33 with steps of 0.1 it reaches 0.03 after three
  // updates and passes on the fourth. It is reset only when the seat is free, so while a rider
  // holds it the timer keeps falling and a seat given up later is offered at the next update.
  m_invitationTimer -= dt;
  if (m_invitationTimer >= 0.0f) return;
  // A soldier that stops being active on its way would block the seat for good, so its booking is
  // dropped. A mounted rider is not tested.
  if (m_rider != nullptr && m_riderPending && !SeatActiveNow(m_rider)) m_rider = nullptr;
  if (m_rider != nullptr) return;
  m_invitationTimer = c_invitationInterval;
  // An offer not taken up lasts one interval and is then replaced.
  ReleaseInvitation();
  const gmCreatureLock* lock = m_linkedRider.lock;
  // A dead driver is given up at once. The local pointer must be cleared too, so that this same
  // pass goes on to the general search.
  if (lock != nullptr && lock->locked != nullptr && lock->locked->GetStatus() == Status_Dead) {
    m_linkedRider.Clear();
    lock = nullptr;
  }
  if (lock != nullptr) {
    gmCreatureBase* linked = lock->locked;
    // A living driver that is not active gets no invitation, and nobody else does either: the seat
    // waits for it.
    if (SeatActiveNow(linked)) {
      m_invitation = gmCreatureInvitationManager::WriteInvite(this, c_seat, linked, m_linkedRider.state == c_driverMindful);
      // The lock goes once the driver's invitation is written, so if the seat is still free an
      // interval later, the general search takes over.
      if (m_invitation != nullptr) m_linkedRider.Clear();
    }
  } else {
    m_invitation = gmCreatureInvitationManager::WriteInvite(this, c_seat, GetPosition(), c_inviteInner, c_inviteReach,
                                                            true, false);
  }
  // With nobody to invite, the next try comes after a full interval, as the timer is already
  // reset.
  if (m_invitation == nullptr) return;
  gmCreatureInvitationManager::PostInvite(m_invitation);
  Tell("invites", m_invitation->invited);
}

void gmCreatureTurretManned::UpdateGoals(float dt) {
  if (gmAIGoal* goal = GetCurrentGoal()) goal->Update(dt);
  // Comes after the goal's update, so a combat flag set by the goal is reported in the same
  // update.
  ReportFirstAlert();
}

void gmCreatureTurretManned::ReportFirstAlert() {
  // Reports once for each initialisation, as DoInitialise clears the mark.
  if (m_alertReported || !IsStateFlagSet(AISTATE_COMBAT)) return;
  m_alertReported = true;
  const mlVector3D at = GetPosition();
  const gmKnowledgeModel* knows = GetKnowledgeModel();
  // Without a knowledge model the line prints the robot at (0, 0).
  const mlVector3D robot = knows != nullptr ? knows->GetOpponentPosition() : mlVector3D(0.0f, 0.0f, 0.0f);
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmCreatureTurretManned: %d alert at (%.2f, %.2f, %.2f), the robot at (%.2f, %.2f)\n", ObjectIdOf(this),
      static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z), static_cast<double>(robot.x),
      static_cast<double>(robot.y)));
}

void gmCreatureTurretManned::UpdateDecisionLogic(float dt) {
  gmCreatureAI::UpdateDecisionLogic(dt);
  // This return also stops the invitation timer, so no soldier is invited while the player has the
  // turret or a hold flag is set.
  if (m_playerControlled || IsStateFlagSet(c_decisionHold)) return;
  UpdateInvitationTimer(dt);
  gmActorTurretManned* actor = GetTurretActor();
  // Without a mounted rider the guns are stopped and the goal is not updated, so the attack pauses
  // where it was.
  if (m_rider == nullptr || m_riderPending) {
    if (actor != nullptr) actor->SetAimingEnabled(false);
    return;
  }
  if (actor != nullptr) actor->SetAimingEnabled(true);
  // A finished or missing goal is restarted, but not on a dying turret.
  if (!IsStateFlagSet(AISTATE_DYING))
    if (gmAIGoal* goal = GetCurrentGoal(); goal == nullptr || goal->Finished()) {
      ResetBehaviour(false);
      SetCurrentGoal(AIGOAL_ATTACK_OPPONENT, nullptr, false);
      SetStateFlagExclusive(c_fightingFlags);
    }
  UpdateGoals(dt);
  // Cleared last, so the goal's update can still read the messages that came in before it.
  if (gmKnowledgeModel* knows = GetKnowledgeModel()) knows->ClearMessageQueue();
}
