/*
 * Moves a rocket in one of three ways, chosen anew each frame: falling flight once it has
 * rebounded, a straight line for a single rocket, else a spiral round a centre that flies ahead.
 * The chosen move advances the flight time, speed and position; Update then takes the heading from
 * the real displacement and ends the flight on time or range.
 */
#include "game/weapons/logic/GM_WeaponLogic2_TwistRocket.h"

#include "foundation/maths/ML_Scalar.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_TwistRocket.h"
#include "game/weapons/logic/GM_PathEstimator_Straight.h"

#include <algorithm>
#include <numbers>

namespace gmWeaponLogic2_TwistRocketImpl {

constexpr float c_straightBoostTime = 0.35f;
constexpr float c_gravityDelay = 0.3f;
// Works as a falling speed: 9.8 x dt is about 0.16 a frame at 60 frames a second.
constexpr float c_gravity = -9.8f;
constexpr float c_minRadius = 0.5f;
constexpr float c_maxRadius = 50.0f;
// The radius changes by the frame, not by the second: from 2.0 it reaches 3.25 in five steady
// frames, then loses 0.005 a frame down to 0.5.
constexpr float c_radiusGrowth = 0.25f;
constexpr float c_radiusShrink = 0.005f;

}  // namespace gmWeaponLogic2_TwistRocketImpl

// Clears the single rocket flag, so SetSingleRocket has to come after it. Spin, phase and radius
// are not touched.
void gmWeaponLogic2_TwistRocket::Init() {
  m_speed = m_attribute != nullptr ? m_attribute->startingSpeed : 0.0f;
  m_distance = 0.0f;
  m_flightTime = 0.0f;
  m_rebounds = 0;
  m_singleRocket = false;
  m_heading = mlVector3D(1.0f, 0.0f, 0.0f);
  m_lastStep = 0.0f;
  m_spiralCentre = mlVector3DZero;
}

void gmWeaponLogic2_TwistRocket::Reset() {
  m_active = false;
  Init();
}

void gmWeaponLogic2_TwistRocket::SetSingleRocket() {
  m_spinRate = m_spinRate2 = 0.0f;
  m_phase = m_phase2 = 0.0f;
  m_radius = 0.0f;
  m_singleRocket = true;
}

// The fraction is a share of a full turn: 0.25 gives a phase of about 1.571.
void gmWeaponLogic2_TwistRocket::SetTwist(float rate, float fraction, float radius) {
  m_spinRate = m_spinRate2 = rate;
  m_phase = 2.0f * std::numbers::pi_v<float> * fraction;
  m_phase2 = -m_phase;
  m_radius = radius;
}

// The force itself is not used. One impact is enough to keep the rocket in falling flight until
// Init; a speed of 240 becomes 150 (from 180), and 60 becomes 50 (from 45).
void gmWeaponLogic2_TwistRocket::SetImpactForce(mlVector3D, float) {
  ++m_rebounds;
  m_speed = std::clamp(0.75f * m_speed, 50.0f, 150.0f);
}

void gmWeaponLogic2_TwistRocket::Update(float dt) {
  if (!m_active || m_attribute == nullptr) {
    m_active = false;
    return;
  }
  const mlVector3D start = GetPosition();
  if (m_rebounds > 0)
    MoveWithGravity(dt);
  else if (m_singleRocket)
    MoveStraight(dt);
  else
    MoveSpiral(dt);
  const mlVector3D step = GetPosition() - start;
  m_lastStep = step.Magnitude();
  // A rocket that did not move keeps its heading.
  if (m_lastStep > 0.0f) m_heading = step * (1.0f / m_lastStep);
  if (m_flightTime > c_maxFlightTime) m_active = false;
  // Counts the way flown forward, not the longer way round the spiral.
  m_distance += m_speed * dt;
  if (!(m_distance <= m_attribute->GetRange())) m_active = false;
}

void gmWeaponLogic2_TwistRocket::MoveSpiral(float dt) {
  using namespace gmWeaponLogic2_TwistRocketImpl;
  m_flightTime += dt;
  m_speed = std::min(m_speed + m_attribute->acceleration1 * dt, m_attribute->maxSpeed);
  const mlVector3D forward = GetOrientation().TransformVectorX();
  const mlVector3D side = mlVectorCross(forward, mlVectorZ);
  const mlVector3D up = mlVectorCross(forward, side);
  // The centre carries the forward motion. The position is set afresh from it below, so a change
  // made to the position alone does not last.
  m_spiralCentre = m_spiralCentre + forward * (m_speed * dt);
  // Wider over the first five frames, narrower after.
  if (m_flightTime <= 5.0f * dt)
    m_radius = std::clamp(m_radius + c_radiusGrowth, c_minRadius, c_maxRadius);
  else
    m_radius = std::clamp(m_radius - c_radiusShrink, c_minRadius, c_maxRadius);
  float sine = 0.0f;
  float cosine = 0.0f;
  mlSinCosFast(mlAngleNormalise(m_phase + m_flightTime * m_spinRate), &sine, &cosine);
  SetPosition(m_spiralCentre + side * (sine * m_radius) + up * (cosine * m_radius));
}

void gmWeaponLogic2_TwistRocket::MoveStraight(float dt) {
  using namespace gmWeaponLogic2_TwistRocketImpl;
  m_flightTime += dt;
  const float acceleration =
      m_flightTime < c_straightBoostTime ? m_attribute->acceleration1 : m_attribute->acceleration2;
  m_speed = std::min(m_speed + acceleration * dt, m_attribute->maxSpeed);
  SetPosition(GetPosition() + GetOrientation().TransformVectorX() * (m_speed * dt));
}

// The drop also tilts the nose, and the next frame flies along the nose, so the path steepens. The
// delay runs from launch: a rocket that rebounds later than 0.3 s falls at once.
void gmWeaponLogic2_TwistRocket::MoveWithGravity(float dt) {
  using namespace gmWeaponLogic2_TwistRocketImpl;
  m_flightTime += dt;
  m_speed = std::min(m_speed + m_attribute->reboundAcceleration * dt, m_attribute->maxSpeed);
  const mlVector3D position = GetPosition();
  mlVector3D next = position + GetOrientation().TransformVectorX() * (m_speed * dt);
  // The position drops directly each frame; no vertical speed is kept.
  if (m_flightTime > c_gravityDelay) next.z += c_gravity * dt;
  mlVector3D direction = next - position;
  if (direction.NormaliseSafe()) SetOrientation(mlQuaternionFromVectorRotation(mlVectorX, direction));
  SetPosition(next);
}

const gmPathEstimator* gmWeaponLogic2_TwistRocket::GetPathEstimator() const {
  return &c_straightPathEstimator;
}
