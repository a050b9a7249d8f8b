/*
 * Flies a flak shell and carries out its burst. Setup restarts the motion and the sensor for each
 * flight, and Update moves the sensor with the body and widens it. The collision handlers only ask
 * the motion to detonate; Update then finds the detonated state and calls Burst, so damage and
 * effects happen in the update and not inside a collision callback. The sensor is optional, so
 * code that touches it checks for null first.
 */
#include "game/weapons/flakburst/GM_FlakBurstProjectile.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionModelSphere.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/damage/GM_AreaDamageSystem.h"
#include "game/weapons/flakburst/GM_WeaponEmptyCollisionHandler.h"
#include "game/weapons/logic/GM_WeaponLogic2_FlakBurst.h"
#include "sound/game/GM_SoundID.h"

#include <algorithm>

// The effect instance is handed m_block, so the block must stay declared before m_shell in the
// class: members are constructed in that order.
gmFlakBurstProjectile::gmFlakBurstProjectile(const gmDataDrivenEffectHandle* shell)
    : m_shell(new gmDataDrivenEffectInstance(shell, m_block, s_RocketProjectileEffectParametersDescription)) {}

gmFlakBurstProjectile::~gmFlakBurstProjectile() {
  // The helper goes first: its entity reports to the handler and reads the shared sphere.
  delete m_sensorHelper;
  delete m_sensorHandler;
  delete m_sensorModel;
  delete m_shell;
}

gmWeaponLogic2_FlakBurst* gmFlakBurstProjectile::GetFlakLogic() const {
  return dynamic_cast<gmWeaponLogic2_FlakBurst*>(GetLogic());
}

gmWeaponEmptyCollisionHandler* gmFlakBurstProjectile::GetBodyHandler() const {
  return dynamic_cast<gmWeaponEmptyCollisionHandler*>(GetCollisionHandler());
}

float gmFlakBurstProjectile::GetSensorRadius() const {
  return m_sensorModel != nullptr ? m_sensorModel->GetRadius() : 0.0f;
}

bool gmFlakBurstProjectile::CreateCollisionData(const qorString& materialName) {
  const bool body =
      CreateSphereCollision(materialName, c_bodyRadius,
                            new gmWeaponEmptyCollisionHandler(this, gmWeaponEmptyCollisionHandler::c_bodyTriggerMask));
  // The sensor is made once, and only when the creature detector material exists. Without it the
  // shell still works through its body and its range, and the result returned below speaks for the
  // body alone.
  if (m_sensorHelper == nullptr && gmCollisionMaterial::s_cmCreatureDetector != nullptr) {
    m_sensorHandler = new gmWeaponEmptyCollisionHandler(this, gmWeaponEmptyCollisionHandler::c_sensorTriggerMask);
    m_sensorModel = new plCollisionModelSphere(mlVector3DZero, c_sensorStartRadius);
    m_sensorHelper = new plCollisionHelper;
    // The helper uses this very sphere and not a copy, so later SetRadius calls on m_sensorModel
    // change the volume that collides. That is also why the shell owns the sphere and deletes it.
    m_sensorHelper->SetupDontClone(m_sensorModel, gmCollisionMaterial::s_cmCreatureDetector);
    m_sensorHelper->SetEventHandler(m_sensorHandler);
  }
  return body;
}

void gmFlakBurstProjectile::Setup(const mlVector3D& position, const mlQuaternion& orientation) {
  gmWeaponProjectileBase2::Setup(position, orientation);
  if (gmWeaponLogic2_FlakBurst* logic = GetFlakLogic()) logic->AdjustVelocity();
  // Shells are pooled, so the sensor still has the place and width of its last flight, perhaps
  // 40.0. It is moved and shrunk before it is enabled, or it could meet enemies around the old
  // spot.
  if (m_sensorHelper != nullptr) {
    m_sensorHelper->transform.SetTranslation(position);
    m_sensorHelper->transform.SetRotation(orientation);
    m_sensorModel->SetRadius(c_sensorStartRadius);
    m_sensorHelper->Enable();
    m_sensorModel->SetRadius(c_sensorStartRadius);
    if (m_sensorHelper->entity != nullptr) m_sensorHelper->entity->Teleport();
    m_sensorHandler->Enable();
  }
  m_shell->StartEffect();
}

