/*
 * Carries one wheel through a simulation step. GenerateWheelState finds the ground and the wheel's
 * axes, CalculateWheelSlipAngles projects contactVelocity on those axes to get the slips,
 * CalculateGripCircle turns load and surface into grip, and TyreForcesMagicFormula makes two
 * forces from slips and grip. CalculateVelocity and CalculateWheelRollAngles then spin the wheel.
 * Later steps read fields that earlier ones wrote, so the order matters. The caller supplies
 * contactVelocity, load, nominalLoad, wear and brakeTorque, which are only reset here.
 */
#include "vehicle/RE_CarWheelState.h"

#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionSnapshot.h"
#include "collision/PL_Physics.h"
#include "foundation/maths/ML_Scalar.h"
#include "vehicle/RE_CarPhysicsWorkshop.h"
#include "vehicle/RE_CarStaticData.h"
#include "vehicle/RE_GameServices.h"
#include "vehicle/RE_GlobalSettings.h"
#include "vehicle/RE_TrackPhysicsData.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
// Normalised slip from which the tyre slides fully and ForceFraction stays constant.
constexpr float kSlideSigma = 53.141594f;
// Surface words carry flags above the surface kinds (moving platforms): the kinds are bits 0 to 21.
constexpr unsigned int kSurfaceKindBits = 0x3FFFFF;
// Both must equal reTrackPhysicsData::kGrass (bit 2) and kSand (bit 16), because the same surface
// words go to its lookups.
constexpr unsigned int kGrassBit = 0x4;
constexpr unsigned int kSandBits = 0x10000;

// A NaN fails both comparisons and comes back unchanged.
float ClampWheel(float x, float low, float high) {
  return x < low ? low : (x > high ? high : x);
}

// Null while no reTrackPhysicsData exists; the wheel then gets no height or bump offset and a
// surface grip of 1.
const reTrackPhysicsData* Track() {
  return reTrackPhysicsData::GetInstance();
}

mlVector3D Normalised(mlVector3D v) {
  v.NormaliseSafe();
  return v;
}

}  // namespace

reCarWheelState::reCarWheelState() : axle(nullptr), wheel(nullptr), staticData(nullptr), workshop(nullptr) {
  SetZeroState();
}

// The four objects are borrowed, never deleted here, and must outlive their use. Call this before
// the ground probe, which dereferences wheel and axle.
void reCarWheelState::InitialiseInternalPointers(carWheel* newWheel, carWheelPair* newAxle,
                                                 reCarStaticData* newStaticData, reCarPhysicsWorkshop* newWorkshop) {
  wheel = newWheel;
  axle = newAxle;
  staticData = newStaticData;
  workshop = newWorkshop;
}

// Keeps only the four pointers. Wear, puncture and nominalLoad are cleared too, so a caller that
// wants them must set them again. The slip direction starts as (0, 1), straight ahead, because it
// has to be a unit vector.
void reCarWheelState::SetZeroState() {
  contactVelocity.SetZero();
  hubPosition.SetZero();
  contactPosition.SetZero();
  groundNormal = mlVectorZ;
  lateralAxis = mlVectorY;
  rollingAxis = mlVectorX;
  surfaceType = 0;
  previousSurfaceType = 0;
  missCount = 0;
  onGround = false;
  bottomedOut = false;
  locked = false;
  punctured = false;
  suspensionLength = 0.0f;
  groundHeight = 0.0f;
  suspensionCompression = 0.0f;
  sag = 0.0f;
  suspensionForce = 0.0f;
  rollAngle = 0.0f;
  skid = 0.0f;
  grip = 0.0f;
  angularVelocity = 0.0f;
  previousAngularVelocity = 0.0f;
  slipDirection[0] = 0.0f;
  slipDirection[1] = 1.0f;
  slipRatio = 0.0f;
  wear = 0.0f;
  longitudinalForce = 0.0f;
  absScale = 1.0f;
  load = 0.0f;
  lateralForce = 0.0f;
  gripCircle = 0.0f;
  rollingResistance = 0.0f;
  driveTorque = 0.0f;
  brakeTorque = 0.0f;
  nominalLoad = 0.0f;
  deterioration = 0.0f;
}

// Stops spin and slip only; ground contact, load, forces and wear keep their last values.
void reCarWheelState::SetDisabledState() {
  contactVelocity.SetZero();
  locked = false;
  skid = 0.0f;
  angularVelocity = 0.0f;
  previousAngularVelocity = 0.0f;
  slipDirection[0] = 0.0f;
  slipDirection[1] = 1.0f;
  slipRatio = 0.0f;
}

