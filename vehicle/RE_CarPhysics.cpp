/*
 * Simulates one car's rigid body on four sprung wheels, step by step. PostCollisionUpdate probes
 * the ground and stores contacts and slip in the wheel states; the next Update turns these and the
 * pedals into forces, gathers them in wheelForces and bodyForce, and integrates them once in
 * IntegratePhysics. Engine and rear wheels are then advanced through the differential. Update
 * works with timeStep, the frame time after the time warp, which StartUpdate sets first. Wheels 0
 * and 1 are the front pair, 2 and 3 the driven rear pair.
 */
#include "vehicle/RE_CarPhysics.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelPath.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSnapshot.h"
#include "collision/PL_HeightMapResult.h"
#include "foundation/maths/ML_Matrix3x3.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/util/UT_Localisation.h"
#include "vehicle/RE_Car.h"
#include "vehicle/RE_CarPhysics_CollisionHandler.h"
#include "vehicle/RE_CarPhysicsWorkshop.h"
#include "vehicle/RE_CarPhysicsWorkshopData.h"
#include "vehicle/RE_CarStaticData.h"
#include "vehicle/RE_GameServices.h"
#include "vehicle/RE_TrackPhysicsData.h"
#include "vehicle/RE_VersionManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float kDefaultTimeStep = 0.016666668f;
// Large enough that ObeySpeedLimit finds no excess until a real limit is set.
constexpr float kNoSpeedLimit = 1.7014117e+37f;
constexpr int kProbeIgnoreMask = 0xc0440;
constexpr int kProbeTypeMask = 0xd011018;
constexpr float kFullTankWeight = 110.0f;
constexpr float kFuelWeightPerUnit = 0.75f;
// Steps that PutOnGround simulates so that the springs come to rest before the car is released.
constexpr int kSettlingSteps = 24;

float ClampCar(float x, float low, float high) {
  return x < low ? low : (x > high ? high : x);
}

mlVector3D Forward(const reCarBody& body) {
  return body.GetMatrix().row0;
}
mlVector3D Lateral(const reCarBody& body) {
  return body.GetMatrix().row1;
}
mlVector3D Up(const reCarBody& body) {
  return body.GetMatrix().row2;
}

}  // namespace

// The entity is a plain pointer because the collision manager creates and destroys it; the objects
// it is given belong to this class. SetZero comes last since it resets the body, wheels and
// snapshot, which must exist by then.
reCarPhysics::reCarPhysics(reCar* owner)
    : staticData(nullptr),
      workshop(nullptr),
      car(owner),
      m_body(std::make_unique<reCarBody>()),
      m_wheels(std::make_unique<reCarWheelState[]>(4)),
      m_box(std::make_unique<plCollisionModelBox>()),
      m_path(std::make_unique<plCollisionModelPath>()),
      m_handler(std::make_unique<reCarPhysics_CollisionHandler>(this)),
      m_entity(nullptr),
      m_material(nullptr),
      m_snapshot(std::make_unique<plCollisionSnapshot>(400, 10)) {
  m_path->Initialise(m_box.get());
  SetZero();
}

// The entity has to go before the body, path and handler it points at are freed with the members.
reCarPhysics::~reCarPhysics() {
  DestroyCollisionEntity();
}

// Checked against the array's size, not collisionCount, so a valid index can still give a record
// that the current step did not fill.
const reCarCollisionInfo* reCarPhysics::GetCollisionInfo(int i) const {
  return i >= 0 && i < kCollisionRecords ? &collisionRecords[i] : nullptr;
}

// An existing entity is destroyed first, so repeated calls leave the car with just one.
void reCarPhysics::CreateCollisionEntity() {
  DestroyCollisionEntity();
  // Without a running collision manager (a car simulated alone) there is nothing to register with.
  if (!plCollisionManager::IsRunning() || m_material == nullptr) return;
  m_entity = plCollisionManager::CreateCollisionEntity(m_body.get(), m_path.get(), m_material);
  m_entity->eventHandler = m_handler.get();
  m_entity->userData = car != nullptr ? car->owner : nullptr;
  m_entity->SetTorqueAttenuation(kCollisionTorqueAttenuation);
}

void reCarPhysics::DestroyCollisionEntity() {
  if (m_entity == nullptr) return;
  // When the manager no longer runs, only the pointer is dropped.
  if (plCollisionManager::IsRunning()) plCollisionManager::DestroyCollisionEntity(m_entity);
  m_entity = nullptr;
}

// Wheels and engine get their data pointers before ReInitialise, which reads through them for the
// mass and the drive train. Handling data, workshop limits and track data must all carry the
// current version, or the set-up is fatal.
void reCarPhysics::Initialise(reCarStaticData* data, reCarPhysicsWorkshop* newWorkshop, const qorString& materialName) {
  workshop = newWorkshop;
  staticData = data;
  for (int i = 0; i < 4; ++i) {
    m_wheels[i].InitialiseInternalPointers(&data->wheels[i], i < 2 ? &data->frontWheels : &data->rearWheels, data,
                                           workshop);
  }
  engine.InitialiseInternalPointers(&data->engine, workshop, &data->rearWheels, &m_wheels[2], &m_wheels[3]);
  workshop->SetReferenceData(data, this);
  trip.measuredEfficiency = data->fuelEfficiency;
  // One full turn a second.
  m_body->SetMaxAngularSpeed(6.2831855f);
  ReInitialise(materialName);
  const int version = reVersionManager::CurrentVersionNumber();
  const reCarPhysicsWorkshopData* limits = reCarPhysicsWorkshopData::GetInstance();
  const reTrackPhysicsData* track = reTrackPhysicsData::GetInstance();
  if (limits == nullptr || limits->version != version || track == nullptr || track->version != version) {
    qorFatalErrorMinimal();
  }
  timeWarpEnabled = true;
  warpRampStart = 1.0f;
  // A ramp time of 15 means the time warp's ramp is already over.
  warpRampTime = 15.0f;
  warpRampEnd = 1.0f;
  warpScale = 1.0f;
  timeWarp = 1.0f;
  float lateral = 0.0f, longitudinal = 0.0f;
  // Summing the four distances and halving gives the mean width and length: wheels at y = 0.8 and
  // -0.8 give 3.2 / 2 = 1.6.
  for (const carWheel& wheel : data->wheels) {
    lateral += std::fabs(wheel.position.y);
    longitudinal += std::fabs(wheel.position.x);
  }
  trackWidth = 0.5f * lateral;
  wheelBase = 0.5f * longitudinal;
  // AerodynamicForces reads entry 0 for the body, 1 to 3 for the front wing and 4 to 6 for the
  // rear.
  const float areas[7] = {0.4f, 0.42f, 0.1f, 1.4f, 0.36f, 0.1f, 1.0f};
  std::copy(areas, areas + 7, aeroAreas);
}

// Applies the handling data again to a car whose pointers are already set. The box takes its new
// size before the path and the entity are built on it.
void reCarPhysics::ReInitialise(const qorString& materialName) {
  if (staticData->physicsVersion != reVersionManager::CurrentVersionNumber()) qorFatalErrorMinimal();
  workshop->SetReferenceData(staticData, this);
  trip.measuredEfficiency = staticData->fuelEfficiency;
  SetCarMass();
  m_body->SetCenterOfMassOffset(staticData->centreOfMass);
  m_body->SetMaxSpeed(staticData->ultimateMaxSpeed);
  engine.ReInitialise();
  m_box->Initialise(staticData->collisionBoxMin, staticData->collisionBoxMax);
  m_path->Initialise(m_box.get());
  DestroyCollisionEntity();
  // A car simulated without a collision manager skips the material and the entity and still
  // drives. With one, the material must be found first, as CreateCollisionEntity does nothing
  // without it.
  if (plCollisionManager::IsRunning()) {
    m_material = plCollisionManager::GetMaterial(materialName);
    if (m_material == nullptr) {
      qorFatalError((std::string("car collision material \"") + materialName.c_str() + "\" does not exist").c_str());
      qorFatalErrorMinimal();
    }
    CreateCollisionEntity();
    m_material->SetNormaliseDirectionScale(mlVector3D(1.0f, 1.0f, 1.0f));
  }
}

// Goes further than SetZeroState: it also drops the handling data and the sizes taken from it, so
// Initialise must follow before the car can be driven.
void reCarPhysics::SetZero() {
  staticData = nullptr;
  aiDrivingAids = false;
  timeWarpEnabled = true;
  steeringModeFlag = false;
  trackWidth = 0.0f;
  wheelBase = 0.0f;
  std::fill(aeroAreas, aeroAreas + 7, 0.0f);
  SetZeroState();
}

// Stops the body where it is; position and orientation are kept.
void reCarPhysics::ClearCorePhysicsState() {
  m_body->SetVelocity(mlVector3DZero);
  m_body->SetAngularVelocity(mlVector3DZero);
  m_body->SetAngularMomentum(mlVector3DZero);
}

