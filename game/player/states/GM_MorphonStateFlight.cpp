/*
 * Simulates a glider on its own physics body and makes the robot follow it. DoStart places the
 * body and ends in StartFlight, which gives it its first speed. Each DoUpdate reloads the body's
 * velocity from the player data, runs the sub-steps of HandleMoveInAir, copies velocity, placement
 * and aim back, and then sweeps for hits that end the flight. The velocity thus lives in both the
 * body and the data, and code that changes one has to keep the other in step. m_stallLatch stops a
 * frame's work once a stall has changed the state.
 */
#include "game/player/states/GM_MorphonStateFlight.h"

#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/GM_MorphonInput.h"
#include "game/player/states/GM_MorphonStateHost.h"

#include <algorithm>
#include <cmath>

namespace gmMorphonStateFlightImpl {
constexpr float kHalfPi = 1.57079633f;
// Below this speed the body has no direction of travel of its own.
constexpr float kStillSpeed = 1e-4f;
// Limits the body never reaches by itself: the flight caps its speed and damps its turn.
constexpr float kNoLimit = 3.4e37f;

// Sums the rotated axes, each scaled by its component, so a body-space force of (5, 0, 0) becomes
// five times the body's world forward axis.
mlVector3D ToWorld(const mlQuaternion& q, const mlVector3D& v) {
  return q.TransformVectorX() * v.x + q.TransformVectorY() * v.y + q.TransformVectorZ() * v.z;
}

// Roll is passed as zero, and pitch is held within about 65 degrees either way (1.134464 radians),
// which keeps the aim away from straight up and down.
mlEulerAngles DirectionAim(const mlVector3D& direction) {
  mlEulerAngles aim = mlEulerAnglesFromQuaternion(mlQuaternionFromDirection(direction, 0.0f));
  aim.y = std::clamp(aim.y, -gmMorphonStateFlight::c_maxAimPitch, gmMorphonStateFlight::c_maxAimPitch);
  return aim;
}
}  // namespace gmMorphonStateFlightImpl

gmMorphonStateFlight::gmMorphonStateFlight(const char* name, gmMorphonData* data)
    : gmMorphonState(name, data), m_body(std::make_unique<plPhysicsDynamicBody>()) {
  using namespace gmMorphonStateFlightImpl;
  m_allowedGizmites = c_allAbilities;
  m_body->SetMaxSpeed(kNoLimit);
  m_body->SetMaxAngularSpeed(kNoLimit);
  // Without data the tuning keeps its header defaults: a mass of 1 and zero lift, drag and
  // gravity.
  if (data == nullptr) return;
  gmMorphonStateHost& host = gmMorphonStateHost::Of(*data);
  host.AddAnimation(c_startAnimation, true, true, 1.0f, 1, 1.0f);
  host.AddAnimation(c_glideAnimation, true, true, 1.0f, 2, 1.0f);
  const gmMetaGameHeliantStaticData& c = host.Character(*data);
  m_minPitchFactor = c.m_flightMinPitchFactor;
  m_maxPitchFactor = c.m_flightMaxPitchFactor;
  m_pitchFactor = c.m_flightPitchFactor;
  m_maxRollFactor = c.m_flightMaxRollFactor;
  m_rollFactor = c.m_flightRollFactor;
  m_mass = c.m_flightMass;
  m_inertia = mlVector3D(c.m_flightInertia, c.m_flightInertia, c.m_flightInertia);
  m_gravity = c.m_flightGravity;
  m_stallSine = c.m_flightSinStallAngle;
  m_liftFactor = c.m_flightLiftFactor;
  m_dragFactor = c.m_flightDragFactor;
  m_angularDamping = c.m_flightAngularDamping;
  m_horizontalStabiliser = c.m_flightHorizontalStabiliser;
  m_tailArea = c.m_flightTailArea;
  m_extraDrag = c.m_flightExtraDrag;
  m_poweredThrust = c.m_flightPoweredThrust;
}

gmMorphonStateFlight::~gmMorphonStateFlight() = default;