void reCarWheelState::GenerateWheelState(const mlMatrix3x4& body, float steerAngle,
                                         const plCollisionSnapshot* snapshot) {
  previousSurfaceType = surfaceType;
  hubPosition = body.TransformPoint(wheel->position);
  const mlVector3D up = body.row2;
  plCollisionResult hit;
  // A null snapshot counts as a miss.
  if (snapshot != nullptr && snapshot->TestLine(hit, hubPosition + up * 2.0f, hubPosition - up * 2.0f)) {
    suspensionLength = hubPosition.z - hit.point.z;
    groundHeight = hit.point.z;
    surfaceType = hit.material != nullptr ? static_cast<unsigned int>(hit.material->surfaceType) : 0u;
    // The new normal weighs one fifth against the old one, so an edge in the ground turns the
    // wheel's axes over several steps instead of at once.
    groundNormal = Normalised((groundNormal * 4.0f + hit.normal) * 0.2f);
    missCount = 0;
  } else {
    ++missCount;
  }
  if (surfaceType > 0x400000) surfaceType &= kSurfaceKindBits;

  const reTrackPhysicsData* track = Track();
  if (track != nullptr) {
    suspensionLength += track->SurfaceTypeHeightTrue(surfaceType);
    // A slowly turning wheel gets no bump offset. A punctured one takes twice the sand bump,
    // whatever it rolls on.
    if (std::fabs(angularVelocity) > 10.0f) {
      suspensionLength += punctured ? 2.0f * track->SurfaceTypeBump(kSandBits, hubPosition)
                                    : track->SurfaceTypeBump(surfaceType, hubPosition);
    }
  }
  contactPosition = hubPosition;
  contactPosition.z -= suspensionLength;

  // The length at full droop. With springLowerLimit -0.10 and sag 0.02 it is 0.12, so a length of
  // 0.11 touches the ground and 0.13 does not.
  const float hangingLength = -axle->springLowerLimit + sag;
  onGround = suspensionLength < hangingLength;
  // One or two misses in a row keep the last surface and normal, which bridges small gaps; the
  // third lifts the wheel off and lets it hang.
  if (missCount >= 3) {
    onGround = false;
    suspensionLength = hangingLength;
  }

  // The body's sideways axis crossed with the ground normal gives the heading laid into the ground
  // plane. Normal and heading are perpendicular unit vectors, so their cross product needs no
  // normalising.
  const mlVector3D forward = Normalised(mlVectorCross(body.row1, groundNormal));
  const mlVector3D lateral = mlVectorCross(groundNormal, forward);
  float sine, cosine;
  mlSinCosFast(mlAngleNormalise(steerAngle + wheel->toeAngle), &sine, &cosine);
  rollingAxis = forward * cosine + lateral * sine;
  lateralAxis = lateral * cosine - forward * sine;

  skid = 0.0f;
  // Uses the slips of the last CalculateWheelSlipAngles call; in other modes skid stays 0.
  // Sideways slip counts fully from pi/6, about 0.52: a slip ratio of 0.3 with a lateral part of
  // 0.2 gives 0.38.
  if (reGlobalSettings::GetInstance()->GetWheelStateMode() == 2) {
    const float longitudinal = ClampWheel(std::fabs(slipRatio), 0.0f, 1.0f);
    const float sideways = ClampWheel(3.0f * std::fabs(slipDirection[0]) / (kPi * 0.5f), 0.0f, 1.0f);
    skid = longitudinal > sideways ? longitudinal : sideways;
  }
}