// Clears what a run of the simulation changes, but keeps the handling data, the workshop and the
// body's place. It leaves no speed limit and no gear ratios, which is why Reset sets those again.
void reCarPhysics::SetZeroState() {
  ClearCorePhysicsState();
  launchWarp = false;
  warpRampStart = 1.0f;
  warpRampTime = 15.0f;
  warpRampEnd = 1.0f;
  warpScale = 1.0f;
  timeWarp = 1.0f;
  timeStep = kDefaultTimeStep;
  inverseTimeStep = 1.0f / timeStep;
  // Set even by the constructor, so it does not prove that handling data is present; the car's
  // Update tests staticData as well.
  initialised = true;
  steeringInput = acceleratorPosition = brakePosition = handbrakePosition = pitchControl = 0.0f;
  boost = false;
  steeringAngle = smoothedSteeringAngle = 0.0f;
  wheelsOnGround = 0;
  engine.SetZeroState();
  neutralRequest = false;
  speedLimit = kNoSpeedLimit;
  tractionControlActive = absActive = false;
  tractionControlIntervention = 0.0f;
  dragScale = 1.0f;
  driveTorqueScale = 1.0f;
  collisionCount = 0;
  for (reCarCollisionInfo& record : collisionRecords) record.Clear();
  m_snapshot->Reset();
  trip.distance = 0.0f;
  trip.fuelUsed = 0.0f;
  previousHeading = mlVectorX;
  speedRatio = 0.0f;
  slipLatch = true;
  slipMeasure = 0.0f;
  for (mlVector3D& force : wheelForces) force.SetZero();
  bodyForce.SetZero();
  upsideDownTime = 0.0f;
  frozen = false;
  gearboxLock = antiRollLatch = antiPitchLatch = false;
  damageEffectsOff = false;
  frontWingDamage = rearWingDamage = WingDamage{};
  rearSlipMagnitude = 0.0f;
  frontAxleSlip = rearAxleSlip = AxleSlip{};
  lastPosition.SetZero();
  teleportState = 0;
  totalForce.SetZero();
  totalTorque.SetZero();
  acceleration.SetZero();
  localAcceleration.SetZero();
  localVelocity.SetZero();
  for (int i = 0; i < 4; ++i) m_wheels[i].SetZeroState();
  stabilityAssistActive = false;
}

// SetZeroState needs this follow-up: ratios for neutral, the mass for the present fuel and the
// handling's top speed. The body is at rest, so the accessory update burns no fuel but refreshes
// the range left.
void reCarPhysics::Reset() {
  SetZeroState();
  engine.CalculateGearBoxSettings();
  SetCarMass();
  speedLimit = staticData->ultimateMaxSpeed;
  AccessoryUpdate(timeStep);
}

void reCarPhysics::SetDisabledState() {
  steeringAngle = smoothedSteeringAngle = 0.0f;
  for (int i = 0; i < 4; ++i) m_wheels[i].SetDisabledState();
  // The car can be disabled before its physics was initialised, when the engine has no data yet.
  if (engine.engineData != nullptr) engine.SetDisabledState();
}

// Each unit of fuel missing from the tank takes 0.75 off the mass: a car of 600 with 60 units left
// of 100 weighs 600 + 110 - 30 = 680. The inertia is given per unit of mass and must be scaled and
// inverted again with it. nominalLoad is the base to which the suspension force and the wheel
// loads are added.
void reCarPhysics::SetCarMass() {
  const float m =
      staticData->mass + kFullTankWeight - kFuelWeightPerUnit * (workshop->fuel.maximum - workshop->GetFuelRemaining());
  m_body->SetMass(m);
  m_body->SetInertia(staticData->inertiaPerUnitMass * m);
  m_body->BuildInvInertiaTensor();
  for (int i = 0; i < 4; ++i) {
    const carWheelPair& axle = i < 2 ? staticData->frontWheels : staticData->rearWheels;
    m_wheels[i].nominalLoad = 0.5f * kGravity * axle.loadShare * (m - kFullTankWeight);
  }
}

// The fuel used is the distance over the efficiency, and none when consumption is off or the
// efficiency is not positive. The mass is set last, because it depends on the fuel just burned.
void reCarPhysics::UpdateFuelUse(float t) {
  const float distance = t * m_body->GetVelocity().Magnitude();
  float used = 0.0f;
  if (workshop->fuelConsumption != 0) {
    const float efficiency = workshop->GetFuelEfficiency();
    if (efficiency > 0.0f) used = distance / efficiency;
    workshop->SetFuelRemaining(workshop->GetFuelRemaining() - used);
  }
  trip.distance += distance;
  trip.fuelUsed += used;
  // Until fuel has been used, the efficiency from the handling data stays in place, which also
  // avoids a division by zero.
  if (trip.fuelUsed > 0.0f) trip.measuredEfficiency = trip.distance / trip.fuelUsed;
  trip.rangeLeft = workshop->GetFuelRemaining() * trip.measuredEfficiency;
  SetCarMass();
}

void reCarPhysics::AccessoryUpdate(float t) {
  CalculateTyreWear(t);
  UpdateFuelUse(t);
}

// Wear is the distance rolled as a share of the worn-out distance, from 0 for new to 1 for worn.
// Without a positive worn distance nothing is added.
void reCarPhysics::CalculateTyreWear(float dt) {
  if (!workshop->tyreWearEnabled) {
    for (int i = 0; i < 4; ++i) m_wheels[i].wear = 0.0f;
    return;
  }
  const float worn = workshop->GetWornTyreDistance();
  if (!(worn > 0.0f)) return;
  float sum = 0.0f;
  for (int i = 0; i < 4; ++i) {
    const reCarWheelState& wheel = m_wheels[i];
    float w = wheel.axle->radius * std::fabs(wheel.angularVelocity) * dt / worn;
    const float s = wheel.SkiddingRate();
    // Skidding counts from a rate of 0.5 upward: with an increase of 2, a rate of 0.75 gives 1 + 2
    // * 2 * 0.25 = 2, twice the wear.
    if (s > 0.5f) w *= 1.0f + staticData->tyreSlipWearIncrease * 2.0f * (s - 0.5f);
    sum += w;
  }
  for (int i = 0; i < 4; ++i) {
    float& wear = m_wheels[i].wear;
    // The four amounts are pooled and shared out again, 0.275 to each front wheel and 0.225 to
    // each rear, which adds up to 1. One spinning wheel therefore wears all four.
    wear += (i < 2 ? 0.275f : 0.225f) * sum;
    if (wear > 1.0f) wear = 1.0f;
  }
}

// Has to run after the tyre forces and the roll resistance are known, since it scales them, and
// before ApplyWheelForces uses them. The sag it leaves is read by Suspension in the next step.
void reCarPhysics::WheelDamage() {
  if (!workshop->damageEnabled) return;
  for (int i = 0; i < 4; ++i) m_wheels[i].sag = 0.0f;
  for (int i = 0; i < 4; ++i) {
    if (!m_wheels[i].punctured) continue;
    // A puncture lowers the whole car and tips it towards that corner. For wheel 0 the sags become
    // -0.07 there, +0.03 at the diagonal wheel 3 and -0.02 at the other two.
    for (int j = 0; j < 4; ++j) m_wheels[j].sag -= 0.02f;
    m_wheels[i].sag -= 0.05f;
    m_wheels[3 - i].sag += 0.05f;
  }
  const float forwardSpeed = std::fabs(localVelocity.x);
  for (int i = 0; i < 4; ++i) {
    reCarWheelState& wheel = m_wheels[i];
    const float p = wheel.punctured ? 1.0f : 0.0f;
    if (wheel.punctured) wheel.deterioration = 1.0f;
    wheel.lateralForce *= 1.0f - 0.7f * p;
    wheel.longitudinalForce *= 1.0f - 0.7f * p;
    const float fade = 0.1f * (forwardSpeed - 1.0f > 0.0f ? forwardSpeed - 1.0f : 0.0f);
    // The extra drag of a flat tyre fades in from 1 m/s and is full, a fifth of the wheel's load,
    // at 11 m/s.
    wheel.rollingResistance += p * 0.2f * wheel.load * (fade < 1.0f ? fade : 1.0f);
  }
}

// Collects the nearby geometry once, in a sweep from 2 above the body to 2 below it with half the
// box's diagonal as radius, and lets the four wheels probe that snapshot.
void reCarPhysics::GenerateWheelStates() {
  m_snapshot->Reset();
  const int savedMask = plCollisionScene::s_geometryIgnoreMask;
  // The mask is shared by the whole collision scene, so it is changed only for the probes and put
  // back afterwards.
  plCollisionScene::s_geometryIgnoreMask = kProbeIgnoreMask;
  const mlVector3D position = m_body->GetPosition();
  const mlVector3D reach(0.0f, 0.0f, 2.0f);
  const float radius = 0.5f * (staticData->collisionBoxMax - staticData->collisionBoxMin).Magnitude();
  plCollisionScene::GetCollisionSnapshotSweptSphere(*m_snapshot, position + reach, position - reach, radius);
  plCollisionManager::GetCollisionSnapshotSweptSphere(*m_snapshot, position + reach, position - reach, radius,
                                                      kProbeTypeMask);
  const float a = steeringAngle;
  // One front wheel turns by the full angle and the other by three quarters of it: an angle of 0.2
  // gives wheel 0 0.2 and wheel 1 0.15, and a negative angle swaps them.
  const float steer[4] = {a < 0.0f ? 0.75f * a : a, a < 0.0f ? a : 0.75f * a, 0.0f, 0.0f};
  for (int i = 0; i < 4; ++i) m_wheels[i].GenerateWheelState(m_body->GetMatrix(), steer[i], m_snapshot.get());
  plCollisionScene::s_geometryIgnoreMask = savedMask;
  wheelsOnGround = 0;
  const mlVector3D centre = m_body->GetCenterOfMass();
  for (int i = 0; i < 4; ++i) {
    reCarWheelState& wheel = m_wheels[i];
    if (wheel.onGround) ++wheelsOnGround;
    // The body's velocity plus its spin about the centre of mass, taken at the hub the probe has
    // just placed.
    wheel.contactVelocity =
        m_body->GetVelocity() + mlVectorCross(m_body->GetAngularVelocity(), wheel.hubPosition - centre);
  }
}

