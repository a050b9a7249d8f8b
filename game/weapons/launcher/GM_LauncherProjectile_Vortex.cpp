/*
 * Rolls a ball for a limited time and sends pull hits to the bodies it touches. Setup aims the
 * motion, Init restarts the age while keeping that aim, and Update runs the ball until its life or
 * its motion ends. The looping sound is held by m_loopVoice, where 0 means none. InitEffects has
 * to follow Init, because Init stops a playing loop.
 */
#include "game/weapons/launcher/GM_LauncherProjectile_Vortex.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionModel.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/handlers/GM_WeaponCollisionHandler.h"
#include "game/weapons/launcher/GM_LauncherManager.h"
#include "game/weapons/logic/GM_WeaponLogic2_Vortex.h"
#include "sound/game/GM_LoopingSoundPlayer.h"

#include <cmath>

namespace gmLauncherProjectile_VortexImpl {

constexpr float c_twoPi = 6.2831855f;
constexpr float c_pi = 3.1415927f;

}  // namespace gmLauncherProjectile_VortexImpl

gmLauncherProjectile_Vortex::~gmLauncherProjectile_Vortex() {
  // The voice loops, so it has to be stopped by the shot that holds its id.
  StopLoop();
}

gmWeaponLogic2_Vortex* gmLauncherProjectile_Vortex::GetVortexLogic() const {
  return dynamic_cast<gmWeaponLogic2_Vortex*>(GetLogic());
}

void gmLauncherProjectile_Vortex::StopLoop() {
  // Makes repeated calls harmless, which matters because Update reaches this both directly and
  // through EndEffects.
  if (m_loopVoice == 0) return;
  if (gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance()) loops->StopVoice(m_loopVoice, false);
  m_loopVoice = 0;
}

void gmLauncherProjectile_Vortex::Setup(const mlVector3D& position, const mlQuaternion& orientation) {
  gmLauncherProjectile::Setup(position, orientation);
  if (gmWeaponLogic2_Vortex* ball = GetVortexLogic())
    ball->SetData(position, orientation, orientation.TransformVectorX(), c_launchSpeed);
  const mlVector3D along = orientation.TransformVectorX();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmLauncherProjectile_Vortex: a vortex leaves (%.2f, %.2f, %.2f) along (%.2f, %.2f, %.2f)\n",
      static_cast<double>(position.x), static_cast<double>(position.y), static_cast<double>(position.z),
      static_cast<double>(along.x), static_cast<double>(along.y), static_cast<double>(along.z)));
}

void gmLauncherProjectile_Vortex::Init() {
  m_age = 0.0f;
  if (gmWeaponLogic2_Vortex* ball = GetVortexLogic()) {
    mlVector3D position;
    mlQuaternion rotation;
    mlVector3D direction;
    // Read out before ball->Init, so that the same aim can be written back afterwards.
    ball->GetData(position, rotation, direction);
    ball->Init();
    // Init alone would roll it at the default speed: the launch's aim and speed hold.
    ball->SetData(position, rotation, direction, c_launchSpeed);
  }
  StopLoop();
}

void gmLauncherProjectile_Vortex::InitEffects(int weaponType) {
  // Starting a second loop would overwrite the id of the first, and StopLoop could then no longer
  // reach it.
  if (weaponType != gmWeaponTypes::WeaponType_VortexCannon || m_loopVoice != 0 || GetLogic() == nullptr) return;
  if (gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance())
    m_loopVoice = loops->PlayVoice(gmSoundID_VortexCannon, GetLogic()->GetPosition(), true,
                                   gmWeaponManagerBase2::c_oneShotPriority, false, false);
}

void gmLauncherProjectile_Vortex::EndEffects() {
  gmLauncherProjectile::EndEffects();
  StopLoop();
}

void gmLauncherProjectile_Vortex::UpdateEffects() {
  const gmWeaponLogic2_Vortex* ball = GetVortexLogic();
  if (ball == nullptr) return;
  mlVector3D position;
  mlQuaternion rotation;
  mlVector3D forward;
  // Taken from the ball's own data, so the effect follows the rolling motion.
  ball->GetData(position, rotation, forward);
  m_block.position = position;
  m_block.orientation = rotation;
  m_block.forward = forward;
  m_block.back = forward * -1.0f;
}

