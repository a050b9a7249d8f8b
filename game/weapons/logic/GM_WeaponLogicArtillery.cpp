/*
 * Moves a lobbed shell along a gravity arc and counts down its fuse. Initialise takes the launch
 * velocity from the current orientation and primes the fuse; each Update in flight then turns
 * gravity into velocity, velocity into a step, and the step into place, heading and distance.
 * CalculateArtilleryTrajectory has to come after Initialise, which overwrites the velocity it
 * lifts.
 */
#include "game/weapons/logic/GM_WeaponLogicArtillery.h"

#include "game/weapons/GM_WeaponLogicAttributeArtillery.h"
#include "game/weapons/logic/GM_PathEstimator_ParabolicGravity.h"

mlVector3D g_gravity(0.0f, 0.0f, -9.8f);
const gmPathEstimator_ParabolicGravity c_artilleryPathEstimator;

namespace gmWeaponLogicArtilleryImpl {

constexpr float c_trajectoryLift = 0.5f;
// The shell's nose.
constexpr mlVector3D c_nose(0.0f, 0.0f, -1.0f);

}  // namespace gmWeaponLogicArtilleryImpl

gmWeaponLogicArtillery::gmWeaponLogicArtillery(const gmWeaponLogicAttributeArtillery* record)
    : m_fuseTimeLeft(record != nullptr ? record->timeTilDetonation : 0.0f), m_attribute(record) {}

const gmPathEstimator* gmWeaponLogicArtillery::GetPathEstimator() const {
  return &c_artilleryPathEstimator;
}

void gmWeaponLogicArtillery::Initialise() {
  const float speed = m_attribute != nullptr ? m_attribute->startingSpeed * m_attribute->rangeMultiplier : 0.0f;
  // The orientation must be set to the aim before each launch: Update turns the shell so that its
  // -Z axis follows the flight, which leaves X pointing elsewhere.
  m_velocity = GetMatrix().row0 * speed;
  m_distance = 0.0f;
  m_inFlight = true;
  PrimeDetonationTimer();
}

void gmWeaponLogicArtillery::PrimeDetonationTimer() {
  if (m_attribute == nullptr) return;
  m_fuseTimeLeft = m_attribute->timeTilDetonation;
  m_fuseRunning = m_attribute->fuseStartMode != gmWeaponLogicAttributeArtillery::Fuse_FirstContact;
}

void gmWeaponLogicArtillery::Update(float dt) {
  if (m_inFlight) {
    mlVector3D g = g_gravity;
    g.z *= m_attribute != nullptr ? m_attribute->projectileMass : gmWeaponLogicAttributeArtillery::c_defaultProjectileMass;
    // Velocity changes before the step is taken, so the step already uses it: from rest with mass
    // 1 and dt 0.1, z speed becomes -0.98 and the shell drops 0.098.
    m_velocity += g * dt;
    const mlVector3D step = m_velocity * dt;
    SetPosition(GetPosition() + step);
    mlVector3D heading = m_velocity;
    if (!heading.NormaliseSafe()) heading = mlVectorX;
    SetOrientation(mlQuaternionFromVectorRotation(gmWeaponLogicArtilleryImpl::c_nose, heading));
    m_distance += step.Magnitude();
  }
  // The time is not clamped, so it runs on below zero while the flag stays set.
  if (m_fuseRunning) m_fuseTimeLeft -= dt;
}

void gmWeaponLogicArtillery::Reset() {
  m_active = false;
  m_velocity = mlVector3DZero;
  m_fuseTimeLeft = 0.0f;
  m_distance = 0.0f;
  m_inFlight = false;
}

void CalculateArtilleryTrajectory(gmCreatureBase*, gmWeaponLogic2* logic) {
  auto* artillery = dynamic_cast<gmWeaponLogicArtillery*>(logic);
  if (artillery == nullptr) return;
  mlVector3D velocity = artillery->GetVelocity();
  velocity.z += gmWeaponLogicArtilleryImpl::c_trajectoryLift;
  artillery->SetVelocity(velocity);
}