void reCarPhysics::CalculateWheelSlipAngles() {
  float largestSkid = 0.0f;
  for (int i = 0; i < 4; ++i) {
    m_wheels[i].CalculateWheelSlipAngles();
    if (m_wheels[i].skid > largestSkid) largestSkid = m_wheels[i].skid;
  }
  // The latch gives the measure hysteresis. From 0 it starts to rise at 21 m/s and reaches 1 at
  // 24; after that the lower threshold holds, so it stays 1 down to 19 and is 0 again at 16. A
  // larger skid on one wheel overrides the speed.
  if (slipMeasure == 0.0f) slipLatch = true;
  if (slipMeasure == 1.0f) slipLatch = false;
  const float threshold = slipLatch ? 21.0f : 16.0f;
  slipMeasure = (std::hypot(localVelocity.x, localVelocity.y) - threshold) / 3.0f;
  if (largestSkid > slipMeasure) slipMeasure = largestSkid;
  slipMeasure = ClampCar(slipMeasure, 0.0f, 1.0f);
}

// Simulates the spring for one step in ten parts, starting at the last compression with the speed
// needed to reach x, and returns the mean force. Going from 0.02 to 0.03 in 1/60 second starts at
// 0.6 m/s. The workshop's parameters scale stiffness and damping separately for each axle.
float reCarPhysics::GetSuspensionForce(int i, float x, float maxForce) {
  reCarWheelState& wheel = m_wheels[i];
  const carWheelPair& axle = *wheel.axle;
  const bool front = i < 2;
  const reCarPhysicsTuneableParameter* p = workshop->parameters;
  const float k = axle.springStiffness * p[front ? 3 : 4].value;
  const float dc = axle.compressionDamping * p[front ? 5 : 6].value;
  const float dr = axle.reboundDamping * p[front ? 7 : 8].value;
  const float h = 0.1f * timeStep;
  float xs = wheel.suspensionCompression;
  float v = (x - xs) / timeStep;
  float sum = 0.0f;
  for (int step = 0; step < 10; ++step) {
    const float f = -k * xs - (v > 0.0f ? dc : dr) * v;
    v += f * h * axle.inverseEffectiveMass;
    xs = ClampCar(xs + v * h, axle.springLowerLimit, axle.springUpperLimit);
    sum -= f;
  }
  // The measured compression is kept, not the simulated one, so errors of the small steps do not
  // build up.
  wheel.suspensionCompression = x;
  // The lower bound of 0 means that this spring term can push the car up but not pull it down.
  return ClampCar(0.1f * sum, 0.0f, maxForce);
}

// Gathers the impulse needed to stop a wheel whose spring is at its limit; a wheel already moving
// away from the ground needs none. The sums are resolved once for the four wheels, so that the
// body is not moved between them.
void reCarPhysics::SuspensionBottomOut(int i, WheelBottomOutInfo& info) {
  reCarWheelState& wheel = m_wheels[i];
  if (wheel.contactVelocity * wheel.groundNormal > 0.0f) return;
  const float j = m_body->GetBaseCollisionImpulse(wheel.hubPosition, wheel.groundNormal);
  const mlVector3D impulse = wheel.groundNormal * (j * 1.01f);
  info.linearImpulse += impulse;
  info.angularImpulse += mlVectorCross(wheel.hubPosition - m_body->GetCenterOfMass(), impulse);
  ++info.count;
  // With an upper limit of 0.05 and a suspension length of -0.08 the wheel is 0.03 too deep.
  const float penetration = -wheel.axle->springUpperLimit - wheel.suspensionLength;
  if (penetration > info.deepestPenetration) info.deepestPenetration = penetration;
}

// Compression is the sag less the suspension length, so a shorter suspension means more of it.
// Past the upper limit the spring force is taken at the limit and the impact goes to the
// bottom-out sums.
void reCarPhysics::Suspension(int i, WheelBottomOutInfo& info) {
  reCarWheelState& wheel = m_wheels[i];
  const float weight = kGravity * m_body->GetMass();
  const float c = wheel.sag - wheel.suspensionLength;
  const float upper = wheel.axle->springUpperLimit;
  const float lower = wheel.axle->springLowerLimit;
  wheel.bottomedOut = false;
  if (c > upper) {
    wheel.bottomedOut = true;
    SuspensionBottomOut(i, info);
    wheel.suspensionForce = wheel.nominalLoad + GetSuspensionForce(i, upper, weight);
  } else if (c > lower) {
    wheel.suspensionForce = wheel.nominalLoad + GetSuspensionForce(i, c, weight);
  } else {
    wheel.suspensionCompression = lower;
    // A hanging wheel loses its force gradually, from 3000 to 2000 to 1333 in two steps, instead
    // of at once.
    wheel.suspensionForce *= 2.0f / 3.0f;
  }
}

// Needs at least one entry, as it divides by the count. The body is lifted out by the deepest
// penetration, then the mean impulses, limited so that a hard landing cannot throw the car, are
// integrated over a step of 1, so the frame time does not scale them.
void reCarPhysics::ResolveSuspensionBottomOut(const WheelBottomOutInfo& info) {
  m_body->SetPosition(m_body->GetPosition() + Up(*m_body) * info.deepestPenetration);
  const float count = static_cast<float>(info.count);
  const float cap = 0.25f * 0.3333333f * kGravity * m_body->GetMass();
  const mlVector3D mean = info.linearImpulse * (1.0f / count);
  m_body->AddForce(mlVector3D(mean.x < cap ? mean.x : cap, mean.y < cap ? mean.y : cap, mean.z < cap ? mean.z : cap));
  const mlVector3D inertia = m_body->GetAngularMass();
  const mlVector3D turn = info.angularImpulse * (0.2f / count);
  const float scale = kGravity * 0.3333333f * 0.04f;
  m_body->AddTorque(mlVector3D(ClampCar(turn.x, -inertia.x * scale, inertia.x * scale),
                               ClampCar(turn.y, -inertia.y * scale, inertia.y * scale),
                               ClampCar(turn.z, -inertia.z * scale, inertia.z * scale)));
  m_body->Integrate(1.0f);
}

// After the four springs, a roll bar on each axle shifts force from the less compressed wheel to
// the more compressed one, which resists leaning.
void reCarPhysics::Suspension() {
  WheelBottomOutInfo info;
  for (int i = 0; i < 4; ++i) Suspension(i, info);
  if (info.count > 0) ResolveSuspensionBottomOut(info);
  const float share = aiDrivingAids ? 0.25f : 0.2f;
  for (int pair = 0; pair < 2; ++pair) {
    reCarWheelState& a = m_wheels[2 * pair];
    reCarWheelState& b = m_wheels[2 * pair + 1];
    const float stiffness = a.axle->rollBarStiffness * workshop->parameters[pair == 0 ? 9 : 10].value;
    float f = std::fabs(a.suspensionCompression - b.suspensionCompression) * stiffness;
    // The shift is capped at a share of the pair's mean force: with 3000 and 2000 and a share of
    // 0.2, at most 500 moves.
    const float cap = share * (a.suspensionForce + b.suspensionForce) * 0.5f;
    if (f > cap) f = cap;
    if (a.suspensionCompression < b.suspensionCompression) f = -f;
    a.suspensionForce = a.suspensionForce + f > 0.0f ? a.suspensionForce + f : 0.0f;
    b.suspensionForce = b.suspensionForce - f > 0.0f ? b.suspensionForce - f : 0.0f;
    wheelForces[2 * pair + 1] += Up(*m_body) * (f * 0.5f);
    wheelForces[2 * pair] -= Up(*m_body) * (f * 0.5f);
  }
}

