// What the CPU particle components share: the emitter's launch of the components with "Phys" parameters,
// drawn once per run, and its offset at "Phys Time"; the spread draws of every particle from the game's shared
// random generator; and the count of particles a timed emission owes in one update.
#pragma once
#include "foundation/maths/ML_RandomGeneratorRange.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/parameters/GM_ParameterTypes.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"
#include "game/flow/UT_RandomSeed.h"

#include <cmath>

// The six "Phys" parameters, consecutive in each formal list that has them, from its "Phys Initial Velocity".
enum gmParticlePhysicsSlot {
  ParticlePhysics_InitialVelocity = 0,
  ParticlePhysics_RandomVelocity,
  ParticlePhysics_Acceleration,
  ParticlePhysics_MinVelocity,
  ParticlePhysics_MaxVelocity,
  ParticlePhysics_Time,
  ParticlePhysics_Count,
};

// The six "Phys" entries of a formal list, in slot order.
// clang-format off
#define GM_PARTICLE_PHYSICS_TAIL                                                       \
  {ParameterTime_Component, ParameterType_Vector3D, "Phys Initial Velocity"},          \
  {ParameterTime_Component, ParameterType_Vector3D, "Phys Random Velocity"},           \
  {ParameterTime_Component, ParameterType_Vector3D, "Phys Acceleration"},              \
  {ParameterTime_Component, ParameterType_Float, "Phys Min Velocity"},                 \
  {ParameterTime_Component, ParameterType_Float, "Phys Max Velocity"},                 \
  {ParameterTime_Component, ParameterType_Float, "Phys Time"}
// clang-format on

// A draw in [-s, s] from the shared generator.
inline float gmParticleRandomSpread(float s) {
  const auto r = static_cast<float>(StepRandomSeed() >> 16);
  return -s + mlRandomGeneratorRange::s_reciprocalMax * ((s + s) * r);
}

// A vector drawn in [-s, s] per component: z first, then y, then x.
inline mlVector3D gmParticleRandomSpread(const mlVector3D& s) {
  const float z = gmParticleRandomSpread(s.z);
  const float y = gmParticleRandomSpread(s.y);
  const float x = gmParticleRandomSpread(s.x);
  return mlVector3D(x, y, z);
}

// Draws the instance's launch velocity: "Phys Initial Velocity" plus a random "Phys Random Velocity", its
// speed raised to "Phys Min Velocity" and lowered to "Phys Max Velocity" (both against the drawn speed).
// With both bounds 0 any launch comes to rest.
template <typename Instance>
void PHYSICS_INSTANCE_BEGIN(Instance* instance, const gmParameterSlot* phys) {
  mlVector3D v = gmSlotVector3D(phys[ParticlePhysics_InitialVelocity]) +
                 gmParticleRandomSpread(gmSlotVector3D(phys[ParticlePhysics_RandomVelocity]));
  const float s = v.Magnitude();
  if (s > 0.0f) {
    const float lo = phys[ParticlePhysics_MinVelocity].f;
    const float hi = phys[ParticlePhysics_MaxVelocity].f;
    if (s < lo) v = v * (lo / s);
    if (s > hi) v = v * (hi / s);
  }
  instance->m_launchVelocity = v;
}

// The emitter's offset at "Phys Time" T: launch velocity x T + "Phys Acceleration" x T x T.
template <typename Instance>
mlVector3D PHYSICS_INSTANCE_POSITION(const Instance* instance, const gmParameterSlot* phys) {
  const float t = phys[ParticlePhysics_Time].f;
  return instance->m_launchVelocity * t + gmSlotVector3D(phys[ParticlePhysics_Acceleration]) * (t * t);
}

// trunc(rate x (t + dt)) - trunc(rate x t) particles, at most `freeSlots`: a rate too large for the ring (or
// not a number) never loops past what the ring can take, and a negative one emits nothing.
inline int gmParticleEmissionCount(float rate, float localTime, float dt, int freeSlots) {
  const float owed = std::trunc(rate * (localTime + dt)) - std::trunc(rate * localTime);
  if (!(owed > 0.0f) || freeSlots <= 0) return 0;
  return owed >= static_cast<float>(freeSlots) ? freeSlots : static_cast<int>(owed);
}