void reCarWheelState::CalculateWheelSlipAngles() {
  float target[2] = {0.0f, 1.0f};
  if (contactVelocity.MagnitudeSquared() > 0.1f) {
    // At a length of 1000 the new direction far outweighs the stored unit vector in the blend
    // below, so a moving wheel follows its velocity almost at once.
    const mlVector3D n = Normalised(contactVelocity) * 1000.0f;
    const float lambda = n * lateralAxis;
    const float phi = n * rollingAxis;
    if (std::fabs(phi) < 0.0001f) {
      target[0] = phi >= 0.0f ? 1.0f : -1.0f;
      target[1] = 0.0f;
    } else {
      target[0] = -lambda;
      target[1] = std::fabs(phi);
    }
  }
  // Five sixths target, one sixth old value. At rest the target (0, 1) is only of unit length, so
  // the direction eases back: (1, 0) becomes (0.17, 0.83), normalised (0.20, 0.98).
  float l = target[0] + (slipDirection[0] - target[0]) / 6.0f;
  float f = target[1] + (slipDirection[1] - target[1]) / 6.0f;
  const float length = std::sqrt(l * l + f * f);
  if (length < 1e-8f) {
    l = 0.0f;
    f = 1.0f;
  } else {
    l /= length;
    f /= length;
  }
  slipDirection[0] = l;
  slipDirection[1] = f;

  const float u = contactVelocity * rollingAxis;
  const float w = angularVelocity * axle->radius;
  float ratio = 0.0f;
  // Dividing by the absolute ground speed keeps the sign along the rolling axis, also in reverse.
  // With u = 20 and w = 18 the ratio is -0.1. Below 0.1 the divisor stays at 0.1, so a standing
  // car does not divide by zero.
  if (std::fabs(u) > 0.1f) {
    ratio = (w - u) / std::fabs(u);
  } else if (std::fabs(w) > 0.1f) {
    ratio = (w - 0.1f * (u < 0.0f ? -1.0f : 1.0f)) / 0.1f;
  }
  // Low-pass filter: one third new, two thirds old.
  slipRatio = (ratio + 2.0f * slipRatio) / 3.0f;
}

float reCarWheelState::GripFactor() const {
  const mlVector3D up = reGetGameServices().getUpVector(contactPosition);
  if (groundNormal * up < staticData->cosSteepestGrippingSlope) return 0.001f;
  const float surfaceGrip = Track() != nullptr ? Track()->SurfaceTypeGrip(surfaceType) : 1.0f;
  const float grass = (surfaceType & kGrassBit) != 0 ? staticData->grassGripMultiplier : 1.0f;
  const float g = workshop->GetGripMultiplier(wear) * surfaceGrip * grass;
  // A good surface or tyre can make up for a bad one, but the factor never exceeds 1.
  return g < 1.0f ? g : 1.0f;
}

void reCarWheelState::CalculateGripCircle() {
  const float mu0 = axle->frictionCoef * GripFactor();
  const float n0 = nominalLoad;
  // 10 % of mu0 lost per nominal load above the nominal load, within 0.5 mu0 .. mu0. Without a nominal load
  // (or friction) there is nothing to scale.
  float scale = 1.0f;
  if (n0 > 0.0f && mu0 != 0.0f) {
    // The formula reduces to 1 - 0.1 * (load - n0) / n0: three times the nominal load gives 0.8,
    // six times or more 0.5, and a load below nominal stays at 1.
    scale = ClampWheel((mu0 + (mu0 - 0.9f * mu0) / (n0 - 2.0f * n0) * (load - n0)) / mu0, 0.5f, 1.0f);
  }
  grip = mu0 * scale;
  gripCircle = load * grip;
}

float reCarWheelState::ForceFraction(float sigma) {
  // The two polynomials meet at pi, both near 0.998. For example, sigma 1 gives 0.745 and sigma 2
  // gives 0.977.
  if (sigma < kPi) return sigma * (1.10196f + sigma * (-0.407011f + 0.050078f * sigma));
  if (sigma < kSlideSigma) {
    return 1.04677f + sigma * (-0.0170224f + sigma * (0.000449437f + sigma * (-3.89559e-06f)));
  }
  return 0.82f;
}