// Works out how much load acceleration and slope shift between the axles and from side to side.
// The acceleration is that of the previous step, since IntegratePhysics runs later.
void reCarPhysics::CalculateWheelLoads() {
  const reCarStaticData& data = *staticData;
  const float weight = kGravity * m_body->GetMass();
  const float xF = data.frontWheels.offset.x, xR = data.rearWheels.offset.x, xC = data.centreOfMass.x;
  float d = std::fabs(xF - xC) + std::fabs(xR - xC);
  if (d == 0.0f) d = 0.01f;
  // The lever rule: with the front axle 1.5 from the centre of mass and the rear 1.0, the front
  // carries 1.0 / 2.5 = 0.4.
  const float aF = std::fabs(xR - xC) / d, aR = std::fabs(xF - xC) / d;
  float tF = std::fabs(2.0f * data.frontWheels.offset.y), tR = std::fabs(2.0f * data.rearWheels.offset.y);
  if (tF == 0.0f) tF = 0.01f;
  if (tR == 0.0f) tR = 0.01f;
  const float kF = data.frontWheels.springStiffness + data.frontWheels.rollBarStiffness;
  const float kR = data.rearWheels.springStiffness + data.rearWheels.rollBarStiffness;
  const float hF = data.frontWheels.rollCentreHeight, hR = data.rearWheels.rollCentreHeight;

  mlVector3D p(0.0f, 0.0f, 0.0f), n(0.0f, 0.0f, 0.0f);
  for (int i = 0; i < 4; ++i) {
    p += m_wheels[i].contactPosition * 0.25f;
    n += m_wheels[i].groundNormal * 0.25f;
  }
  // The height of the centre of mass above the ground, measured along the mean normal of the four
  // contacts.
  const float h = (m_body->GetCenterOfMass() - p) * n;
  const float sp = mlVectorZ * Forward(*m_body);
  const float sr = mlVectorZ * Lateral(*m_body);
  const mlVector3D a = localAcceleration * 0.034013603f;
  const float level = std::sqrt(1.0f - sp * sp > 0.0f ? 1.0f - sp * sp : 0.0f);
  // Accelerating or pointing uphill takes load off the front and gives it to the rear, in
  // proportion to the height over the wheelbase.
  float lF = weight * (aF * (level + a.z - 1.0f) - (h / d) * (sp + a.x));
  float lR = weight * (aR * (level + a.z - 1.0f) + (h / d) * (sp + a.x));
  const float hC = hF + (hR - hF) * std::fabs(xF - xC) / d;
  float s = tF * kF + tR * kR;
  if (s == 0.0f) s = 0.01f;
  float yF = weight / tF * (hC * tF * kF / s + aF * hF) * (a.y + sr);
  float yR = weight / tR * (hC * tR * kR / s + aR * hR) * (a.y + sr);
  // The bounds stop a single violent step, such as a crash, from giving absurd loads.
  lF = ClampCar(lF, -10.0f * weight, 10.0f * weight);
  lR = ClampCar(lR, -10.0f * weight, 10.0f * weight);
  yF = ClampCar(yF, -10.0f * weight, 10.0f * weight);
  yR = ClampCar(yR, -10.0f * weight, 10.0f * weight);
  // The lateral part is taken from one wheel of the pair and given to the other, so it cancels
  // over the axle and only the longitudinal part changes the axle's sum.
  const float change[4] = {0.5f * lF - yF, 0.5f * lF + yF, 0.5f * lR - yR, 0.5f * lR + yR};
  for (int i = 0; i < 4; ++i) {
    reCarWheelState& wheel = m_wheels[i];
    const float target = wheel.nominalLoad + change[i];
    // Moves a seventh of the way in each step: a load of 3000 with a target of 3700 becomes 3100.
    // This damps the feedback from acceleration to load to tyre force. A load cannot go below 0.
    wheel.load = ((target > 0.0f ? target : 0.0f) + 6.0f * wheel.load) / 7.0f;
  }
}

// Acts once in each flight, in the first airborne step without a collision. If the car is not
// falling by then, 0.8 of its roll rate is taken off within the step; dividing by the step time
// turns that change of rate into a torque. Touching the ground arms it again.
void reCarPhysics::ApplyAntiRoll() {
  if (wheelsOnGround > 0) {
    antiRollLatch = false;
    return;
  }
  if (antiRollLatch || collisionCount > 0) return;
  if (m_body->GetVelocity() * mlVectorZ >= 0.0f) {
    const float rate = Forward(*m_body) * m_body->GetAngularVelocity();
    m_body->AddTorque(Forward(*m_body) * (-0.8f * m_body->GetAngularMass().x * rate * inverseTimeStep));
  }
  antiRollLatch = true;
}

// The same single correction for pitch, about the lateral axis and with half of the rate taken
// off.
void reCarPhysics::ApplyAntiPitch() {
  if (wheelsOnGround > 0) {
    antiPitchLatch = false;
    return;
  }
  if (antiPitchLatch || collisionCount > 0) return;
  if (m_body->GetVelocity() * mlVectorZ >= 0.0f) {
    const float rate = Lateral(*m_body) * m_body->GetAngularVelocity();
    m_body->AddTorque(Lateral(*m_body) * (-0.5f * m_body->GetAngularMass().y * rate * inverseTimeStep));
  }
  antiPitchLatch = true;
}

// The ramp goes linearly from start to end over 15 seconds of frame time: from 0.8 to 1.0 it is
// 0.9 after 7.5. Wet track slows only cars with the AI aids, by up to 0.047 at a wetness of 1.
float reCarPhysics::CalculateTimeWarp(float dt) {
  float ramp = warpRampEnd;
  if (warpRampTime < 15.0f) {
    ramp = warpRampStart + (warpRampTime / 15.0f) * (warpRampEnd - warpRampStart);
    warpRampTime += dt;
  }
  if (warpRampTime > 15.0f) warpRampTime = 15.0f;
  const float wetness = aiDrivingAids ? 1.0f + reCarPhysicsWorkshop::GetTrackWetness() * -0.047f : 1.0f;
  return (1.0f * ramp * wetness) * warpScale;
}

// Must run before the other parts of a step, which add to the forces cleared here and use the
// warped time. The callers have ruled out a dt of 0, which would make the inverse infinite.
void reCarPhysics::StartUpdate(float dt) {
  timeWarp = timeWarpEnabled ? CalculateTimeWarp(dt) : 1.0f;
  timeStep = dt * timeWarp;
  inverseTimeStep = 1.0f / timeStep;
  for (mlVector3D& force : wheelForces) force.SetZero();
  bodyForce.SetZero();
  collisionCount = 0;
  // After one teleport the state is 1; the next step sees 2 and the one after that 0.
  teleportState = teleportState == 1 ? 2 : 0;
  // With damage switched off, wings and tyres are mended in each step.
  if (!workshop->damageEnabled) {
    frontWingDamage = rearWingDamage = WingDamage{};
    for (int i = 0; i < 4; ++i) {
      m_wheels[i].punctured = false;
      m_wheels[i].deterioration = 0.0f;
    }
  }
}

void reCarPhysics::RollResistance() {
  float resistance = 0.0f;
  if (wheelsOnGround > 0 && acceleratorPosition <= 0.0f && brakePosition <= 0.0f) {
    // The resistance opposes the roll whichever way the car rolls, fading in over the first 10 m/s. Below
    // 1 m/s, where the fade gives almost nothing, it takes the slow roll off within the step, never pushing
    // harder than the full resistance: left on flat ground the car comes to rest instead of rolling on for
    // ever, and on a slope steeper than the resistance it still rolls.
    const float full = kGravity * 0.25f * staticData->tyreRollResistance * m_body->GetMass();
    const float speed = localVelocity.x;
    const float magnitude = speed < 0.0f ? -speed : speed;
    if (magnitude > 1.0f) {
      // At 5 m/s the factor is 0.1 * 4.9 = 0.49; it reaches 1 at 10.1 m/s. full is already one
      // wheel's quarter.
      const float fade = 0.1f * (magnitude - 0.1f);
      resistance = (fade < 1.0f ? fade : 1.0f) * full * (speed < 0.0f ? -1.0f : 1.0f);
    } else {
      resistance = std::clamp(0.25f * m_body->GetMass() * speed * inverseTimeStep, -full, full);
    }
  }
  for (int i = 0; i < 4; ++i) m_wheels[i].rollingResistance = resistance;
}

// Adds to wheelForces, which may already hold roll bar and wing forces. The front wheels get no
// drive torque, so their longitudinal force counts only under braking; that of the rear wheels is
// dropped in neutral.
void reCarPhysics::ApplyWheelForces() {
  if (wheelsOnGround == 0) return;
  for (int i = 0; i < 4; ++i) {
    const reCarWheelState& wheel = m_wheels[i];
    float drive = wheel.longitudinalForce;
    if (i < 2 && brakePosition <= 0.0f) drive = 0.0f;
    if (i >= 2 && engine.gear == 0) drive = 0.0f;
    drive -= wheel.rollingResistance;
    wheelForces[i] +=
        wheel.rollingAxis * drive + wheel.lateralAxis * wheel.lateralForce + wheel.groundNormal * wheel.suspensionForce;
  }
}

// The speed is turned into km/h. The force is full below 150 and falls to 0 at 200, so at 175 it
// is 25000.
float reCarPhysics::BoostForce(float forwardSpeed) {
  const float v = 3.6f * forwardSpeed;
  if (v < 150.0f) return 50000.0f;
  if (v < 200.0f) return 50000.0f * (200.0f - v) / 50.0f;
  return 0.0f;
}

