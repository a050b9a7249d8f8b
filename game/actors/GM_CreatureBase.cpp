#include "game/actors/GM_CreatureBase.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/pools/GM_ActorPoolBase.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/animation/GM_CreatureMotionWithPositionAndRotationDelta.h"
#include "game/actors/animation/GM_CreatureMotionWithVelocity.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/flow/UT_GameConfig.h"
#include "game/world/GM_PickupManager.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

#include <algorithm>
#include <cmath>

namespace gmCreatureBaseImpl {
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kPi = 3.14159265358979323846f;
constexpr int kHitSoundPriority = 5;

// The angle brought into -pi to pi.
float NormaliseAngle(float angle) {
  while (angle > kPi) angle -= kTwoPi;
  while (angle < -kPi) angle += kTwoPi;
  // The ends are left alone: exactly pi stays pi. 4.712 is above pi, so one turn is taken off and
  // it becomes about -1.571.
  return angle;
}
}  // namespace gmCreatureBaseImpl

gmCreatureBase::gmCreatureBase(const dbObject* object, std::uint64_t creatureType)
    : m_uniqueGenerationID(0),
      m_creatureType(creatureType),
      m_status(Status_Uninitialised),
      m_creatureState(State_SuspendableByRange),
      m_parent(nullptr),
      m_firstChild(nullptr),
      m_nextSibling(nullptr),
      m_actor(nullptr),
      m_initialData(nullptr),
      m_motion(nullptr) {
  // The setting is read only here, so changing it later does not affect creatures that already
  // exist. A negative index skips the lookup of the value.
  if (utGameConfig::IsStarted()) {
    const int godMode = utGameConfig::GetIndexForLabel("godModeEnemies");
    if (godMode >= 0 && utGameConfig::GetBoolean(godMode)) SetCreatureState(State_Invulnerable);
  }
  m_initialData = gmCreatureDataManager::GetData(object);
  if (object != nullptr && m_initialData != nullptr) m_initialData->SetInteger(DataElement_Health, object);
  // The drop ship's bit 0x200000 is also inside c_motionTypes, so the inner test can be reached.
  // Types outside the mask keep a null motion and report zero velocity and no turn.
  if (IsOfCreatureType(c_motionTypes)) {
    if (IsOfCreatureType(c_dropShipType))
      m_motion = new gmCreatureMotionWithPositionAndRotationDelta;
    else
      m_motion = new gmCreatureMotionWithVelocity;
  }
}

gmCreatureBase::~gmCreatureBase() {
  // Only the motion tracker is owned here; the initial data comes from the data manager and the
  // body is lent by a pool.
  delete m_motion;
}

mlVector3D gmCreatureBase::GetPosition() const {
  // The body wins over the initial data. Once a body is released without a replacement, this falls
  // back to the original placement, so callers that swap bodies must read the position first.
  if (m_actor != nullptr) return m_actor->GetPosition();
  return m_initialData != nullptr ? m_initialData->GetPosition() : mlVector3DZero;
}

mlQuaternion gmCreatureBase::GetOrientation() const {
  if (m_actor != nullptr) return m_actor->GetOrientation();
  return m_initialData != nullptr ? m_initialData->GetOrientation() : mlQuaternionIdentity;
}

void gmCreatureBase::TakeDamage(const gmDamageDetails& damage) {
  using namespace gmCreatureBaseImpl;
  // Strictly above the limit: a hit of exactly 2.0 is silent. The test stands before the status
  // check so that invulnerable and dead creatures still sound when hit.
  if (damage.amount > c_hitSoundDamage) {
    if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance())
      player->PlayVoice(static_cast<gmSoundID>(c_hitSound), damage.position, true, kHitSoundPriority, false, false);
  }
  if (m_status == Status_Dead || IsCreatureState(State_Invulnerable)) return;
  if (m_actor != nullptr) m_actor->TakeDamage(damage);
}

gxSceneNode* gmCreatureBase::GetNode() const {
  return m_actor != nullptr ? m_actor->GetNode() : nullptr;
}

void gmCreatureBase::UpdateVelocity(float dt) {
  if (m_motion != nullptr) m_motion->Update(this, dt);
}

mlTransform gmCreatureBase::GetLocalToParentTransform() const {
  return m_actor != nullptr ? m_actor->GetTransform() : mlTransform();
}

mlMatrix3x4 gmCreatureBase::GetMatrix() const {
  return m_actor != nullptr ? m_actor->GetMatrix() : mlMatrix3x4Identity;
}