gmMorphonStateHost& gmMorphonStateFlight::Host(const gmMorphonData& data) {
  return gmMorphonStateHost::Of(data);
}

const gmMetaGameHeliantStaticData& gmMorphonStateFlight::Character(const gmMorphonData& data) {
  return Host(data).Character(data);
}

bool gmMorphonStateFlight::IsHeld(const gmMorphonData& data, int command) {
  return data.input != nullptr && data.input->IsDown(command);
}

mlVector3D gmMorphonStateFlight::AirDirection() const {
  const mlVector3D v = m_body->GetVelocity();
  const float s = v.Magnitude();
  return s > gmMorphonStateFlightImpl::kStillSpeed ? v * (1.0f / s) : m_body->GetOrientation().TransformVectorX();
}

// Position goes last for the same reason as in DoStart. The velocity is left alone, so the glider
// flies on in its old world direction.
void gmMorphonStateFlight::Teleport(gmMorphonData&, const mlVector3D& position, const mlQuaternion& orientation) {
  m_body->SetOrientation(orientation);
  m_body->SetPosition(position);
}

bool gmMorphonStateFlight::RechargeGizmite(gmMorphonData&, std::uint64_t id) {
  return (id & (c_gizmiteJetPack | c_gizmiteEnhancedDash)) == 0;
}

void gmMorphonStateFlight::PrepareToFire(gmMorphonData& data) {
  data.fireRequest = true;
}

// False refuses the pulse. The enhanced dash is accepted without effect unless the activated bit
// is set, and is refused from speed 50 up: at 30, 900 is below 2500 and it fires; at 50 it does
// not. The charge is emptied only once those tests have passed.
bool gmMorphonStateFlight::DoPulseGizmite(gmMorphonData& data, std::uint64_t id, std::uint32_t flags) {
  if ((id & (c_gizmiteJetPack | c_gizmiteGlide | c_gizmiteDash)) != 0) return false;
  if ((id & c_gizmiteEnhancedDash) == 0) return true;
  if ((flags & c_pulseActivated) == 0) return true;
  const mlVector3D v = m_body->GetVelocity();
  if (v.MagnitudeSquared() >= c_dashSpeed * c_dashSpeed) return false;
  gmMorphonStateHost& host = Host(data);
  if (gmGizmiteAbility* dash = host.FindGizmite(c_gizmiteEnhancedDash)) {
    dash->SetCurrentChargeSegment(0);
    dash->SetChargePercentage(0.0f);
  }
  const mlVector3D dashed = AirDirection() * c_dashSpeed;
  m_body->SetVelocity(dashed);
  data.SetLocalVelocity(dashed);
  host.HookAt("DashAt", host.GetPosition());
  data.countdown = c_dashCountdown;
  data.dashCount = 1;
  return true;
}

void gmMorphonStateFlight::DoStart(gmMorphonData& data) {
  using namespace gmMorphonStateFlightImpl;
  gmMorphonStateHost& host = Host(data);
  // A latch left over from an earlier stall would keep DoUpdate from running a single sub-step.
  m_stallLatch = false;
  data.aimMode = 2;
  data.LockMoveInputAt(mlVector2D(0.0f, c_lockedStickY));
  data.readyStance = true;
  data.aimEnabled = true;
  data.applyVelocity = false;
  data.orientationBlend = 0.0f;
  // Starting the smoothed aim from the present camera avoids a jump when m_cameraFollowAim is on.
  m_cameraRelative = data.inverseFrameRotation * host.CameraOrientation();
  host.EnableCollision(true, true);
  m_body->SetPosition(host.GetPosition());
  // After a flip, flightOrientation is the body's orientation, a quarter turn back from the
  // robot's pose, so the robot gets that turn added again. The ramp starts at 1 because the robot
  // already lies in its gliding pose.
  if (data.flightFlip) {
    host.SetPlacement(host.GetPosition(), data.flightOrientation * mlQuaternion(mlAxis::Y, kHalfPi));
    m_body->SetOrientation(data.flightOrientation);
    m_startRamp = 1.0f;
    host.FadeInAnimation(c_glideAnimation, c_fadeIn);
  } else {
    m_startRamp = 0.0f;
    m_body->SetOrientation(host.GetOrientation());
    host.SetAnimationPercent(c_startAnimation, 0.0f);
    host.SetAnimationPlayback(c_startAnimation, 1.0f, false);
    host.FadeInAnimation(c_startAnimation, c_fadeIn);
  }
  // Setting the orientation keeps the body's origin; put it back where the robot is.
  m_body->SetPosition(host.GetPosition());
  m_body->SetVelocity(mlVector3DZero);
  m_body->SetAngularVelocity(mlVector3DZero);
  host.SetCameraClipping(false);
  // With no earlier force to average with, the first sub-step applies half of its own force and
  // torque.
  m_previousForce = mlVector3DZero;
  m_previousTorque = mlVector3DZero;
  StartFlight(data);
}