void reCarPhysics::ApplyBoost() {
  if (!boost || wheelsOnGround != 4) return;
  bodyForce += Forward(*m_body) * BoostForce(localVelocity.x);
}

void reCarPhysics::ApplyGravity() {
  // Up is asked for at the car's place, so gravity need not point along the world's Z axis. Added
  // to bodyForce, it causes no torque.
  const mlVector3D up = reGetGameServices().getUpVector(m_body->GetPosition());
  bodyForce += up * (-kGravity * m_body->GetMass());
}

// Each wheel on a viscous surface adds a drag against the motion that grows with the square of the
// speed: at 20 m/s, a mass of 1000 and a viscosity of 1, it is 400 * 1000 * 0.003 = 1200.
void reCarPhysics::GroundViscosityEffect() {
  const reTrackPhysicsData* track = reTrackPhysicsData::GetInstance();
  if (wheelsOnGround == 0 || track == nullptr) return;
  const mlVector3D velocity = m_body->GetVelocity();
  const float speed = velocity.Magnitude();
  if (!(speed > 0.0f)) return;
  for (int i = 0; i < 4; ++i) {
    if (!m_wheels[i].onGround) continue;
    const float v = track->SurfaceTypeViscosity(m_wheels[i].surfaceType);
    if (v > 0.0f) bodyForce -= velocity * (1.0f / speed) * (speed * speed * m_body->GetMass() * 0.003f * v);
  }
}

// Sums the step's forces; those of the wheels act at the hubs and so also turn the body about its
// centre of mass. A frozen car is not moved at all.
void reCarPhysics::IntegratePhysics() {
  if (frozen) return;
  const mlVector3D centre = m_body->GetCenterOfMass();
  const mlVector3D torqueBefore = m_body->GetTorque();
  mlVector3D force = bodyForce;
  mlVector3D torque(0.0f, 0.0f, 0.0f);
  for (int i = 0; i < 4; ++i) {
    force += wheelForces[i];
    torque += mlVectorCross(m_wheels[i].hubPosition - centre, wheelForces[i]);
  }
  m_body->AddForce(force);
  m_body->AddTorque(torque);
  lastPosition = m_body->GetPosition();
  // Read back from the body, so that it includes forces added there directly and not through
  // bodyForce.
  totalForce = m_body->GetForce();
  totalTorque = torqueBefore + torque;
  acceleration = totalForce * (1.0f / m_body->GetMass());
  // In body axes for CalculateWheelLoads in the next step. The local velocity below is taken after
  // the tick instead, so that the drive train sees the new motion.
  localAcceleration = m_body->GetMatrix().TransformVectorByTranspose(acceleration);
  m_body->Tick(timeStep);
  localVelocity = m_body->GetMatrix().TransformVectorByTranspose(m_body->GetVelocity());
  // Speed as a share of 120 m/s: 60 gives 0.5.
  speedRatio = m_body->GetVelocity().Magnitude() * 0.008333334f;
}

// The front wheels spin on their own, while the rear ones go through the differential: their brake
// and road torques are handed to the shafts, the engine and differential advance, and the
// resulting speeds are copied back. The drive torque was already applied in
// CalculatePropulsionForce.
void reCarPhysics::CalculateDriveTrainVelocities() {
  m_wheels[0].CalculateVelocity(timeStep);
  m_wheels[1].CalculateVelocity(timeStep);
  for (int side = 0; side < 2; ++side) {
    const reCarWheelState& wheel = m_wheels[2 + side];
    reCarPhysicsTorqueAxis& shaft = engine.differential.wheelShafts[side];
    const float radius = wheel.axle->radius;
    shaft.torque = wheel.brakeTorque - wheel.longitudinalForce * radius;
    shaft.angularVelocity = wheel.angularVelocity;
    shaft.brakeTorque = wheel.brakeTorque;
    // The spin at which the wheel would roll over the ground without slipping.
    shaft.freeAngularVelocity = (wheel.contactVelocity * wheel.rollingAxis) / radius;
  }
  engine.CalculateVelocity(timeStep);
  for (int side = 0; side < 2; ++side) {
    reCarWheelState& wheel = m_wheels[2 + side];
    wheel.previousAngularVelocity = wheel.angularVelocity;
    wheel.angularVelocity = engine.differential.outputs[side].angularVelocity;
  }
}

// Damps pitch and roll with the square of their rates, rate times its absolute value keeping the
// sign. The clamp at 1.5 limits the factor to 2.25. It is added after IntegratePhysics and so acts
// in a later integration.
void reCarPhysics::RateDamping() {
  if (wheelsOnGround == 0) return;
  const mlVector3D w = m_body->GetAngularVelocity();
  const float pitch = ClampCar(Lateral(*m_body) * w, -1.5f, 1.5f);
  const float roll = ClampCar(Forward(*m_body) * w, -1.5f, 1.5f);
  const mlVector3D inertia = m_body->GetAngularMass();
  m_body->AddTorque(Forward(*m_body) * (-roll * std::fabs(roll) * inertia.x) +
                    Lateral(*m_body) * (-pitch * std::fabs(pitch) * inertia.y));
}

void reCarPhysics::Update(float dt) {
  // No time, no step (a world time scale of 0 reaches the cars).
  if (!(dt > 0.0f)) return;
  // The order carries the data. The aids and the speed limit change the pedals, brake scales and
  // engine output before these are used; suspension and loads come before the grip circle, and
  // that before the tyre forces. Every force must be in place before IntegratePhysics, and the
  // drive train follows the new body speed. The wheel contacts are those found by the last
  // PostCollisionUpdate.
  StartUpdate(dt);
  AntiLockBraking();
  TractionControl();
  ObeySpeedLimit();
  AutoGearChange();
  ProcessSteering();
  Suspension();
  AerodynamicForces();
  CalculateWheelLoads();
  for (int i = 0; i < 4; ++i) m_wheels[i].CalculateGripCircle();
  CalculatePropulsionForce();
  CalculateBrakeForce();
  // With no wheel on the ground there is nothing for the tyres to grip.
  if (wheelsOnGround > 0) {
    for (int i = 0; i < 4; ++i) m_wheels[i].CalculateTyreForces(m_body.get(), timeStep);
  }
  RollResistance();
  WheelDamage();
  ApplyWheelForces();
  ApplyBoost();
  ApplyGravity();
  GroundViscosityEffect();
  ApplyAntiRoll();
  ApplyAntiPitch();
  IntegratePhysics();
  TurtleAssist();
  CalculateDriveTrainVelocities();
  for (int i = 0; i < 4; ++i) m_wheels[i].CalculateWheelRollAngles(timeStep);
  AccessoryUpdate(timeStep);
  RateDamping();
}

// Leaves out propulsion, brakes, aerodynamics and the driver aids. The wheels are made to roll at
// the body's speed, and the engine is fitted to the wheels instead of driving them.
void reCarPhysics::UpdateSlave(float dt) {
  if (!(dt > 0.0f)) return;
  StartUpdate(dt);
  absActive = tractionControlActive = false;
  AutoGearChange();
  ProcessSteering();
  Suspension();
  CalculateWheelLoads();
  for (int i = 0; i < 4; ++i) m_wheels[i].CalculateGripCircle();
  if (wheelsOnGround > 0) {
    for (int i = 0; i < 4; ++i) m_wheels[i].CalculateTyreForces(m_body.get(), timeStep);
  }
  ApplyWheelForces();
  ApplyGravity();
  IntegratePhysics();
  const mlVector3D forward = Forward(*m_body);
  const mlVector3D centre = m_body->GetCenterOfMass();
  for (int i = 0; i < 4; ++i) {
    reCarWheelState& wheel = m_wheels[i];
    wheel.angularVelocity = localVelocity.x * (forward * wheel.rollingAxis) / wheel.axle->radius;
    wheel.contactVelocity =
        m_body->GetVelocity() + mlVectorCross(m_body->GetAngularVelocity(), wheel.hubPosition - centre);
  }
  // Closing first makes the clutch change inside MatchEngineToWheelVelocity a real change of
  // state, which would otherwise be skipped when the state is already the same.
  engine.SetClutchState(reCarEngineState::Clutch_Closed);
  engine.MatchEngineToWheelVelocity(m_wheels[2].angularVelocity, timeStep);
  for (int i = 0; i < 4; ++i) m_wheels[i].CalculateWheelRollAngles(timeStep);
  AccessoryUpdate(timeStep);
}

// Steers the body directly, without wheels or time warp. Steering and pitch control set target
// rates of up to 2 rad/s for full input, and the roll term levels the lateral axis while damping
// the roll rate.
void reCarPhysics::UpdateFly(float dt) {
  if (!(dt > 0.0f)) return;
  const mlVector3D w = m_body->GetAngularVelocity();
  const mlVector3D forward = Forward(*m_body), lateral = Lateral(*m_body), up = Up(*m_body);
  const float yaw = -2.0f * steeringInput - up * w;
  const float pitch = -2.0f * pitchControl - lateral * w;
  const float roll = -16.0f * lateral.z - 16.0f * (forward * w);
  m_body->AccelerateAngular(forward * roll + lateral * pitch + up * yaw);
  // The force closes the gap to a target velocity along the nose: full throttle aims at 100 m/s,
  // and the acceleration equals the difference still left.
  bodyForce += (forward * ((acceleratorPosition - brakePosition) * 100.0f) - m_body->GetVelocity()) * m_body->GetMass();
  m_body->AddForce(bodyForce);
  // StartUpdate, which otherwise clears this, is not called when flying.
  bodyForce.SetZero();
  m_body->Tick(dt);
  teleportState = 2;
}