bool gmCreatureBase::ValidTarget() const {
  return m_actor != nullptr && m_actor->ValidTarget();
}

bool gmCreatureBase::GetTargetPosition(int index, mlVector3D& out) const {
  return m_actor != nullptr && m_actor->GetTargetPosition(index, out);
}

int gmCreatureBase::GetTargetPositionCount() const {
  return m_actor != nullptr ? m_actor->GetTargetPositionCount() : 0;
}

mlVector3D gmCreatureBase::GetFirePosition() const {
  return m_actor != nullptr ? m_actor->GetFirePosition() : mlVector3DZero;
}

mlVector3D gmCreatureBase::GetSensorPosition() const {
  return m_actor != nullptr ? m_actor->GetSensorPosition() : mlVector3DZero;
}

mlQuaternion gmCreatureBase::GetSensorOrientation() const {
  return m_actor != nullptr ? m_actor->GetSensorOrientation() : mlQuaternionIdentity;
}

float gmCreatureBase::GetCurrentHealth() const {
  // -1 means there is no body, which keeps it apart from a body at zero health. Health kept from a
  // suspension is not reported here.
  return m_actor != nullptr ? m_actor->GetHealth() : -1.0f;
}

float gmCreatureBase::GetMaxHealth() const {
  if (m_actor != nullptr) return m_actor->GetMaxHealth();
  return static_cast<float>(gmCreatureDataManager::GetInteger(this, DataElement_Health, 100));
}

mlVector3D gmCreatureBase::GetVelocity() const {
  return m_motion != nullptr ? m_motion->GetVelocity() : mlVector3DZero;
}

mlQuaternion gmCreatureBase::GetOrientationDelta() const {
  return m_motion != nullptr ? m_motion->GetOrientationDelta() : mlQuaternionIdentity;
}

mlVector3D gmCreatureBase::GetPositionDeltaAt(const mlVector3D& point) const {
  return m_motion != nullptr ? m_motion->GetPositionDeltaAt(point) : mlVector3DZero;
}

// --- life cycle ---

bool gmCreatureBase::IsDying() const {
  // The type test must come first, since the cast is valid only for AI creatures. The drop ship is
  // a placeholder type but not an AI type, so it never counts as dying.
  return IsOfCreatureType(c_aiTypes) &&
         static_cast<const gmCreatureAI*>(this)->IsStateFlagSet(gmCreatureAI::AISTATE_DYING);
}

bool gmCreatureBase::TakePlaceholder(const mlVector3D& position, const mlQuaternion& orientation) {
  gmActorPoolBase* pool = gmActorPoolManager::GetSuspendedPool();
  gmActorBase* placeholder = pool != nullptr ? pool->GetActor_AsBase() : nullptr;
  // On failure nothing has changed, and the caller decides whether the creature can go on without
  // a placeholder.
  if (placeholder == nullptr) return false;
  placeholder->Initialise(position, orientation, this);
  SetActor(placeholder);
  return true;
}

void gmCreatureBase::Initialise() {
  // A dead creature is refused too; it must pass through Uninitialise before it can start again.
  if (m_status != Status_Uninitialised) return;
  // This mask is c_aiTypes plus the drop ship: 0x79D0FFC00 + 0x200000 = 0x79D2FFC00. The player
  // and other types outside it start with no body at all.
  if (IsOfCreatureType(c_placeholderTypes)) {
    if (!gmActorPoolManager::CanICreateNewActor(gmActorPoolManager::GetSuspendedPool()) ||
        !TakePlaceholder(GetPosition(), GetOrientation())) {
      // Kill from uninitialised only marks it dead; make it suspended first so that its parent hears.
      m_status = Status_Suspended;
      Kill(false);
      return;
    }
  }
  m_status = Status_Suspended;
  // Clears health kept from an earlier life, so the first resume leaves the new body's own health
  // alone.
  m_suspendedHealth = -1.0f;
  gmCreatureSystem::Creature_UpdateList_Suspend(this);
  DoInitialise();
}

void gmCreatureBase::DoInitialise() {
  if (m_motion != nullptr) m_motion->Initialise();
}

void gmCreatureBase::Uninitialise() {
  if (m_status == Status_Uninitialised) return;
  DoUninitialise();
  m_status = Status_Uninitialised;
}