void gmMorphonStateFlight::StartFlight(gmMorphonData& data) {
  const mlVector3D forward = m_body->GetOrientation().TransformVectorX();
  // The product is the robot's speed along the nose. Moving backwards makes it negative, so the
  // initial speed wins; sideways motion is dropped.
  const float speed = std::max(Character(data).m_flightInitialSpeed, data.worldVelocity * forward);
  m_body->SetAngularVelocity(mlVector3DZero);
  m_body->SetVelocity(forward * speed);
  data.SetVelocity(forward * speed);
  data.glideDeployTarget = 1.0f;
}

void gmMorphonStateFlight::DoStop(gmMorphonData& data) {
  gmMorphonStateHost& host = Host(data);
  // Spent here, so that a later launch without a flip plays the start animation again.
  data.flightFlip = false;
  data.aimAngles.x = 0.0f;
  // The body angles and the aim's heading all take the direction of travel, so the next state
  // starts without a twist between them. The aim's pitch, y, is left as it was.
  data.baseAngle = data.feetAngle = data.moveAngle = data.localVelocityHeading;
  data.aimAngles.z = data.localVelocityHeading;
  data.glideDeployTarget = 0.01f;
  data.LockMoveInput(false);
  host.EnableCollision(true, false);
  host.FadeOutAnimation(c_startAnimation);
  host.FadeOutAnimation(c_glideAnimation);
  data.orientationBlend = 0.0f;
  host.SetCameraClipping(true);
  m_startRamp = 0.0f;
}

