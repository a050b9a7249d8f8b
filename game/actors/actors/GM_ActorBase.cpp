/*
 * Carries the state common to creature bodies through a loan: initialising links a creature and
 * sets its health, updates refresh positions and collision, and uninitialising drops the link. The
 * creature pointer doubles as the mark of being in use. Damage is only recorded here, in a fixed
 * array that each update empties. Collision events go to the actor's own hook first and then to
 * the creature.
 */
#include "game/actors/actors/GM_ActorBase.h"

#include "animation/AN_AnimationActor.h"
#include "collision/PL_CollisionModel.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/flow/lod/GM_AnimationManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameDifficultyData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/flow/metagame/GM_Options.h"
#include "game/weapons/GM_CollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"

int gmActorBase_MaxDamageEvents = 2;
bool gmActorBase::s_compileStateBlocks = false;

gmActorBase::gmActorBase() {
  // The count and capacity are stored in bytes, so the setting is held within 0 to 255: 300
  // becomes 255 and -1 becomes 0. At 0 no array is made and damage isn't recorded.
  const int capacity = gmActorBase_MaxDamageEvents < 0 ? 0 : (gmActorBase_MaxDamageEvents > 255 ? 255 : gmActorBase_MaxDamageEvents);
  m_damageEventCapacity = static_cast<std::uint8_t>(capacity);
  if (capacity > 0) m_damageEvents = new gmDamageDetails[static_cast<std::size_t>(capacity)];
}

gmActorBase::~gmActorBase() {
  delete[] m_damageEvents;
  if (m_animationActor != nullptr) {
    // The animation manager destroys what it made (through the model archive, when there is one).
    gmAnimationManager::DestroyActor(m_animationActor);
  }
}

void gmActorBase::Initialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) {
  // An actor already lent keeps its creature; it has to be uninitialised before another can take
  // it.
  if (m_creature != nullptr) return;
  DoInitialise(position, orientation, creature);
}

void gmActorBase::Uninitialise() {
  if (m_creature == nullptr) return;
  DoUninitialise();
}

void gmActorBase::DoInitialise(const mlVector3D&, const mlQuaternion&, gmCreatureBase* creature) {
  if (creature == nullptr) qorFatalErrorMinimal();
  // Linked before the health is worked out, since the multiplier is looked up by the creature's
  // type and is fatal without one.
  m_creature = creature;
  m_navigationSector = nullptr;
  if (creature->GetInitialData() != nullptr) {
    // Base health times the difficulty's multiplier: the default 100 at a multiplier of 1.5 gives
    // 150, used both as current and maximum health.
    const float health =
        static_cast<float>(gmCreatureDataManager::GetInteger(creature, DataElement_Health, c_defaultHealth)) *
        GetHealthMultiplier();
    m_health = health;
    m_maxHealth = health;
  }
  m_damageEventCount = 0;
  m_updateCount = 0;
}

void gmActorBase::DoUninitialise() {
  m_creature = nullptr;
}

float gmActorBase::GetHealthMultiplier() const {
  if (m_creature == nullptr) qorFatalErrorMinimal();
  // Difficulty 0 is used until the options are started, and a difficulty without data leaves
  // health unscaled.
  const int difficulty = gmOptions::IsStarted() ? gmOptions::GetOptionInt(gmOptions::NameInt_Difficulty) : 0;
  const gmMetaGameDifficultyData* data = gmMetaGame::GetStaticData()->GetDifficultyData(difficulty);
  return data != nullptr ? data->GetHealthMultiplier(m_creature->GetCreatureType()) : 1.0f;
}

void gmActorBase::Update(float dt) {
  // Hits recorded since the last update are forgotten here, so a derived class that needs them
  // must read them before calling this.
  m_damageEventCount = 0;
  ++m_updateCount;
  // Positions are worked out before the collision update, the same order the teleport uses.
  CalculatePositionInfo(dt);
  if (m_hitLocationCollision != nullptr) m_hitLocationCollision->Update();
}

void gmActorBase::TakeDamage(const gmDamageDetails& damage) {
  // Hits beyond the capacity are dropped: with room for 2, the third before the next update leaves
  // no record.
  if (m_damageEvents == nullptr || m_damageEventCount >= m_damageEventCapacity) return;
  m_damageEvents[m_damageEventCount++] = damage;
}

const gmDamageDetails* gmActorBase::GetDamageEvent(int index) const {
  if (m_damageEvents == nullptr || index < 0 || index >= m_damageEventCount) return nullptr;
  return &m_damageEvents[index];
}

void gmActorBase::DecrementHealth(float amount) {
  // Losing 50 from 30 gives 0, not -20. Reaching 0 doesn't set the actor dead; that takes a
  // separate call to SetDead.
  const float health = GetHealth() - amount;
  m_health = health > 0.0f ? health : 0.0f;
  SetHurt(true);
}

