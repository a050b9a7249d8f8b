/*
 * Moves a pickup from its spawn to its release and feeds its place and camera distance to two
 * effects. Initialise builds the effects, Spawn starts the lifetime and the waiting effect, and
 * Update then picks one of three motions: riding a ship, free flight, or dropping with a bounce.
 * SetPosition is the common path for movement, because it writes the transform and both effect
 * blocks together. DoKill hands the pickup to the manager and does not delete it.
 */
#include "game/world/GM_PickupBase.h"

#include "game/actors/GM_HeightMapResultHelper.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/enemies/dropship/GM_CreatureDropShip.h"
#include "game/render/cameras/GM_Camera.h"
#include "game/render/cameras/GM_View.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "game/world/GM_PickupManager.h"

#include <algorithm>

// The effect description addresses the parameters as an array of pointer-sized slots, so a member
// added to the struct needs a matching entry there.
static_assert(sizeof(gmPickupBase::EffectParameters) == 2 * sizeof(void*), "one slot per pickup effect parameter");

gmPickupBase::gmPickupBase(gmPickupType type) : m_type(type) {}

gmPickupBase::~gmPickupBase() {
  delete m_waitingEffect;
  delete m_gotEffect;
}

void gmPickupBase::Initialise() {
  const gmPickupManager* manager = gmPickupManager::GetInstance();
  const gmDataDrivenEffectHandle* waiting = manager != nullptr ? manager->GetWaitingEffect(m_type) : nullptr;
  const gmDataDrivenEffectHandle* got = manager != nullptr ? manager->GetGotEffect(m_type) : nullptr;
  // Deleting the old instances first lets Initialise run again without leaking them. The new ones
  // are made even when their handles are null.
  delete m_waitingEffect;
  delete m_gotEffect;
  m_waitingEffect = new gmDataDrivenEffectInstance(waiting, m_waitingParameters, s_PickupEffectParametersDescription);
  m_gotEffect = new gmDataDrivenEffectInstance(got, m_gotParameters, s_PickupEffectParametersDescription);
}

void gmPickupBase::Spawn() {
  m_timeLeft = m_timeout;
  m_fallSpeed = 0.0f;
  const bool health = m_type == gmPickupType_HealthSmall || m_type == gmPickupType_HealthLarge;
  // Only the two health types are probed from above; other types look for ground from their own
  // position.
  ProbeGround(health ? c_healthProbeLift : 0.0f);
  StartEffect(m_waitingEffect);
}

void gmPickupBase::ProbeGround(float lift) {
  gmHeightMapResultHelper ground;
  gmScriptRoutines::GetHeightAboveGround(GetPosition(), &ground, lift, mlVector3D(0.0f, 0.0f, 1.0f), 0.0f, false, 0);
  // With no ground found, the pickup's own height stands in, so a dropping pickup stays where it
  // is and a descending flight ends at once.
  m_groundHeight = ground.found ? ground.groundHeight : GetPosition().z;
}

void gmPickupBase::WriteCameraDistance() {
  mlVector3D camera = mlVector3DZero;
  const gmViewManager* views = gmViewManager::GetInstance();
  const gmView* view = views != nullptr ? views->GetView(0) : nullptr;
  const gxSceneNode* node = view != nullptr ? view->GetCamera() : nullptr;
  if (node != nullptr && node->GetLocalToParentTransform() != nullptr)
    camera = node->GetLocalToParentTransform()->GetTranslation();
  const float distance = (GetPosition() - camera).Magnitude();
  m_waitingParameters.cameraDistance = distance;
  m_gotParameters.cameraDistance = distance;
}

void gmPickupBase::WriteEffectPosition(const mlVector3D& position) {
  m_waitingParameters.position = position;
  m_gotParameters.position = position;
}

void gmPickupBase::Update(float dt) {
  WriteCameraDistance();
  m_timeLeft -= dt;
  mlVector3D position = GetPosition();
  if (m_dropShip != nullptr) {
    SetPosition(m_dropShip->GetPosition() + m_dropShip->GetBodyOrientation().TransformVector(m_dropShipOffset));
    // The ship's end is the rider's end, whatever time it had left.
    if (m_dropShip->GetCurrentHealth() <= 0.0f) {
      // Returning here keeps the timeout test at the end from releasing the same pickup a second
      // time.
      DoKill();
      return;
    }
  } else if (m_hasVelocity) {
    // Probed again on each update, because the flight moves sideways over ground of changing
    // height.
    ProbeGround(0.0f);
    mlVector3D v = m_velocity;
    // Gravity changes the velocity before the move uses it: from rest with dt 0.1, v.z becomes
    // -1.764 and the pickup falls 0.1764.
    v.z += c_gravity * dt;
    const float oldZ = position.z;
    position = position + v * dt;
    SetVelocity(v);
    // Only a flight that crosses the ground from above lands; one that starts below it flies on.
    if (position.z <= m_groundHeight && !(oldZ < m_groundHeight)) {
      position.z = m_groundHeight;
      m_fallSpeed = 0.0f;
      // Must come after SetVelocity, which sets the flag again. From the next update the pickup
      // takes the dropping branch.
      m_hasVelocity = false;
    }
    SetPosition(position);
  } else {
    // The drop is per update, not per second: the speed is what it falls each frame.
    m_fallSpeed = std::min(m_fallSpeed + c_fallAcceleration * dt, c_maxFallSpeed);
    position.z -= m_fallSpeed;
    if (position.z < m_groundHeight) {
      position.z = m_groundHeight;
      // Landing at a speed of 0.8 gives -0.4, which lifts the pickup on the next updates until the
      // acceleration turns the speed positive again. Each bounce is thus smaller than the last.
      m_fallSpeed = c_bounce * m_fallSpeed;
    }
    SetPosition(position);
  }
  // A timeout of zero or less means no time limit, even though m_timeLeft goes on falling below
  // zero.
  if (m_timeout > 0.0f && m_timeLeft <= 0.0f) DoKill();
}

void gmPickupBase::SetPosition(const mlVector3D& position) {
  m_transform.SetTranslation(position);
  WriteEffectPosition(position);
}

void gmPickupBase::SetVelocity(const mlVector3D& velocity) {
  m_velocity = velocity;
  m_hasVelocity = true;
}

// Stores the offset in the ship's own frame, so Update can turn it back with the ship's current
// orientation. Negating w alone gives the inverse rotation, as a quaternion and its negative turn
// alike. For an unrotated ship at (10, 0, 0) and a pickup at (10, 0, -2), the offset is (0, 0,
// -2).
void gmPickupBase::SetDropship(gmCreatureDropShip* dropShip) {
  m_dropShip = dropShip;
  if (dropShip == nullptr) return;
  mlQuaternion inverse = dropShip->GetBodyOrientation();
  inverse.w = -inverse.w;
  m_dropShipOffset = inverse.TransformVector(GetPosition() - dropShip->GetPosition());
}

void gmPickupBase::DoKill() {
  if (gmPickupManager* manager = gmPickupManager::GetInstance()) manager->ReleasePickup(this);
}

bool gmPickupBase::Test(const mlVector3D& point) const {
  return (GetPosition() - point).MagnitudeSquared() < m_collectionRadiusSquared;
}

void gmPickupBase::StartEffect(gmDataDrivenEffectInstance* effect) {
  if (effect != nullptr) effect->StartEffect();
}

void gmPickupBase::EndEffect(gmDataDrivenEffectInstance* effect) {
  if (effect != nullptr) effect->EndEffect();
}