void gmCreatureBase::Suspend() {
  if (IsOfCreatureType(c_placeholderTypes)) {
    // A creature already on a placeholder needs no spare one, because DoSuspend returns it to the
    // pool before taking one again.
    const bool placeholderFree = (m_actor != nullptr && m_actor->IsSuspendedActor()) ||
                                 gmActorPoolManager::CanICreateNewActor(gmActorPoolManager::GetSuspendedPool());
    // Without a placeholder the creature would lose its place, and a dying one is not worth
    // keeping, so both are killed instead of suspended.
    if (!placeholderFree || IsDying()) {
      Kill(false);
      return;
    }
  }
  m_status = Status_Suspended;
  DoSuspend();
}

void gmCreatureBase::DoSuspend() {
  // Read before ReleaseActor: afterwards GetPosition would give the initial placement, and the
  // placeholder would stand where the creature began instead of where it was.
  const mlVector3D position = GetPosition();
  const mlQuaternion orientation = GetOrientation();
  // A suspension only puts the body away: the hurt it took stays the creature's (the player's robot keeps
  // its own).
  if (m_actor != nullptr && !m_actor->IsSuspendedActor() && !IsOfCreatureType(c_playerType))
    m_suspendedHealth = m_actor->GetHealth();
  ReleaseActor();
  if (IsOfCreatureType(c_placeholderTypes)) TakePlaceholder(position, orientation);
  gmCreatureSystem::Creature_UpdateList_Suspend(this);
}

void gmCreatureBase::Resume() {
  gmActorPoolBase* pool = GetActorPool();
  // When the pool cannot supply a body the status is left as it was, so a later Resume can try
  // again. A creature with no pool passes and becomes active without a body.
  if (pool != nullptr && !gmActorPoolManager::CanICreateNewActor(pool)) return;
  m_status = Status_Active;
  DoResume();
}

void gmCreatureBase::DoResume() {
  // Taken from the placeholder, if there is one, before it goes back to its pool.
  const mlVector3D position = GetPosition();
  const mlQuaternion orientation = GetOrientation();
  ReleaseActor();
  gmActorBase* actor = ObtainActor();
  if (actor != nullptr) {
    // The player's body is set before it is initialised, so code run by that Initialise can
    // already reach it through GetActor. For other types GetActor gives null until Initialise has
    // returned.
    if (IsOfCreatureType(c_playerType)) {
      SetActor(actor);
      actor->Initialise(position, orientation, this);
    } else {
      actor->Initialise(position, orientation, this);
      SetActor(actor);
    }
    // Must follow Initialise, so that the kept health is applied last. A body suspended at 30
    // resumes at 30; if the new maximum is 20 it gets 20. The value is then reset to -1 so it is
    // used once.
    if (m_suspendedHealth >= 0.0f && !actor->IsSuspendedActor()) {
      actor->SetHealth(std::min(m_suspendedHealth, actor->GetMaxHealth()));
      m_suspendedHealth = -1.0f;
    }
  }
  gmCreatureSystem::Creature_UpdateList_Resume(this);
}

void gmCreatureBase::Kill(bool announce) {
  // A creature already dead skips this block, so its parent hears once. An uninitialised one is
  // merely marked dead.
  if (IsStatus(Status_Active | Status_Suspended)) {
    // The hook, the list removal and the parent's message come while the body is still held and
    // the status is still the old one. Releasing the body earlier would leave position queries
    // with the initial placement.
    DoKill(announce);
    gmCreatureSystem::Creature_UpdateList_Remove(this);
    if (m_parent != nullptr) gmCreatureMessageManager::SendMessage(m_parent, gmCreatureMessage::MSG_CHILD_STATE_CHANGED, this);
    ReleaseActor();
  }
  // Set last and for every starting status, so Initialise refuses the creature until it has been
  // uninitialised.
  m_status = Status_Dead;
}

// --- actors ---

gmActorBase* gmCreatureBase::ObtainActor() {
  gmActorPoolBase* pool = GetActorPool();
  return pool != nullptr ? pool->GetActor_AsBase() : nullptr;
}

bool gmCreatureBase::CanObtainActor() const {
  gmActorPoolBase* pool = GetActorPool();
  // No pool counts as yes, matching the test in Resume, although ObtainActor then returns null.
  return pool == nullptr || gmActorPoolManager::CanICreateNewActor(pool);
}

void gmCreatureBase::ReleaseActor() {
  if (m_actor == nullptr) return;
  gmActorBase* actor = m_actor;
  // The body is shut down while it is still the creature's, before a pool can lend it to another.
  actor->Uninitialise();
  // Placeholders come from the shared suspended pool and real bodies from the class's own, so the
  // body itself decides where it goes back.
  if (actor->IsSuspendedActor()) {
    if (gmActorPoolBase* pool = gmActorPoolManager::GetSuspendedPool()) pool->ReturnActorToPool(actor);
  } else if (gmActorPoolBase* pool = GetActorPool()) {
    pool->ReturnActorToPool(actor);
  }
  SetActor(nullptr);
}