void gmActorBase::SetDead(bool dead) {
  m_dead = dead;
  if (dead && m_animationActor != nullptr) m_animationActor->SetFlags(m_animationActor->GetFlags() & ~c_traversalLive);
}

bool gmActorBase::GetTargetPosition(int, mlVector3D&) const {
  return false;
}

gxSceneNode* gmActorBase::GetNode() const {
  return m_animationActor;
}

mlVector3D gmActorBase::GetPosition() const {
  // The pose is relative to the node's parent, so it equals the world pose only under a parent
  // without a transform of its own.
  const mlTransform* t = m_animationActor != nullptr ? m_animationActor->GetLocalToParentTransform() : nullptr;
  return t != nullptr ? t->GetTranslation() : mlVector3DZero;
}

mlQuaternion gmActorBase::GetOrientation() const {
  const mlTransform* t = m_animationActor != nullptr ? m_animationActor->GetLocalToParentTransform() : nullptr;
  return t != nullptr ? t->GetRotation() : mlQuaternionIdentity;
}

mlTransform gmActorBase::GetTransform() const {
  const mlTransform* t = m_animationActor != nullptr ? m_animationActor->GetLocalToParentTransform() : nullptr;
  return t != nullptr ? *t : mlTransform();
}

mlMatrix3x4 gmActorBase::GetMatrix() const {
  return GetTransform().GetMatrix();
}

void gmActorBase::SetPosition(const mlVector3D& position) {
  if (m_animationActor != nullptr) m_animationActor->SetPosition(position);
}

void gmActorBase::SetOrientation(const mlQuaternion& orientation) {
  if (m_animationActor != nullptr) m_animationActor->SetOrientation(orientation);
}

void gmActorBase::EnableCollision(bool enable) {
  if (m_hitLocationCollision == nullptr) return;
  if (enable) {
    // Enabling comes first because the teleport returns at once while the collision is disabled.
    // The user data is set again each time, so it names the creature the actor now serves.
    m_hitLocationCollision->Enable();
    m_hitLocationCollision->SetUserData(GetCreature());
    TeleportCollisionModel();
  } else {
    m_hitLocationCollision->Disable();
  }
}

void gmActorBase::UpdateCollision() {
  if (m_hitLocationCollision != nullptr) m_hitLocationCollision->Update();
}

float gmActorBase::GetCollisionRadius() const {
  const gmCollisionHelper* body = m_hitLocationCollision != nullptr ? m_hitLocationCollision->GetCollisionHelper() : nullptr;
  const plCollisionModel* model = body != nullptr ? body->GetCollisionModel() : nullptr;
  return model != nullptr ? model->GetRadius() : 0.0f;
}

void gmActorBase::TeleportCollisionModel() {
  if (m_hitLocationCollision == nullptr || !m_hitLocationCollision->IsEnabled()) return;
  // A time step of 0 refreshes the positions without letting time pass, so the body jumps to the
  // present pose.
  CalculatePositionInfo(0.0f);
  m_hitLocationCollision->Update();
  m_hitLocationCollision->Teleport();
}

void gmActorBase::HandleWorldCollision(const plCollisionEvent& event) {
  DoHandleWorldCollision(event);
  if (gmCreatureBase* creature = GetCreature()) creature->HandleWorldCollision(event);
}

void gmActorBase::HandleObjectCollision(const plCollisionEvent& event) {
  DoHandleObjectCollision(event);
  if (gmCreatureBase* creature = GetCreature()) creature->HandleObjectCollision(event);
}

void gmActorBase::HandleCollisionNormalisation(const mlMatrix3x4& matrix) {
  if (m_hitLocationCollision == nullptr) return;
  const gmCollisionHelper* body = m_hitLocationCollision->GetCollisionHelper();
  if (body == nullptr) return;
  mlTransform current;
  body->ComputeTransform(current);
  // The matrix describes the collision body, whose origin may differ from the node's, so only the
  // shift is carried over. A body pushed from 12 to 13 moves a node at 10 to 11. The node keeps
  // its own rotation, and the creature receives the node's moved matrix, not the body's.
  const mlVector3D delta = matrix.row3 - current.GetTranslation();
  mlMatrix3x4 moved = GetMatrix();
  moved.row3 = moved.row3 + delta;
  DoHandleCollisionNormalisation(moved);
  if (gmCreatureBase* creature = GetCreature()) creature->HandleCollisionNormalisation(moved);
}

void gmActorBase::DoHandleCollisionNormalisation(const mlMatrix3x4& matrix) {
  SetPosition(matrix.row3);
}