void reCarPhysics::UpdateDisabled(float) {
  ProcessSteering();
}

// Runs once the collisions have moved the body, so that the next step starts from contacts and
// slip that match its final place.
void reCarPhysics::PostCollisionUpdate() {
  GenerateWheelStates();
  CalculateWheelSlipAngles();
  m_handler->FrameSwap();
}

// The velocity is kept. The position is set after the orientation so that it ends up as asked, and
// lastPosition follows it so that the jump does not look like travel.
void reCarPhysics::TeleportCar(const mlVector3D& position, const mlQuaternion& orientation) {
  m_body->SetOrientation(orientation);
  m_body->SetPosition(position);
  lastPosition = position;
  if (m_entity != nullptr) m_entity->Teleport();
  ++teleportState;
}

void reCarPhysics::PutOnGround() {
  reGroundHeightResult result;
  const mlVector3D position = m_body->GetPosition();
  // Without ground at this point the car stays as it is, unsettled.
  if (!reGetGameServices().getHeightAtPoint(result, position, mlVectorZ)) return;
  mlVector3D placed = position;
  // result.height is the distance down to the ground: a car at 5 with a height of 2 is placed at
  // 3.06.
  placed.z = position.z - result.height + 0.06f;
  m_body->SetPosition(placed);

  const mlVector3D n = result.normal;
  // Two cross products lay the old heading flat on the slope and give axes at right angles to each
  // other, with the ground normal as up.
  mlVector3D lateral = mlVectorCross(n, Forward(*m_body));
  lateral.NormaliseSafe();
  mlVector3D forward = mlVectorCross(lateral, n);
  forward.NormaliseSafe();
  mlMatrix3x3 axes(forward, lateral, n);
  m_body->SetOrientation(mlQuaternionFromRotationMatrix(axes));
  m_body->SetPosition(placed);
  if (m_entity != nullptr) m_entity->Teleport();

  // A reset left the default step here, but the settling should use the game's own step.
  timeStep = utLocalisation::GetTimeStep();
  inverseTimeStep = 1.0f / timeStep;
  for (int i = 0; i < 4; ++i) {
    m_wheels[i].angularVelocity = 0.0f;
    m_wheels[i].contactVelocity.SetZero();
  }
  // A spin of 0 selects neutral, so the engine does not push the car while it settles.
  engine.MatchEngineToWheelVelocity(0.0f, timeStep);
  // The wheels probe the ground where the car now stands (what they held was found where it stood before),
  // and the springs start still at the compression they stand at.
  GenerateWheelStates();
  CalculateWheelSlipAngles();
  for (int i = 0; i < 4; ++i) {
    reCarWheelState& wheel = m_wheels[i];
    wheel.suspensionCompression =
        ClampCar(wheel.sag - wheel.suspensionLength, wheel.axle->springLowerLimit, wheel.axle->springUpperLimit);
  }
  // Runs complete steps, each with its own probes, because Update alone would keep using the old
  // contacts. The motion left over at the end is cleared so that the car starts at rest.
  for (int step = 0; step < kSettlingSteps; ++step) {
    launchWarp = false;
    Update(timeStep);
    GenerateWheelStates();
    CalculateWheelSlipAngles();
    m_handler->FrameSwap();
    for (int i = 0; i < 4; ++i) m_wheels[i].slipRatio = 0.0f;
  }
  lastPosition = m_body->GetPosition();
  ClearCorePhysicsState();
}

// Body, wheels and engine are brought to the same speed, so the car does not start with a skid or
// a jerk: at 30 m/s a wheel of radius 0.33 turns at about 91 rad/s. The wheels come before the
// engine, which reads their spin and contact speed.
void reCarPhysics::InitiateRollingStart(float speed) {
  const mlVector3D forward = Forward(*m_body);
  m_body->SetVelocity(forward * speed);
  localVelocity = m_body->GetMatrix().TransformVectorByTranspose(m_body->GetVelocity());
  for (int i = 0; i < 4; ++i) {
    m_wheels[i].angularVelocity = speed / m_wheels[i].axle->radius;
    m_wheels[i].contactVelocity = forward * speed;
  }
  engine.MatchEngineToWheelVelocity(m_wheels[2].angularVelocity, timeStep);
  GenerateWheelStates();
  CalculateWheelSlipAngles();
}

// Engine and drive train.

void reCarPhysics::GearShift(int newGear) {
  // A locked gearbox turns any requested shift into neutral.
  if (gearboxLock) {
    engine.previousGear = engine.gear;
    engine.gear = 0;
    engine.SetClutchState(reCarEngineState::Clutch_Open);
    return;
  }
  engine.previousGear = engine.gear;
  engine.gear = newGear;
  engine.reverseTimer = 0.0f;
  // Only leaving neutral for first or reverse is a soft start. At 0.7 of the maximum revs it
  // counts as high, and the clutch then begins at 0.5 instead of 0.25. The flags must be set
  // before SetClutchState reads them.
  const bool pullingAway = engine.previousGear == 0 && (newGear == 1 || newGear == -1);
  engine.softStartHighRevs = pullingAway && engine.normalisedSpeed > 0.5f;
  engine.softStartLowRevs = pullingAway && !(engine.normalisedSpeed > 0.5f);
  const bool soft = engine.softStartLowRevs || engine.softStartHighRevs;
  engine.SetClutchState(soft || newGear != 0 ? reCarEngineState::Clutch_Engaging : reCarEngineState::Clutch_Open);
  // SetClutchState refreshes nothing if the clutch was already engaging, although the gear is new.
  engine.CalculateGearBoxSettings();
  // Pulling away into reverse: the driver's pedals are swapped from this step on, as the input swaps them
  // for a reversing car.
  if (pullingAway && newGear == -1) std::swap(acceleratorPosition, brakePosition);
  engine.shifted = true;
}

// Makes at most one shift in each step and waits while the clutch is still engaging or slipping,
// so that shifts do not overlap.
void reCarPhysics::AutoGearChange() {
  if (neutralRequest || gearboxLock) {
    engine.gear = 0;
    engine.SetClutchState(reCarEngineState::Clutch_Open);
    return;
  }
  engine.GearboxClutch(timeStep, acceleratorPosition);
  if (engine.clutchState == reCarEngineState::Clutch_Engaging ||
      engine.clutchState == reCarEngineState::Clutch_Slipping) {
    return;
  }
  engine.shifted = false;
  const carEngine& e = staticData->engine;
  const bool automatic = aiDrivingAids || workshop->automaticGearbox;
  const int gear = engine.gear;
  const int index = reCarEngineState::GearIndex(gear);
  const float u = localVelocity.x * staticData->rearWheels.inverseRadius;
  const float up = reCarEngineState::kRadPerSecondPerRpm * e.gearChangeUpVel[index] * e.maxRPM;
  const float down = reCarEngineState::kRadPerSecondPerRpm * e.gearChangeDownVel[index] * e.maxRPM;
  const float ratio = engine.totalRatio != 0.0f ? engine.totalRatio : 1.0f;
  // Both the road speed and the engine speed must agree. Wheelspin alone raises the engine speed
  // but not u, so it does not cause a shift up.
  if (automatic && gear >= 1 && gear < e.nGears && u > 0.8f * up / ratio && engine.engineAngularVelocity > up) {
    GearShift(gear + 1);
    return;
  }
  // The margins of 0.8 and 1.2 apply to the road speed, while the engine must really have passed
  // the shift speed.
  if (automatic && gear >= 2 && u < 1.2f * down / ratio && engine.engineAngularVelocity < down) {
    GearShift(gear - 1);
    return;
  }
  if (gear == 0 && acceleratorPosition != 0.0f && brakePosition == 0.0f) {
    GearShift(1);
    speedLimit = staticData->ultimateMaxSpeed;
    return;
  }
  // The exact comparison works because CalculateVelocity clamps the speed to this very value at
  // idle.
  if (engine.normalisedSpeed != e.idleVel) return;
  if ((gear == 1 || gear == -1) && acceleratorPosition == 0.0f) {
    GearShift(0);
    return;
  }
  const float speed = m_body->GetVelocity().Magnitude();
  if (gear == 0 && brakePosition > 0.0f && acceleratorPosition == 0.0f && speed < 0.5f) {
    // The brake must be held for 0.12 seconds at a near standstill before reverse goes in: with
    // steps of 1/60 second, in the eighth step.
    if (engine.reverseTimer < 0.12f) engine.reverseTimer += timeStep;
    if (engine.reverseTimer >= 0.12f) {
      GearShift(-1);
      speedLimit = staticData->maxReverseSpeed;
    }
    return;
  }
  if (!automatic && gear != 0 && speed < 1.0f) GearShift(0);
}