void gmMorphonStateFlight::DoUpdate(gmMorphonData& data, float dt) {
  using namespace gmMorphonStateFlightImpl;
  gmMorphonStateHost& host = Host(data);
  m_startRamp = std::min(1.0f, m_startRamp + dt);
  // Undoes the scaling applied when the velocity was handed to the data; otherwise it would
  // compound every frame. With a scale of 2, a body speed of 40 is stored as 80 and read back as
  // 40.
  m_body->SetVelocity(data.worldVelocity * (1.0f / m_velocityScale));
  if (host.AnimationFinishesWithin(c_startAnimation, dt)) {
    host.FadeOutAnimation(c_startAnimation);
    host.FadeInAnimation(c_glideAnimation, c_glideFadeIn);
  }
  // A frame of 0.03 seconds in six sub-steps gives 0.005 each. The loop ends early when a sub-step
  // stalls.
  const float h = dt / static_cast<float>(m_subSteps);
  for (int i = 0; i < m_subSteps && !m_stallLatch; ++i) HandleMoveInAir(data, h);
  // A stall handed the robot to GlideFall: it is that state's now.
  if (m_stallLatch) return;

  // The probes' path: from behind the robot's head to where last frame's velocity takes it.
  const mlVector3D position = host.GetPosition();
  // The sweep is built here, before the lines below overwrite the velocity and the placement it
  // starts from.
  const mlVector3D up = host.GetOrientation().TransformVectorZ();
  const mlVector3D start = position + up * c_probeUp - data.localVelocityDirection * c_probeBack;
  const mlVector3D end = position + up * c_probeUp + data.localVelocity * (c_probeAhead * dt);

  data.SetVelocity(m_body->GetVelocity() * m_velocityScale);
  const float r = m_startRamp;
  // The smooth curve eases the robot from the body's own orientation into a quarter turn about Y
  // over one second: a ramp of 0.25 gives 0.156 of the turn, about 14 degrees, and 0.5 gives half
  // of it.
  const mlQuaternion pose = m_body->GetOrientation() * mlQuaternion(mlAxis::Y, kHalfPi * r * r * (3.0f - 2.0f * r));
  host.SetPlacement(m_body->GetPosition(), pose);
  host.SetSpriteDrawingMethod(m_cameraFollowAim ? 1 : 0);
  mlEulerAngles aim;
  if (m_cameraFollowAim) {
    const mlQuaternion target = data.inverseFrameRotation * m_body->GetOrientation();
    // A smoothing of 0.9 keeps nine tenths of the old orientation each frame, so a gap of 20
    // degrees shrinks to 18.
    m_cameraRelative = mlQuaternionInterpolate(m_aimSmoothing, target, m_cameraRelative, 0);
    aim = mlEulerAnglesFromQuaternion(m_cameraRelative);
  } else {
    mlVector3D local = data.inverseFrameRotation.TransformVector(AirDirection());
    local.Normalise();
    aim = DirectionAim(local);
  }
  data.aimAngles = aim;

  data.Update(dt, host.GetPosition(), false);

  mlVector3D normal = mlVector3DZero;
  unsigned int surface = 0;
  // The ignore mask leaves the bits 0x338 clear besides the repelling one, hence the second test
  // of the surface found. A negative product of normal and velocity means the robot is moving into
  // the surface; one sliding along or away from it is left alone.
  if (!data.glideSlidesOnInvisibleWalls &&
      host.SweepLevel(start, end, c_probeRadius, c_flipIgnoreMask, normal, surface) &&
      (surface & c_surfaceRepelGlide) != 0 && normal * data.worldVelocity < 0.0f) {
    const mlQuaternion actor = host.GetOrientation();
    // Half a turn about the robot's own X axis keeps that axis and reverses Y and Z, so the head
    // ends up pointing back the way it came.
    data.flightOrientation = mlQuaternion(actor.TransformVectorX() * -1.0f, 2.0f * kHalfPi) * actor;
    host.SetState(c_stateFlightFlip);
    return;
  }
  // Has to follow the flip test: the crash mask does not hold the repelling bit, so this sweep
  // stops at repelling surfaces too.
  if (host.SweepLevel(start, end, c_probeRadius, c_crashIgnoreMask, normal, surface) &&
      normal * data.worldVelocity < 0.0f) {
    host.HookAt("JumpLandAt", host.GetPosition());
    host.SetState(c_stateRagdoll);
  }
}

void gmMorphonStateFlight::DoPostUpdate(gmMorphonData& data, float dt) {
  gmMorphonStateHost& host = Host(data);
  mlVector3D position = host.GetPosition();
  mlQuaternion orientation = host.GetOrientation();
  data.PostUpdate(dt, position, orientation, false);
  host.SetPlacement(position, orientation);
}

