/*
 * Runs a pooled shot from launch to end. Setup places the motion logic and then switches collision
 * on; Update moves the logic and warns creatures while it is active, and otherwise ends the
 * effects, resets and answers false. The projectile owns its logic, helper and handler, but not
 * its weapon. Replacing one of them means relinking the others: the logic holds the helper it
 * moves, and the helper holds the handler it reports to.
 */
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModelSphere.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_ProjectileMessageManager.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute.h"
#include "game/weapons/handlers/GM_WeaponDirectCollisionHandler.h"
#include "game/weapons/logic/GM_WeaponLogic2.h"
#include "sound/game/GM_LoopingSoundPlayer.h"

namespace gmWeaponProjectileBase2Impl {

// The player robot and the companion robots.
constexpr std::uint64_t c_playerSide = 0x40000002;
// One of the two bits of c_playerSide (0x40000000 + 0x2), so the status report in WarnAround
// covers fewer owners than the broadcast.
constexpr std::uint64_t c_player = 0x2;
// Who hears a projectile pass.
constexpr std::uint64_t c_listeners = 0x79D0FFC00ull;

}  // namespace gmWeaponProjectileBase2Impl

gmWeaponProjectileBase2::~gmWeaponProjectileBase2() {
  delete m_logic;
  delete m_collisionHandler;
  delete m_collisionHelper;
}

void gmWeaponProjectileBase2::SetLogic(gmWeaponLogic2* logic) {
  // Without this return, setting the logic already held would delete it and keep a dangling
  // pointer.
  if (logic == m_logic) return;
  delete m_logic;
  m_logic = logic;
  // The helper may still be null here. Building the collision data later hands it to the logic, so
  // the two can be set in either order.
  if (m_logic != nullptr) m_logic->SetCollisionHelper(m_collisionHelper);
}

void gmWeaponProjectileBase2::Reset() {
  if (m_logic != nullptr) m_logic->Reset();
  DisableCollision();
  EndEffects();
}

bool gmWeaponProjectileBase2::Update(float dt) {
  if (m_logic == nullptr) return false;
  m_logic->Update(dt);
  if (m_logic->IsActive()) {
    // Comes after the move, so the warning carries this frame's position.
    WarnAround();
    return true;
  }
  // The base Reset ends the effects again, so an EndEffects override must bear two calls in a row.
  EndEffects();
  Reset();
  return false;
}

void gmWeaponProjectileBase2::WarnAround() {
  using namespace gmWeaponProjectileBase2Impl;
  if (m_logic == nullptr) return;
  // The shifted seed sets the delay: 0 gives 0.5 s, 32768 about 0.75 s and 65535 gives 1 s. It is
  // drawn before the owner is tested, so the seed steps for every shot that gets here, whoever
  // fired it; moving it into the branch would change the random sequence.
  const float delay = 0.5f + (0.5f * static_cast<float>(StepRandomSeed() >> 16)) / 65535.0f;
  gmCreatureBase* owner = m_weapon != nullptr ? m_weapon->GetWeaponOwner() : nullptr;
  if (owner != nullptr && owner->IsOfCreatureType(c_playerSide)) {
    gmCreatureMessageManager::BroadCastMessage(gmCreatureMessage::MSG_PROJECTILE, c_passingBroadcastRange,
                                               m_logic->GetPosition(), nullptr, c_listeners,
                                               gmCreatureMessageManager::BROADCAST_RANDOM_DELAY, delay);
  }
  // A logic without velocity, such as one that does not travel, sends no status even when the
  // player fired it.
  if (owner != nullptr && owner->IsOfCreatureType(c_player) && m_logic->HasVelocity()) {
    gmProjectileMessageManager::SubmitProjectileStatus(m_logic->GetPosition(), m_logic->GetVelocity(), owner,
                                                       m_logic->GetPathEstimator());
  }
}

bool gmWeaponProjectileBase2::CreateCollisionData(const qorString& materialName) {
  plCollisionMaterial* material = !materialName.empty() && plCollisionManager::IsRunning()
                                      ? plCollisionManager::GetMaterial(materialName)
                                      : nullptr;
  // A null material would reach the collision helper: the projectile flies without collision instead.
  if (material == nullptr) return false;
  // The old pair goes once the material is known to exist, so a failed call leaves the collision
  // data already held in place.
  delete m_collisionHandler;
  delete m_collisionHelper;
  m_collisionHelper = new plCollisionHelper;
  m_collisionHandler = new gmWeaponDirectCollisionHandler(this);
  m_collisionHelper->Setup(plCollisionModelSphere(mlVector3DZero, c_collisionRadius), material);
  m_collisionHelper->SetEventHandler(m_collisionHandler);
  // Replaces the logic's pointer to the helper deleted above.
  if (m_logic != nullptr) m_logic->SetCollisionHelper(m_collisionHelper);
  return true;
}