// --- the tree ---

void gmCreatureBase::AddChild(gmCreatureBase* child, int index) {
  // The child's sibling link is overwritten, so it must not be in another list; SetParent unlinks
  // it first.
  if (index == 0 || m_firstChild == nullptr) {
    child->m_nextSibling = m_firstChild;
    m_firstChild = child;
    return;
  }
  // After the child reached by index-1 steps; the walk stops at the last child, so an index past the end
  // (c_lastChild among them) appends.
  gmCreatureBase* after = m_firstChild;
  // With children A, B, C and index 2 the walk takes one step to B, giving A, B, new, C. Index 1
  // takes no step and inserts after A.
  for (int step = 1; step < index && after->m_nextSibling != nullptr; ++step) after = after->m_nextSibling;
  child->m_nextSibling = after->m_nextSibling;
  after->m_nextSibling = child;
}

void gmCreatureBase::RemoveChild(gmCreatureBase* child) {
  gmCreatureBase** link = &m_firstChild;
  while (*link != nullptr && *link != child) link = &(*link)->m_nextSibling;
  // A creature that is not a child here is ignored.
  if (*link == nullptr) return;
  *link = child->m_nextSibling;
  // Cleared so that GetNext from the detached creature does not run on into its former siblings.
  child->m_nextSibling = nullptr;
}

void gmCreatureBase::SetParent(gmCreatureBase* parent, int index) {
  // Relinking during a locked period would change the sibling and child links under whoever is
  // walking them.
  if (gmCreatureSystem::HierarchyLocked()) qorFatalErrorMinimal();
  // Removal comes first, so the index counts the children without this one: moving A to index 1
  // among A, B, C gives B, A, C.
  if (m_parent != nullptr) m_parent->RemoveChild(this);
  m_parent = parent;
  if (parent != nullptr) parent->AddChild(this, index);
}

gmCreatureBase* gmCreatureBase::GetNext() const {
  if (m_firstChild != nullptr) return m_firstChild;
  // With no child, climbs until this creature or an ancestor has a next sibling. The climb does
  // not stop at the creature a walk began from, so a caller wanting one subtree must check for its
  // end itself.
  for (const gmCreatureBase* at = this; at != nullptr; at = at->m_parent) {
    if (at->m_nextSibling != nullptr) return at->m_nextSibling;
  }
  return nullptr;
}

gmCreatureBase* gmCreatureBase::GetNextActive() const {
  // Steps over dead and uninitialised creatures but still visits their children.
  for (gmCreatureBase* at = GetNext(); at != nullptr; at = at->GetNext()) {
    if (at->IsStatus(Status_Active | Status_Suspended)) return at;
  }
  return nullptr;
}

// --- pickups ---

void gmCreatureBase::SpawnPickup() {
  using namespace gmCreatureBaseImpl;
  const int small = gmCreatureDataManager::GetInteger(this, DataElement_HealthPickupCount_Small, 0);
  const int large = gmCreatureDataManager::GetInteger(this, DataElement_HealthPickupCount_Large, 0);
  const int total = small + large;
  // Also keeps the division by total below from dividing by zero.
  if (total <= 0) return;
  // Bosses drop nothing here, whatever their counts say.
  if (IsOfCreatureType(c_aiTypes) && static_cast<const gmCreatureAI*>(this)->IsBoss()) return;
  const mlVector3D position = GetPosition();
  for (int i = 0; i < total; ++i) {
    // Spreads the pickups evenly: with 4 in total the angles are 0, pi/2, pi and -pi/2, which puts
    // them 3 units away at +x, +y, -x and -y. With 1 small and 3 large, the first is small and the
    // rest are large.
    const float angle = NormaliseAngle(static_cast<float>(i) * kTwoPi / static_cast<float>(total));
    const mlVector3D offset(c_pickupDistance * std::cos(angle), c_pickupDistance * std::sin(angle), 0.0f);
    if (gmPickupManager* pickups = gmPickupManager::GetInstance())
      pickups->SpawnPickup(i < small ? gmPickupType_HealthSmall : gmPickupType_HealthLarge, position + offset,
                           mlQuaternionIdentity, nullptr);
  }
}

int gmCreatureBase::ObjectIdOf(const gmCreatureBase* creature) {
  return creature != nullptr && creature->GetInitialData() != nullptr ? creature->GetInitialData()->GetObjectID() : -1;
}