void gmMorphonStateFlight::HandleMoveInAir(gmMorphonData& data, float h) {
  // Wings folded keep a tenth of their lift and control.
  const float wing = 0.1f + 0.9f * data.glideDeploy;
  mlVector3D v = m_body->GetVelocity();
  const float s = v.Magnitude();
  const float s2 = s * s;
  const mlVector3D d = AirDirection();
  const mlQuaternion q = m_body->GetOrientation();
  const mlVector3D x = q.TransformVectorX();
  const mlVector3D y = q.TransformVectorY();
  const mlVector3D z = q.TransformVectorZ();
  // The direction of travel in body axes: (1, 0, 0) is flight straight along the nose. Travel 10
  // degrees below the nose makes the sine about 0.17, and a positive sine gives lift.
  const mlVector3D a(d * x, d * y, d * z);
  const float sine = -a.z;
  data.angleOfAttackSine = sine;
  data.angleOfAttack = mlArcSinFast(std::clamp(sine, -1.0f, 1.0f));
  // Drag grows with the square of the sine: 0.5 adds 0.25, whichever side the air comes from.
  float drag = m_extraDrag + sine * sine;
  if (IsHeld(data, c_commandAirBrake)) drag += m_airBrakeDrag;

  float liftSine = sine;
  // A stall takes both a steep angle and a speed below m_stallSpeed. Near the ground it changes
  // the state and returns before the body moves; higher up, drag, gravity and steering go on, so
  // the glider can regain speed.
  if (std::fabs(sine) > m_stallSine && s < m_stallSpeed) {
    if (Host(data).HeightAboveGround() <= c_stallFallHeight) {
      m_stallLatch = true;
      Host(data).SetState(c_stateGlideFall);
      return;
    }
    // A stalled glider has no lift.
    liftSine = 0.0f;
  }

  const float lift = wing * m_liftFactor * liftSine * s2;
  const float dragForce = m_dragFactor * drag * s2;
  // Perpendicular to both the travel and the body's Y axis: (1, 0, 0) gives (0, 0, 1), straight up
  // from the wings. Travel exactly along Y has no such axis and gets no lift.
  mlVector3D liftAxis = mlVectorCross(a, mlVector3D(0.0f, 1.0f, 0.0f));
  if (!liftAxis.NormaliseSafe()) liftAxis = mlVector3DZero;
  const mlVector3D force = a * -dragForce + liftAxis * lift;

  // Control grows with the square of the speed and equals the tuned factor at 20; at 10 it is a
  // quarter of it. Pitch also has a lower bound, so some remains at low speed.
  const float roll = std::min(m_maxRollFactor, m_rollFactor * s2 / 400.0f);
  const float pitch = std::clamp(m_pitchFactor * s2 / 400.0f, m_minPitchFactor, m_maxPitchFactor);
  // The trim shifts the stick's neutral point: with -0.4, the stick's part of the pitch torque
  // vanishes at a stick of 0.4. The other two terms turn the nose with the airflow and strengthen
  // with speed.
  const mlVector3D torque(-data.moveStick.x * wing * roll,
                          m_horizontalStabiliser * sine * s2 + wing * pitch * (data.moveStick.y + m_pitchTrim),
                          wing * m_tailArea * a.y * s2);

  mlVector3D worldForce = gmMorphonStateFlightImpl::ToWorld(q, force);
  // Gravity multiplies the up vector, so a downward pull needs a negative value. The mass cancels
  // in the division below.
  worldForce += data.upVector * (m_gravity * m_mass);
  worldForce += x * (m_poweredThrust * m_thrustLevel);
  const mlVector3D worldTorque = gmMorphonStateFlightImpl::ToWorld(q, torque);
  // Averaged over two sub-steps to steady the integration.
  const mlVector3D averageForce = (worldForce + m_previousForce) * 0.5f;
  const mlVector3D averageTorque = (worldTorque + m_previousTorque) * 0.5f;
  // The raw values are kept, not the averages, so a force reaches no further than the next
  // sub-step.
  m_previousForce = worldForce;
  m_previousTorque = worldTorque;

  v += averageForce * (h / m_mass);
  mlVector3D w = m_body->GetAngularVelocity();
  // Dividing along world axes works because the constructor gives all three axes the same inertia.
  w.x += averageTorque.x / m_inertia.x * h;
  w.y += averageTorque.y / m_inertia.y * h;
  w.z += averageTorque.z / m_inertia.z * h;
  // Damping times h must stay below 1, or the spin would reverse; 2 at 0.005 seconds leaves 0.99.
  w *= 1.0f - m_angularDamping * h;
  const float speed = v.Magnitude();
  // Scales the whole vector, so the cap changes the speed and not the direction.
  if (speed > m_speedLimit) v *= m_speedLimit / speed;
  m_body->SetVelocity(v);
  m_body->SetAngularVelocity(w);
  m_body->Tick(h);
  // With a velocity scale above 1 the body covers more ground than its simulated speed.
  m_body->SetPosition(m_body->GetPosition() + v * (h * (m_velocityScale - 1.0f)));
}