// Fire calls this after Setup, so the motion already belongs to the new flight when its position
// is read for the sound.
void gmFlakBurstProjectile::InitEffects(int) {
  if (GetLogic() != nullptr) gmWeaponManagerBase2::PlayOneShot(gmSoundID_FlakBurst, GetLogic()->GetPosition());
}

bool gmFlakBurstProjectile::Update(float dt) {
  // The base update runs first so that the sensor copies this frame's body transform and the state
  // test below sees a detonation made in this step.
  const bool alive = gmWeaponProjectileBase2::Update(dt);
  if (m_sensorHelper != nullptr) {
    if (const plCollisionHelper* body = GetCollisionHelper()) {
      m_sensorHelper->transform.SetTranslation(body->transform.GetTranslation());
      m_sensorHelper->transform.SetRotation(body->transform.GetRotation());
    }
    // Growth follows time, not frames: a step of 0.1 s takes 1.0 to 2.5, and the full 40.0 is
    // reached after 39 / 15 = 2.6 s. The clamp stops a long step from overshooting.
    m_sensorModel->SetRadius(std::clamp(m_sensorModel->GetRadius() + c_sensorGrowth * dt, 0.0f, c_sensorMaxRadius));
  }
  const gmWeaponLogic2_FlakBurst* logic = GetFlakLogic();
  if (logic != nullptr && logic->GetState() == gmWeaponLogic2_FlakBurst::State_Detonated) Burst();
  // The result was taken before the burst, so bursting does not by itself remove the shell from
  // the active list.
  return alive;
}

// Relies on a non-null logic, which its caller Update has checked. Without a weapon or manager the
// radius is 0 and no burst effect is started, but the area damage is still registered.
void gmFlakBurstProjectile::Burst() {
  const mlVector3D position = GetLogic()->GetPosition();
  gmWeaponManagerBase2* manager = GetWeapon() != nullptr ? GetWeapon()->GetWeaponManager() : nullptr;
  const float radius = manager != nullptr ? manager->GetExplosionRadius() : 0.0f;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmFlakBurstProjectile: a shell bursts at (%.2f, %.2f, %.2f), radius %.2f, its sensor at %.2f\n",
      static_cast<double>(position.x), static_cast<double>(position.y), static_cast<double>(position.z),
      static_cast<double>(radius), static_cast<double>(GetSensorRadius())));
  if (gmAreaDamageSystem* areas = gmAreaDamageSystem::s_instance) areas->RegisterAreaDamage(position, radius, this);
  // Nothing was struck, so the normal and direction are plain X and there is no object. The hit
  // code 0 matters: the manager's ApplyImpact ignores any other value.
  gmSurfaceImpactManager::ImpactEvent event{position, mlVectorX, mlVectorX, 0, nullptr, 0u, 0u};
  if (manager != nullptr) manager->ApplyImpact(event, this);
  DisableSensor();
  DisableCollision();
}

void gmFlakBurstProjectile::DisableSensor() {
  if (m_sensorHelper != nullptr) m_sensorHelper->Disable();
  if (m_sensorHandler != nullptr) m_sensorHandler->Disable();
}

void gmFlakBurstProjectile::UpdateEffects() {
  const gmWeaponLogic2* logic = GetLogic();
  if (logic == nullptr) return;
  const mlVector3D p = logic->GetPosition();
  const mlQuaternion q = logic->GetOrientation();
  // These writes fill the block given to the effect instance. The curve direction is the X axis
  // turned by the orientation, the same convention the weapon uses for its aim.
  m_block.position = p;
  m_block.orientation = q;
  m_block.curvePosition = p;
  m_block.curveDirection = q.TransformVectorX();
}

void gmFlakBurstProjectile::EndEffects() {
  m_shell->EndEffect();
  // Burst has already done this for a detonated shell; repeating it here covers one that is ended
  // before it bursts.
  DisableSensor();
  DisableCollision();
}