bool gmLauncherProjectile_Vortex::Update(float dt) {
  m_age += dt;
  m_spinStep = m_spinRate * dt;
  // The age is raised first, so a step that reaches the limit ends the shot without moving it:
  // 7.99 plus 0.02 gives 8.01. A motion that ends early falls through to the same clean-up.
  if (m_age < c_life) {
    if (gmLauncherProjectile::Update(dt)) {
      MoveVoiceToLogic(m_loopVoice);
      return true;
    }
  }
  const mlVector3D at = GetLogic() != nullptr ? GetLogic()->GetPosition() : mlVector3DZero;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmLauncherProjectile_Vortex: a vortex ends at (%.2f, %.2f, %.2f) after %.2f s\n", static_cast<double>(at.x),
      static_cast<double>(at.y), static_cast<double>(at.z), static_cast<double>(m_age)));
  StopLoop();
  DisableCollision();
  EndEffects();
  return false;
}

bool gmLauncherProjectile_Vortex::IsInRange(const mlVector3D& position) const {
  const mlVector3D centre = GetLogic() != nullptr ? GetLogic()->GetPosition() : mlVector3DZero;
  const mlVector3D d = position - centre;
  // Compares squares to avoid a root: with a range of 22 the limit is 484, so a point 21 away
  // (441) is inside and one exactly 22 away is not.
  return d * d < m_pullRange * m_pullRange;
}

mlVector3D gmLauncherProjectile_Vortex::GetVortexPullPosition(float t) const {
  using namespace gmLauncherProjectile_VortexImpl;
  if (GetLogic() == nullptr) return mlVector3DZero;
  // The angle is twice t in radians, so t from 0 to 1 sweeps 2 radians, about 115 degrees. The
  // wrapping below only matters for larger or negative t.
  float a = 2.0f * t;
  if (a > c_twoPi) a -= c_twoPi;
  a = std::remainder(a, c_twoPi);
  if (a > c_pi) a -= c_twoPi;
  const float r = 0.5f * m_pullRange;
  // With a range of 22, r is 11: t = 0 gives the offset (0, 11, 0), and t = 1 gives about (10.0,
  // -4.6, 44), since the height is 11 × 0.5 × 1 × 8.
  return GetLogic()->GetPosition() + mlVector3D(r * std::sin(a), r * std::cos(a), r * 0.5f * t * m_rise);
}

void gmLauncherProjectile_Vortex::ObjectCollisionHandler(const plCollisionEvent& event) {
  if ((gmWeaponCollisionHandler::TypeBits(event) & c_pulled) == 0) return;
  auto* target = static_cast<gmTakeDamageBase*>(event.GetUserData());
  gmCreatureBase* owner = gmLauncherManager::OwnerOf(this);
  // The owner is cast to the same base as the target, so the two pointers compare correctly; this
  // keeps the vortex from pulling its own shooter.
  if (target == nullptr || target == static_cast<gmTakeDamageBase*>(owner)) return;
  const plCollisionEntity* entity = event.GetOtherEntity();
  const plCollisionModel* model = entity != nullptr ? entity->GetCollisionModel() : nullptr;
  // The model's centre is moved into the world by the entity's matrix. Without a model the target
  // counts as a point at its position, with radius 0.
  const mlVector3D centre = model != nullptr ? entity->GetMatrix().TransformPoint(model->GetCenter()) : target->GetPosition();
  const float radius = model != nullptr ? model->GetRadius() : 0.0f;
  const plCollisionHelper* helper = GetCollisionHelper();
  const mlVector3D vortex = helper != nullptr ? helper->transform.GetTranslation()
                                              : (GetLogic() != nullptr ? GetLogic()->GetPosition() : mlVector3DZero);
  // The whole body has to fit inside the range: a radius of 3 at distance 18 gives 21 and is
  // pulled, while at distance 20 it gives 23 and is not.
  if (!((centre - vortex).Magnitude() + radius < m_pullRange)) return;
  gmDamageDetails record;
  record.attacker = owner;
  record.weaponOwner = owner;
  record.weapon = GetWeapon();
  record.victim = target;
  record.hitType = c_pullHit;
  // With no damage in the record, the hit type and this pointer to the shot are what mark it as a
  // vortex pull.
  record.carriedObject = this;
  record.weaponType = gmWeaponTypes::WeaponType_VortexCannon;
  record.position = vortex;
  record.direction = gmDamageDetails::DirectionBetween(centre, vortex);
  record.amount = 0.0f;
  record.pushStrength = 1.0f;
  target->TakeDamage(record);
}
