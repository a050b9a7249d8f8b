/*
 * Moves a hovering ride one step at a time as a rigid body driven by forces and torques.
 * InitialiseBody switches off the body's own limits and angular damping, because Step does the
 * damping and the speed cap itself. Step takes the linear velocity from its Input but the spin
 * from the body, so the spin carries over from step to step. It works out drag and torque in the
 * body's frame, turns them into world space, adds the lift found through TargetRise and ticks the
 * body.
 */
#include "game/player/GM_MorphonRideModel.h"

#include "collision/PL_PhysicsDynamicBody.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"
#include "foundation/maths/ML_Quaternion.h"

#include <algorithm>
#include <cmath>

namespace gmMorphonRideModelImpl {
constexpr float kNoLimit = 3.4e37f;
}  // namespace gmMorphonRideModelImpl

void gmMorphonRideModel::Mount(gmMorphonData& data, bool aimEnabled) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  host.SetCameraScript(c_camera, 2.0f);
  host.FadeInAnimation(c_pose, 0.3f);
  data.aimMode = 1;
  data.readyStance = false;
  data.aimEnabled = aimEnabled;
  data.orientationBlend = 0.0f;
  data.SetVelocity(mlVector3DZero);
}

void gmMorphonRideModel::InitialiseBody(plPhysicsDynamicBody& body) {
  body.SetMass(c_mass);
  body.SetInertia(mlVector3D(1.0f, 1.0f, 1.0f));
  body.SetMaxSpeed(gmMorphonRideModelImpl::kNoLimit);
  body.SetMaxAngularSpeed(gmMorphonRideModelImpl::kNoLimit);
  body.SetAngularDamping(0.0f);
  body.SetVelocity(mlVector3DZero);
  body.SetAngularVelocity(mlVector3DZero);
}

float gmMorphonRideModel::EnginePitch(int voice, float throttle) {
  return std::clamp((voice == 0 ? 0.5f : 0.7f) + 1.5f * throttle, 0.25f, 4.0f);
}

// Falls as the height grows and reaches zero at 1.5: h 0.5 gives 7.5, h 1.5 gives 0, h 2.5 gives
// -2.5 for the jet bike and -7.5 for the board. From 3.5 up, c_noLift keeps Step's v.z < u test
// from passing, so the ride simply drops.
float gmMorphonRideModel::TargetRise(const Tuning& tuning, float h) {
  if (h <= 0.0f) return 15.0f;
  if (h < 1.5f) return 15.0f - 7.5f * (h + 0.5f);
  if (h < 3.5f) return (tuning.jetBike ? -2.5f : -7.5f) * (h - 1.5f);
  return c_noLift;
}

void gmMorphonRideModel::Step(const Tuning& tuning, plPhysicsDynamicBody& body, const Input& input, float dt) {
  // 1. The body's axes (the rows of its rotation), the velocity in its frame, its angular momentum.
  const mlQuaternion orientation = body.GetOrientation();
  const mlVector3D axis[3] = {orientation.TransformVectorX(), orientation.TransformVectorY(),
                              orientation.TransformVectorZ()};
  mlVector3D v = input.velocity;
  const float speed = v.Magnitude();
  const mlVector3D unit = speed > 0.0f ? v * (1.0f / speed) : mlVector3DZero;
  const mlVector3D d(unit * axis[0], unit * axis[1], unit * axis[2]);
  mlVector3D w = body.GetAngularVelocity();
  // 2. The tilt of the body's X and Y axes out of the ground's plane.
  const mlQuaternion toGround = mlQuaternionFromVectorRotation(input.groundNormal, mlVector3D(0.0f, 0.0f, 1.0f));
  const float p0 = toGround.TransformVector(axis[0]).z;
  const float p1 = toGround.TransformVector(axis[1]).z;
  // 3. Damping, side drag and the torques in the body's frame.
  v = v * tuning.damping;
  // d is a unit direction, so the drag depends on the way of travel and not on the speed. Moving
  // straight along its Y axis, the jet bike gets 10 * (0.1 + 1) = 11 and the board 150.
  const float k = tuning.jetBike ? 10.0f * (0.1f + (d.y - d.z) * (d.y - d.z)) : 50.0f * (3.0f + d.z * d.z);
  const mlVector3D force(-d.x * k, -d.y * k, 0.0f);
  mlVector3D torque;
  if (tuning.jetBike) {
    // The product p * |p| squares the tilt but keeps its sign, so the torque reverses with the
    // tilt; the board's cubes do the same.
    torque = mlVector3D(-4.0f * input.stick.x - 12.0f * p1 * std::fabs(p1), input.stick.y + 30.0f * p0 * std::fabs(p0),
                        0.1f * d.y);
  } else {
    torque = mlVector3D(-4.0f * input.stick.x - 12.0f * p1 * p1 * p1, 4.0f * input.stick.y + 12.0f * p0 * p0 * p0,
                        0.1f * d.y - 15.0f * axis[1].z);
  }
  // 4. The hover lift toward the rise speed of the height.
  const float u = TargetRise(tuning, input.height);
  float lift = 0.0f;
  if (v.z < u) {
    // Solves for the force that brings v.z to u within this step. The 60 * dt is what the weight
    // of 600 takes from a mass of 10, and the 400 cancels the factor applied to the lift below, so
    // these numbers must change together.
    lift = tuning.jetBike ? 10.0f * (u - (v.z - 60.0f * dt)) / dt / 400.0f
                          : 10.0f * (u - (v.z - 15.0f * dt)) / dt / 500.0f;
    lift = std::min(lift, 2.0f);
  }
  // 5. Into the world.
  mlVector3D worldTorque = axis[0] * torque.x + axis[1] * torque.y + axis[2] * torque.z;
  mlVector3D worldForce = axis[0] * force.x + axis[1] * force.y + axis[2] * force.z;
  if (tuning.jetBike) {
    worldTorque += input.groundNormal * (5.0f * input.stick.x);
    worldForce += input.up * (400.0f * lift);
    worldForce += mlVector3D(axis[0].x, axis[0].y, 0.0f) * (900.0f * input.throttle);
    worldForce += input.up * -600.0f;
  } else {
    worldForce += axis[2] * (500.0f * lift);
    worldForce += input.up * -150.0f;
  }
  // 6. - 7.
  v += worldForce * (dt / c_mass);
  w += worldTorque * dt;
  w = w * (1.0f - 3.0f * dt);
  if (v.MagnitudeSquared() > c_maxSpeed * c_maxSpeed) v = v * (c_maxSpeed / v.Magnitude());
  // 8.
  body.SetVelocity(v);
  body.SetAngularVelocity(w);
  body.Tick(dt);
}