// The engine's torque is computed even with an open clutch, since CalculateVelocity needs it to
// rev the engine. The wheels receive nothing, the clutch's torque or the engine's own, depending
// on the clutch, multiplied by the total ratio.
void reCarPhysics::CalculatePropulsionForce() {
  const float torque = engine.CalculatePropulsionForce(acceleratorPosition, timeStep);
  reCarPhysicsDifferential& differential = engine.differential;
  switch (engine.clutchState) {
    case reCarEngineState::Clutch_Open:
      differential.ApplyTorque(0.0f);
      break;
    case reCarEngineState::Clutch_Engaging:
    case reCarEngineState::Clutch_Slipping:
      differential.ApplyTorque(engine.CalculateClutchTorque() * engine.totalRatio);
      break;
    default:
      differential.ApplyTorque(torque * engine.totalRatio);
  }
  m_wheels[0].driveTorque = m_wheels[1].driveTorque = 0.0f;
  m_wheels[2].driveTorque = differential.outputs[0].torque * driveTorqueScale;
  m_wheels[3].driveTorque = differential.outputs[1].torque * driveTorqueScale;
}

void reCarPhysics::CalculateBrakeForce() {
  for (int i = 0; i < 4; ++i) m_wheels[i].brakeTorque = 0.0f;
  if (brakePosition <= 0.0f) return;
  const float speed = m_body->GetVelocity().Magnitude();
  const float p = staticData->GetPotentialBrakeForceNormalised(speed * 0.008333334f);
  const float balance = workshop->parameters[reCarPhysicsWorkshop::Parameter_BrakeBalance].value;
  const float multiplier = workshop->GetBrakeDeaccelMultipler();
  const float mass = m_body->GetMass();
  for (int i = 0; i < 4; ++i) {
    reCarWheelState& wheel = m_wheels[i];
    const float share = i < 2 ? balance : 1.0f - balance;
    const float magnitude = wheel.axle->radius * kGravity * (0.5f * staticData->brakeGForce * share * multiplier) *
                            brakePosition * p * mass;
    wheel.brakeTorque = (wheel.angularVelocity >= 0.0f ? -magnitude : magnitude) * wheel.absScale;
  }
  // Braking in neutral below 1 m/s stops the car outright, together with wheels and drive train;
  // otherwise brake torques that flip with the spin could keep it trembling.
  if (engine.gear == 0 && localVelocity.Magnitude() < 1.0f && wheelsOnGround == 4) {
    ClearCorePhysicsState();
    for (int i = 0; i < 4; ++i) {
      reCarWheelState& wheel = m_wheels[i];
      wheel.angularVelocity = wheel.brakeTorque = wheel.slipRatio = 0.0f;
      wheel.slipDirection[0] = 0.0f;
      wheel.slipDirection[1] = 1.0f;
    }
    engine.SetDriveTrainVelocity(0.0f);
  }
}

// Aerodynamics.

namespace {

constexpr float kAirFactor = 0.59195733f;

// An angle of attack folded into [-pi/2, pi/2].
float FoldAngle(float angle) {
  float a = mlAngleNormalise(angle);
  // An angle of 3/4 pi becomes 1/4 pi, and -3/4 pi becomes -1/4 pi.
  if (a > mlHalfPi) a = mlPi - a;
  if (a < -mlHalfPi) a = -mlPi - a;
  return a;
}

}  // namespace

// Returns only the drag and side force of a wing; lift is left to the Cl methods. A ratio of 0
// gives no drag instead of a division by zero, and a damaged wing has twice the drag unless damage
// effects are off.
mlVector3D reCarPhysics::WingForce(const mlVector3D& air, const mlVector3D& side, float angle, float scale,
                                   float ratio, bool damaged, float dragArea, float sideArea,
                                   float dragScaleNow) const {
  const float alpha = FoldAngle(angle);
  const float multiplier = workshop->wingLiftDragRatioMultiplier.value;
  const float divisor = ratio * multiplier;
  float k = divisor != 0.0f ? 1.4f * mlSinFast(mlAngleNormalise(std::fabs(alpha))) * scale / divisor : 0.0f;
  if (damaged && !damageEffectsOff) k *= 2.0f;
  const float vx = localVelocity.x, vy = localVelocity.y;
  return air * (kAirFactor * dragScaleNow * dragArea * k * vx * vx) + side * (kAirFactor * sideArea * 1.2f * vy * vy);
}

void reCarPhysics::AerodynamicForces() {
  const float d = dragScale * workshop->GetDragMultiplier();
  const float vx = localVelocity.x, vy = localVelocity.y, vz = localVelocity.z;
  if (vx * vx == 0.0f || vy * vy == 0.0f) return;
  mlVector3D air = m_body->GetVelocityDirection() * -1.0f;
  if (air.MagnitudeSquared() == 0.0f) return;
  air.Normalise();
  mlVector3D side = mlVectorCross(air, Up(*m_body)) * -1.0f;
  if (side.MagnitudeSquared() == 0.0f) return;
  side.Normalise();
  float phi = 0.0f;
  // The angle of the motion in the car's vertical plane, to which the wing angles are added: with
  // vx 40 and vz 30 the cosine is 0.8 and phi about 0.64.
  const float root = std::sqrt(vx * vx + vz * vz);
  if (root > 0.0f) {
    const float c = -vx / root;
    if (std::fabs(c) < 1.0f) phi = mlArcCosFast(std::fabs(c));
  }
  const float* a = aeroAreas;
  bodyForce += air * (kAirFactor * d * a[0] * trackWidth * staticData->bodyInlineDragCoef * vx * vx) +
               side * (kAirFactor * a[0] * wheelBase * staticData->bodySideDragCoef * vy * vy);
  using P = reCarPhysicsWorkshop;
  // The front wing's areas are A2 x A4 (drag) and A2 x A3 (side); the rear's A5 x A7 and A5 x A6.
  const mlVector3D front = WingForce(air, side, phi + workshop->parameters[P::Parameter_FrontWingAngle].value,
                                     staticData->frontWingLiftDragScale, staticData->frontWingLiftDragRatio,
                                     frontWingDamage.damaged, a[1] * a[3], a[1] * a[2], d);
  const mlVector3D rear = WingForce(air, side, phi + workshop->parameters[P::Parameter_RearWingAngle].value,
                                    staticData->rearWingLiftDragScale, staticData->rearWingLiftDragRatio,
                                    rearWingDamage.damaged, a[4] * a[6], a[4] * a[5], d);
  // Each wing's force is split over its axle's wheels, so IntegratePhysics applies it at the hubs
  // and it also turns the body.
  wheelForces[0] += front * 0.5f;
  wheelForces[1] += front * 0.5f;
  wheelForces[2] += rear * 0.5f;
  wheelForces[3] += rear * 0.5f;
}

// Lift grows in proportion to the angle up to 3.0 at about 0.698 (40 degrees), then falls in a
// straight line to 0 at about 1.222 (70 degrees), as for a stalled wing. An angle of 1.0 gives
// about 1.27, and the sign follows the angle.
float reCarPhysics::WingCl(float angle) {
  const float alpha = FoldAngle(angle);
  const float magnitude = std::fabs(alpha);
  if (magnitude < 0.6981317f) return alpha * 4.2971835f;
  if (magnitude < 1.2217305f) return (alpha < 0.0f ? -1.0f : 1.0f) * (3.0f - 5.729578f * (magnitude - 0.6981317f));
  return 0.0f;
}

float reCarPhysics::GetFrontWingInlineCl(float angle) const {
  // A damaged wing gives no lift at all, unless damage effects are off.
  if (frontWingDamage.damaged && !damageEffectsOff) return 0.0f;
  return WingCl(angle) * staticData->frontWingLiftDragScale * staticData->frontWingLiftDragRatio *
         workshop->wingLiftDragRatioMultiplier.value;
}

float reCarPhysics::GetRearWingInlineCl(float angle) const {
  if (rearWingDamage.damaged && !damageEffectsOff) return 0.0f;
  return WingCl(angle) * staticData->rearWingLiftDragScale * staticData->rearWingLiftDragRatio *
         workshop->wingLiftDragRatioMultiplier.value;
}

// Driver aids and steering.

void reCarPhysics::AntiLockBraking() {
  absActive = false;
  if (!aiDrivingAids && !workshop->absEnabled) return;
  // Below a tenth of the pedal the scales return to 1, so that an earlier reduction does not carry
  // over to the next braking.
  if (brakePosition < 0.1f) {
    for (int i = 0; i < 4; ++i) m_wheels[i].absScale = 1.0f;
    return;
  }
  float spins[4];
  for (int i = 0; i < 4; ++i) spins[i] = m_wheels[i].angularVelocity;
  std::sort(spins, spins + 4);
  // The second fastest wheel serves as the reference: of 60, 95, 100 and 102 it is 100. One wheel
  // spinning too fast or a locked one thus does not distort it.
  const float reference = spins[2];
  const bool slow = aiDrivingAids ? reference < staticData->ABSminSpeedActive * staticData->frontWheels.inverseRadius
                                  : localVelocity.x < staticData->ABSminSpeedActive;
  if (slow) {
    for (int i = 0; i < 4; ++i) m_wheels[i].absScale = 1.0f;
    return;
  }
  const float inverse = reference != 0.0f ? 1.0f / reference : 3.4028235e+38f;
  for (int i = 0; i < 4; ++i) {
    reCarWheelState& wheel = m_wheels[i];
    // A locked wheel loses its brake entirely. As the scale is then 0, multiplying cannot raise
    // it, and it returns to 1 only when the wheel is back above the engage ratio.
    if (wheel.angularVelocity == 0.0f) {
      wheel.absScale = 0.0f;
      absActive = true;
    }
    if (wheel.angularVelocity * inverse < staticData->ABSengageWheelSpeedRatio) {
      // The cut builds up over the steps: a factor of 0.8 gives 0.8, then 0.64.
      wheel.absScale *= staticData->ABSbrakeForceReductionFactor;
      absActive = true;
    } else {
      wheel.absScale = 1.0f;
    }
  }
}