void gmWeaponProjectileBase2::AdoptCollisionData(plCollisionHelper* helper, gmWeaponCollisionHandler* handler) {
  // A caller may pass back the helper or handler already held to change just the other one; these
  // tests keep it from being deleted.
  if (helper != m_collisionHelper) delete m_collisionHelper;
  if (handler != m_collisionHandler) delete m_collisionHandler;
  m_collisionHelper = helper;
  m_collisionHandler = handler;
  if (m_collisionHelper != nullptr) m_collisionHelper->SetEventHandler(m_collisionHandler);
  if (m_logic != nullptr) m_logic->SetCollisionHelper(m_collisionHelper);
}

bool gmWeaponProjectileBase2::CreateSphereCollision(const qorString& materialName, float radius,
                                                    gmWeaponCollisionHandler* handler) {
  plCollisionMaterial* material = !materialName.empty() && plCollisionManager::IsRunning()
                                      ? plCollisionManager::GetMaterial(materialName)
                                      : nullptr;
  if (material == nullptr) {
    // The handler is taken over even on failure, so the caller must not use it after a false.
    delete handler;
    return false;
  }
  auto* helper = new plCollisionHelper;
  helper->Setup(plCollisionModelSphere(mlVector3DZero, radius), material);
  AdoptCollisionData(helper, handler);
  return true;
}

void gmWeaponProjectileBase2::SetCollisionHandler(gmWeaponCollisionHandler* handler) {
  if (handler == m_collisionHandler) return;
  delete m_collisionHandler;
  m_collisionHandler = handler;
  // A handler swapped in during a flight stays off until the next EnableCollision, even if the
  // helper is already on.
  if (m_collisionHandler != nullptr) m_collisionHandler->Disable();
  if (m_collisionHelper != nullptr) m_collisionHelper->SetEventHandler(m_collisionHandler);
}

float gmWeaponProjectileBase2::GetDamageValue(mlVector3D a, mlVector3D b, float charge, gmCreatureBase* victim) {
  const gmWeaponManagerBase2* manager = m_weapon != nullptr ? m_weapon->GetWeaponManager() : nullptr;
  const gmWeaponAttribute* attribute = manager != nullptr ? manager->GetAttribute() : nullptr;
  // A shot whose weapon, manager or attribute is missing still flies and hits, but for 0 damage.
  if (attribute == nullptr || attribute->damageAttribute == nullptr) return 0.0f;
  return attribute->damageAttribute->GetDamageValue(a, b, charge, victim);
}

void gmWeaponProjectileBase2::Setup(const mlVector3D& position, const mlQuaternion& orientation) {
  if (m_logic != nullptr) {
    m_logic->Init();
    m_logic->SetPositionAndOrientation(position, orientation);
    m_logic->SetActive(true);
  }
  // Must follow the placing of the logic: a pooled shot would otherwise switch its collision on
  // where its last flight ended.
  if (m_collisionHelper != nullptr) EnableCollision();
}

void gmWeaponProjectileBase2::EnableCollision() {
  // Without a helper the handler stays disabled too.
  if (m_collisionHelper == nullptr) return;
  m_collisionHelper->Enable();
  // Follows Enable, since disabling destroys the entity and there may be none to teleport before
  // it.
  if (m_collisionHelper->entity != nullptr) m_collisionHelper->entity->Teleport();
  if (m_collisionHandler != nullptr) m_collisionHandler->Enable();
}

void gmWeaponProjectileBase2::DisableCollision() {
  if (m_collisionHelper != nullptr) m_collisionHelper->Disable();
  if (m_collisionHandler != nullptr) m_collisionHandler->Disable();
}

void gmWeaponProjectileBase2::MoveVoiceToLogic(unsigned int voice) const {
  gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance();
  if (voice != 0 && loops != nullptr && m_logic != nullptr) loops->SetVoicePosition(voice, m_logic->GetPosition(), false);
}

// This and the next two accessors do not test for a logic; WriteFlightBlock returns first when
// there is none. They are defined here because the header only forward-declares the logic, which
// its template could not call.
mlVector3D gmWeaponProjectileBase2::LogicPosition() const {
  return m_logic->GetPosition();
}

mlVector3D gmWeaponProjectileBase2::LogicForward() const {
  // Row 0 is the local X axis, the same forward a beam takes from its orientation. Unrotated it is
  // (1, 0, 0), and WriteFlightBlock then writes (-1, 0, 0) as back.
  return m_logic->GetMatrix().row0;
}

mlQuaternion gmWeaponProjectileBase2::LogicOrientation() const {
  return m_logic->GetOrientation();
}