void reCarWheelState::TyreForcesMagicFormula(const plPhysics* body, float dt) {
  const float n = load;
  // An unloaded tyre lets its old forces fade instead of dropping them: each call keeps 2/3 of
  // them, or 8/9 with the stability assist, whatever dt is.
  if (!(n > 0.0f)) {
    const float k = workshop != nullptr && workshop->stabilityAssist ? 8.0f : 2.0f;
    lateralForce = k * lateralForce / (1.0f + k);
    longitudinalForce = k * longitudinalForce / (1.0f + k);
    return;
  }
  const float g = GripFactor();
  float cy = axle->lateralStiffness;
  float cx = axle->longitudinalStiffness * g;
  // Above the nominal load both stiffnesses grow in proportion to the load.
  if (nominalLoad > 0.0f && n > nominalLoad) {
    cy *= n / nominalLoad;
    cx *= n / nominalLoad;
  }
  const float mu = grip;
  const float limit = mu * n;
  // No friction limit: the tyre gives no force.
  if (!(limit > 0.0f)) {
    lateralForce = 0.0f;
    longitudinalForce = 0.0f;
    return;
  }
  const float kappa = slipRatio;
  const float t = slipDirection[1] != 0.0f ? slipDirection[0] / slipDirection[1] : 0.0f;
  // Each slip becomes the force its stiffness would give, as a multiple of the friction limit;
  // sigma is the length of the two together.
  const float sx = cx * kappa / limit;
  const float sy = cy * t / limit;
  const float sigma = std::sqrt(sx * sx + sy * sy);
  const float fraction = ForceFraction(sigma);

  float b = 1.0f;
  // b weighs lateral against longitudinal slip. It runs from the stiffness ratio r at sigma 0 to 1
  // at sigma 2 pi, so in a full slide the force is shared by slip alone.
  if (sigma <= kTwoPi) {
    const float r = cx * mu != 0.0f ? (cy * mu) / (cx * mu) : 1.0f;
    b = 0.5f * ((1.0f + r) - (1.0f - r) * mlCosFast(mlAngleNormalise(sigma * 0.5f)));
  }
  // Dividing by rho makes the two forces one vector of length fraction * limit. With b * t = 0.3
  // and kappa = 0.4, rho is 0.5 and the shares are 0.6 and 0.8.
  const float rho = std::sqrt((b * t) * (b * t) + kappa * kappa);
  if (rho > 1e-6f) {
    lateralForce = b * t * fraction / rho * limit;
    longitudinalForce = fraction * kappa / rho * limit;
  } else {
    lateralForce = b * fraction * limit;
    longitudinalForce = fraction * limit;
  }

  // At low speed the slip-based lateral force gives way to half the force that would stop the hub
  // sideways, still held within the friction limit.
  if (body != nullptr && contactVelocity.Magnitude() < 7.0f && std::fabs(angularVelocity) < 20.0f) {
    const float hold = 0.5f * body->GetForceToStopPointInPlane(hubPosition, lateralAxis, dt);
    lateralForce = ClampWheel(hold, -limit, limit);
  }
}

// Needs a non-zero axle radius and the longitudinalForce of this step. A locked wheel stays at
// zero spin until brakeTorque is exactly 0.
void reCarWheelState::CalculateVelocity(float dt) {
  previousAngularVelocity = angularVelocity;
  if (locked && brakeTorque == 0.0f) locked = false;
  if (locked) {
    angularVelocity = 0.0f;
    return;
  }
  const float u = contactVelocity * rollingAxis;
  const float free = u / axle->radius;
  const float before = angularVelocity;
  angularVelocity += dt * (brakeTorque - longitudinalForce * axle->radius) / (0.04f + axle->rotationalInertia);
  const float change = angularVelocity - before;
  // The ground speed bounds the spin of an undriven wheel; at the bound it rolls freely, so its
  // slip ratio is cleared.
  const auto cap = [&] {
    if (std::fabs(angularVelocity) > std::fabs(free)) {
      angularVelocity = free;
      slipRatio = 0.0f;
    }
  };
  if ((change > 0.0f && free > 0.0f) || (change < 0.0f && free < 0.0f)) {
    // A brake that carries the spin through zero on a moving car locks the wheel instead of
    // turning it backwards: spin 0.5 with a change of -0.8 ends at 0, not -0.3.
    cap();
  } else if (free != 0.0f && (before > 0.0f) != (angularVelocity > 0.0f) && before != 0.0f && brakeTorque != 0.0f) {
    angularVelocity = 0.0f;
    locked = true;
  } else {
    cap();
  }
}

void reCarWheelState::CalculateWheelRollAngles(float dt) {
  rollAngle -= angularVelocity * dt;
  // The angle is normalised on every call, so only a huge single step gets here; it restarts at 0.
  if (std::fabs(rollAngle) > 314.15927f) {
    rollAngle = 0.0f;
  } else {
    rollAngle = mlAngleNormalise(rollAngle);
  }
}

// Skid weighted by load, with the lowest tenth cut off: at nominal load a skid of 0.1 gives 0,
// 0.55 gives 0.5 and 1 gives 1.
float reCarWheelState::SkiddingRate() const {
  if (!(nominalLoad > 0.0f)) return 0.0f;
  return ClampWheel((load * skid / nominalLoad - 0.1f) / 0.9f, 0.0f, 1.0f);
}