void reCarPhysics::TractionControl() {
  tractionControlActive = false;
  // An empty tank leaves a tenth of the engine's output, enough to crawl.
  if (!(workshop->GetFuelRemaining() > 0.0f)) {
    engine.outputScale = 0.1f;
    tractionControlIntervention = 0.0f;
    return;
  }
  const auto axleSlip = [&](int first, float radius) {
    const reCarWheelState& a = m_wheels[first];
    const reCarWheelState& b = m_wheels[first + 1];
    AxleSlip slip;
    // The tyres' surface speed less the speed over the ground, averaged over the axle.
    slip.longitudinal = radius * 0.5f * (a.angularVelocity + b.angularVelocity) -
                        0.5f * (a.contactVelocity * a.rollingAxis + b.contactVelocity * b.rollingAxis);
    slip.lateral = 0.5f * (a.contactVelocity * a.lateralAxis + b.contactVelocity * b.lateralAxis);
    return slip;
  };
  frontAxleSlip = axleSlip(0, staticData->frontWheels.radius);
  rearAxleSlip = axleSlip(2, staticData->rearWheels.radius);
  // Only slip beyond that of the front axle counts as wheelspin. The anti-lock brakes must have
  // run before, as their activity switches this control off.
  const float excess = std::max(0.0f, std::fabs(rearAxleSlip.longitudinal) - std::fabs(frontAxleSlip.longitudinal));
  rearSlipMagnitude = std::hypot(excess, rearAxleSlip.lateral);
  const int setting = aiDrivingAids ? 2 : workshop->tractionControlSetting;
  float& scale = engine.outputScale;
  if (setting == 0 || acceleratorPosition < 0.1f || absActive) {
    scale = 1.0f;
  } else {
    const float allowed = setting == 2 ? staticData->TC2allowableSlip : staticData->TC1allowableSlip;
    const float floor = setting == 2 ? staticData->TC2engineOutputScale : staticData->TC1engineOutputScale;
    const float speed = m_body->GetVelocity().Magnitude();
    // The reduced output rises with speed, back to full at 50 m/s: a floor of 0.4 gives 0.7 at 25.
    const float target = floor + ClampCar(speed / 50.0f, 0.0f, 1.0f) * (1.0f - floor);
    if (rearSlipMagnitude > 1.5f * allowed) {
      // Heavy slip lowers the output by a further 0.1 in each step, down to 0; the moment the slip
      // is within the allowed amount it is full again.
      scale = std::max(0.0f, scale - 0.1f);
    } else if (rearSlipMagnitude > allowed) {
      scale = target;
    } else {
      scale = 1.0f;
    }
  }
  if (scale < 1.0f) tractionControlActive = true;
  // Follows the present cut smoothly, by a twentieth of the gap in each step.
  tractionControlIntervention += 0.05f * ((1.0f - scale) - tractionControlIntervention);
}

void reCarPhysics::ObeySpeedLimit() {
  const float excess = std::fabs(localVelocity.x) - speedLimit;
  if (excess > 0.0f) {
    // The brake comes in from 3 m/s over the limit and is full at 25 over: 14 over gives 11 / 22 =
    // 0.5. The throttle is kept just above 0, so AutoGearChange does not take the pedal for
    // released.
    brakePosition = std::max(brakePosition, std::min(std::max(excess - 3.0f, 0.0f) * 0.045454547f, 1.0f));
    acceleratorPosition = 0.01f;
  }
  if (aiDrivingAids || !workshop->stabilityAssist) return;
  const float f = 0.5f * (m_wheels[0].slipDirection[0] + m_wheels[1].slipDirection[0]);
  const float r = 0.5f * (m_wheels[2].slipDirection[0] + m_wheels[3].slipDirection[0]);
  // The stability assist stays out until the mean slip of one axle passes 0.275.
  if (std::fabs(f) <= 0.275f && std::fabs(r) <= 0.275f) return;
  const auto sign = [](float v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); };
  enum { kRearSlides, kOpposite, kOther } kind = kOther;
  float cut;
  // Equal signs mean that both axles slide the same way. When the rear slides more, 0.3 against
  // 0.4 gives a cut of 0.1 / 0.25 = 0.4; when the front does, the cut is the sum of the two.
  if (sign(f) == sign(r)) {
    if (std::fabs(f) < std::fabs(r)) {
      cut = std::fabs(f - r) / 0.25f;
      kind = kRearSlides;
    } else {
      cut = std::fabs(f + r);
    }
  } else {
    cut = (std::fabs(r) - std::fabs(f)) / 0.25f;
    kind = kOpposite;
  }
  cut = ClampCar(cut, 0.0f, 2.0f);
  if (cut == 0.0f) return;
  acceleratorPosition -= cut;
  // What the throttle cannot give up goes to the brake: a throttle of 0.2 with a cut of 0.7 leaves
  // -0.5, which adds 0.5 of brake.
  if (acceleratorPosition < 0.0f) brakePosition -= acceleratorPosition;
  acceleratorPosition = ClampCar(acceleratorPosition, 0.0f, 1.0f);
  brakePosition = ClampCar(brakePosition, 0.0f, 1.0f);
  // These two cases override the cut: a sliding rear gets no throttle and at least half brake,
  // while opposite slides get neither pedal.
  if (kind == kRearSlides) {
    acceleratorPosition = 0.0f;
    brakePosition = std::max(0.5f, brakePosition);
  } else if (kind == kOpposite) {
    acceleratorPosition = 0.0f;
    brakePosition = 0.0f;
  }
  stabilityAssistActive = true;
}

void reCarPhysics::ProcessSteering() {
  if (staticData == nullptr) return;
  // With both front tyres flat the car cannot be steered.
  if (m_wheels[0].punctured && m_wheels[1].punctured) {
    steeringInput = steeringAngle = 0.0f;
    return;
  }
  const float speed = m_body->GetVelocity().Magnitude();
  const bool table = aiDrivingAids || workshop->handling == 2;
  float maximum = staticData->GetMaxSteerAngle(speed / staticData->ultimateMaxSpeed, table);
  // Gives more lock at low speed: twice the maximum at a standstill, 1.5 times at 7.5 m/s and the
  // normal one from 15 on.
  if (aiDrivingAids && steeringModeFlag) maximum *= 2.0f - std::min(1.0f, speed / 15.0f);
  // A positive input gives a negative angle.
  steeringAngle = ClampCar(-maximum * steeringInput, -maximum, maximum);
  // With the AI aids the smoothed angle moves a third of the way in each step; otherwise it equals
  // the angle itself.
  smoothedSteeringAngle = aiDrivingAids ? (steeringAngle + 2.0f * smoothedSteeringAngle) / 3.0f : steeringAngle;
}

// Puts a car that has lain overturned for more than 5 seconds back on its wheels.
void reCarPhysics::TurtleAssist() {
  const float speed = m_body->GetVelocity().Magnitude();
  const bool onItsRoof = Up(*m_body).z < -0.4f;
  // The count starts while the car lies on its roof nearly still and goes on while it tips about; a car
  // that rolled back onto its wheels, or drives off at 4 m/s, starts again from 0.
  if (speed >= 4.0f || Up(*m_body).z > 0.0f) {
    upsideDownTime = 0.0f;
  } else if (onItsRoof || upsideDownTime > 0.0f) {
    upsideDownTime += timeStep;
  }
  if (!(upsideDownTime > 5.0f)) return;
  plHeightMapResult height;
  mlVector3D position = m_body->GetPosition();
  mlVector3D n = mlVectorZ;
  // Without ground data the car is righted where it is, with the world's Z axis as up.
  if (plCollisionScene::GetHeightMapData(height, position, nullptr)) {
    position.z -= height.height;
    n = height.normal;
  }
  // The heading from before the step is laid onto the ground plane, so the righted car faces the
  // way it did.
  mlVector3D lateral = mlVectorCross(n, previousHeading);
  lateral.NormaliseSafe();
  mlVector3D forward = mlVectorCross(lateral, n);
  forward.NormaliseSafe();
  m_body->SetOrientation(mlQuaternionFromRotationMatrix(mlMatrix3x3(forward, lateral, n)));
  m_body->SetPosition(position);
  ClearCorePhysicsState();
  upsideDownTime = 0.0f;
}
