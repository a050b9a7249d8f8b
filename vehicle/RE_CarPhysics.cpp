#include "vehicle/RE_CarPhysics.h"

#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSnapshot.h"
#include "foundation/maths/ML_Matrix3x3.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/util/UT_Localisation.h"
#include "vehicle/RE_CarPhysicsWorkshop.h"
#include "vehicle/RE_CarPhysicsWorkshopData.h"
#include "vehicle/RE_CarStaticData.h"
#include "vehicle/RE_GameServices.h"
#include "vehicle/RE_TrackPhysicsData.h"
#include "vehicle/RE_VersionManager.h"

#include <cmath>

namespace {

constexpr float kDefaultTimeStep = 0.016666668f;
constexpr float kNoSpeedLimit = 1.7014117e+37f;
constexpr int kProbeIgnoreMask = 0xc0440;
constexpr int kProbeTypeMask = 0xd011018;
constexpr float kFullTankWeight = 110.0f;
constexpr float kFuelWeightPerUnit = 0.75f;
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

mlVector3D Componentwise(const mlVector3D& a, const mlVector3D& b) {
  return mlVector3D(a.x * b.x, a.y * b.y, a.z * b.z);
}

}  // namespace

reCarPhysics::reCarPhysics()
    : staticData(nullptr),
      workshop(nullptr),
      m_body(std::make_unique<reCarBody>()),
      m_wheels(std::make_unique<reCarWheelState[]>(4)),
      m_snapshot(std::make_unique<plCollisionSnapshot>(400, 10)) {
  SetZero();
}

reCarPhysics::~reCarPhysics() = default;

void reCarPhysics::Initialise(reCarStaticData* data, reCarPhysicsWorkshop* newWorkshop) {
  workshop = newWorkshop;
  staticData = data;
  for (int i = 0; i < 4; ++i) {
    m_wheels[i].InitialiseInternalPointers(&data->wheels[i], i < 2 ? &data->frontWheels : &data->rearWheels, data,
                                           workshop);
  }
  workshop->SetReferenceData(data, this);
  trip.measuredEfficiency = data->fuelEfficiency;
  m_body->SetMaxAngularSpeed(6.2831855f);
  ReInitialise();
  const int version = reVersionManager::CurrentVersionNumber();
  const reCarPhysicsWorkshopData* limits = reCarPhysicsWorkshopData::GetInstance();
  const reTrackPhysicsData* track = reTrackPhysicsData::GetInstance();
  if (limits == nullptr || limits->version != version || track == nullptr || track->version != version) {
    qorFatalErrorMinimal();
  }
  timeWarpEnabled = true;
  warpRampStart = 1.0f;
  warpRampTime = 15.0f;
  warpRampEnd = 1.0f;
  warpScale = 1.0f;
  timeWarp = 1.0f;
  float lateral = 0.0f, longitudinal = 0.0f;
  for (const carWheel& wheel : data->wheels) {
    lateral += std::fabs(wheel.position.y);
    longitudinal += std::fabs(wheel.position.x);
  }
  trackWidth = 0.5f * lateral;
  wheelBase = 0.5f * longitudinal;
}

void reCarPhysics::ReInitialise() {
  if (staticData->physicsVersion != reVersionManager::CurrentVersionNumber()) qorFatalErrorMinimal();
  workshop->SetReferenceData(staticData, this);
  trip.measuredEfficiency = staticData->fuelEfficiency;
  SetCarMass();
  m_body->SetCenterOfMassOffset(staticData->centreOfMass);
  m_body->SetMaxSpeed(staticData->ultimateMaxSpeed);
}

void reCarPhysics::SetZero() {
  staticData = nullptr;
  aiDrivingAids = false;
  timeWarpEnabled = true;
  trackWidth = 0.0f;
  wheelBase = 0.0f;
  SetZeroState();
}

void reCarPhysics::ClearCorePhysicsState() {
  m_body->SetVelocity(mlVector3DZero);
  m_body->SetAngularVelocity(mlVector3DZero);
  m_body->SetAngularMomentum(mlVector3DZero);
}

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
  initialised = true;
  steeringInput = acceleratorPosition = brakePosition = handbrakePosition = pitchControl = 0.0f;
  boost = false;
  steeringAngle = smoothedSteeringAngle = 0.0f;
  wheelsOnGround = 0;
  neutralRequest = false;
  speedLimit = kNoSpeedLimit;
  gear = 0;
  dragScale = 1.0f;
  driveTorqueScale = 1.0f;
  collisionCount = 0;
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
  antiRollLatch = antiPitchLatch = false;
  damageEffectsOff = false;
  lastPosition.SetZero();
  teleportState = 0;
  totalForce.SetZero();
  totalTorque.SetZero();
  acceleration.SetZero();
  localAcceleration.SetZero();
  localVelocity.SetZero();
  for (int i = 0; i < 4; ++i) m_wheels[i].SetZeroState();
}

void reCarPhysics::Reset() {
  SetZeroState();
  SetCarMass();
  speedLimit = staticData->ultimateMaxSpeed;
  AccessoryUpdate(timeStep);
}

void reCarPhysics::SetDisabledState() {
  steeringAngle = smoothedSteeringAngle = 0.0f;
  for (int i = 0; i < 4; ++i) m_wheels[i].SetDisabledState();
}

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
  if (trip.fuelUsed > 0.0f) trip.measuredEfficiency = trip.distance / trip.fuelUsed;
  trip.rangeLeft = workshop->GetFuelRemaining() * trip.measuredEfficiency;
  SetCarMass();
}

void reCarPhysics::AccessoryUpdate(float t) {
  CalculateTyreWear(t);
  UpdateFuelUse(t);
}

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
    if (s > 0.5f) w *= 1.0f + staticData->tyreSlipWearIncrease * 2.0f * (s - 0.5f);
    sum += w;
  }
  for (int i = 0; i < 4; ++i) {
    float& wear = m_wheels[i].wear;
    wear += (i < 2 ? 0.275f : 0.225f) * sum;
    if (wear > 1.0f) wear = 1.0f;
  }
}

void reCarPhysics::WheelDamage() {
  if (!workshop->damageEnabled) return;
  for (int i = 0; i < 4; ++i) m_wheels[i].sag = 0.0f;
  for (int i = 0; i < 4; ++i) {
    if (!m_wheels[i].punctured) continue;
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
    wheel.rollingResistance += p * 0.2f * wheel.load * (fade < 1.0f ? fade : 1.0f);
  }
}

void reCarPhysics::GenerateWheelStates() {
  m_snapshot->Reset();
  const int savedMask = plCollisionScene::s_geometryIgnoreMask;
  plCollisionScene::s_geometryIgnoreMask = kProbeIgnoreMask;
  const mlVector3D position = m_body->GetPosition();
  const mlVector3D reach(0.0f, 0.0f, 2.0f);
  const float radius = 0.5f * (staticData->collisionBoxMax - staticData->collisionBoxMin).Magnitude();
  plCollisionScene::GetCollisionSnapshotSweptSphere(*m_snapshot, position + reach, position - reach, radius);
  plCollisionManager::GetCollisionSnapshotSweptSphere(*m_snapshot, position + reach, position - reach, radius,
                                                      kProbeTypeMask);
  const float a = steeringAngle;
  const float steer[4] = {a < 0.0f ? 0.75f * a : a, a < 0.0f ? a : 0.75f * a, 0.0f, 0.0f};
  for (int i = 0; i < 4; ++i) m_wheels[i].GenerateWheelState(m_body->GetMatrix(), steer[i], m_snapshot.get());
  plCollisionScene::s_geometryIgnoreMask = savedMask;
  wheelsOnGround = 0;
  const mlVector3D centre = m_body->GetCenterOfMass();
  for (int i = 0; i < 4; ++i) {
    reCarWheelState& wheel = m_wheels[i];
    if (wheel.onGround) ++wheelsOnGround;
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
  if (slipMeasure == 0.0f) slipLatch = true;
  if (slipMeasure == 1.0f) slipLatch = false;
  const float threshold = slipLatch ? 21.0f : 16.0f;
  slipMeasure = (std::hypot(localVelocity.x, localVelocity.y) - threshold) / 3.0f;
  if (largestSkid > slipMeasure) slipMeasure = largestSkid;
  slipMeasure = ClampCar(slipMeasure, 0.0f, 1.0f);
}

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
  wheel.suspensionCompression = x;
  return ClampCar(0.1f * sum, 0.0f, maxForce);
}

void reCarPhysics::SuspensionBottomOut(int i, WheelBottomOutInfo& info) {
  reCarWheelState& wheel = m_wheels[i];
  if (wheel.contactVelocity * wheel.groundNormal > 0.0f) return;
  const float j = m_body->GetBaseCollisionImpulse(wheel.hubPosition, wheel.groundNormal);
  const mlVector3D impulse = wheel.groundNormal * (j * 1.01f);
  info.linearImpulse += impulse;
  info.angularImpulse += mlVectorCross(wheel.hubPosition - m_body->GetCenterOfMass(), impulse);
  ++info.count;
  const float penetration = -wheel.axle->springUpperLimit - wheel.suspensionLength;
  if (penetration > info.deepestPenetration) info.deepestPenetration = penetration;
}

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
    wheel.suspensionForce *= 2.0f / 3.0f;
  }
}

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
    const float cap = share * (a.suspensionForce + b.suspensionForce) * 0.5f;
    if (f > cap) f = cap;
    if (a.suspensionCompression < b.suspensionCompression) f = -f;
    a.suspensionForce = a.suspensionForce + f > 0.0f ? a.suspensionForce + f : 0.0f;
    b.suspensionForce = b.suspensionForce - f > 0.0f ? b.suspensionForce - f : 0.0f;
    wheelForces[2 * pair + 1] += Up(*m_body) * (f * 0.5f);
    wheelForces[2 * pair] -= Up(*m_body) * (f * 0.5f);
  }
}

void reCarPhysics::CalculateWheelLoads() {
  const reCarStaticData& data = *staticData;
  const float weight = kGravity * m_body->GetMass();
  const float xF = data.frontWheels.offset.x, xR = data.rearWheels.offset.x, xC = data.centreOfMass.x;
  float d = std::fabs(xF - xC) + std::fabs(xR - xC);
  if (d == 0.0f) d = 0.01f;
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
  const float h = (m_body->GetCenterOfMass() - p) * n;
  const float sp = mlVectorZ * Forward(*m_body);
  const float sr = mlVectorZ * Lateral(*m_body);
  const mlVector3D a = localAcceleration * 0.034013603f;
  const float level = std::sqrt(1.0f - sp * sp > 0.0f ? 1.0f - sp * sp : 0.0f);
  float lF = weight * (aF * (level + a.z - 1.0f) - (h / d) * (sp + a.x));
  float lR = weight * (aR * (level + a.z - 1.0f) + (h / d) * (sp + a.x));
  const float hC = hF + (hR - hF) * std::fabs(xF - xC) / d;
  float s = tF * kF + tR * kR;
  if (s == 0.0f) s = 0.01f;
  float yF = weight / tF * (hC * tF * kF / s + aF * hF) * (a.y + sr);
  float yR = weight / tR * (hC * tR * kR / s + aR * hR) * (a.y + sr);
  lF = ClampCar(lF, -10.0f * weight, 10.0f * weight);
  lR = ClampCar(lR, -10.0f * weight, 10.0f * weight);
  yF = ClampCar(yF, -10.0f * weight, 10.0f * weight);
  yR = ClampCar(yR, -10.0f * weight, 10.0f * weight);
  const float change[4] = {0.5f * lF - yF, 0.5f * lF + yF, 0.5f * lR - yR, 0.5f * lR + yR};
  for (int i = 0; i < 4; ++i) {
    reCarWheelState& wheel = m_wheels[i];
    const float target = wheel.nominalLoad + change[i];
    wheel.load = ((target > 0.0f ? target : 0.0f) + 6.0f * wheel.load) / 7.0f;
  }
}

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

void reCarPhysics::StartUpdate(float dt) {
  timeWarp = timeWarpEnabled ? CalculateTimeWarp(dt) : 1.0f;
  timeStep = dt * timeWarp;
  inverseTimeStep = 1.0f / timeStep;
  for (mlVector3D& force : wheelForces) force.SetZero();
  bodyForce.SetZero();
  collisionCount = 0;
  teleportState = teleportState == 1 ? 2 : 0;
  if (!workshop->damageEnabled) {
    for (int i = 0; i < 4; ++i) {
      m_wheels[i].punctured = false;
      m_wheels[i].deterioration = 0.0f;
    }
  }
}

void reCarPhysics::RollResistance() {
  float resistance = 0.0f;
  if (wheelsOnGround > 0 && acceleratorPosition <= 0.0f && brakePosition <= 0.0f) {
    const float fade = 0.1f * (localVelocity.x - 0.1f > 0.0f ? localVelocity.x - 0.1f : 0.0f);
    resistance = (fade < 1.0f ? fade : 1.0f) * kGravity * 0.25f * staticData->tyreRollResistance * m_body->GetMass();
  }
  for (int i = 0; i < 4; ++i) m_wheels[i].rollingResistance = resistance;
}

void reCarPhysics::ApplyWheelForces() {
  if (wheelsOnGround == 0) return;
  for (int i = 0; i < 4; ++i) {
    const reCarWheelState& wheel = m_wheels[i];
    float drive = wheel.longitudinalForce;
    if (i < 2 && brakePosition <= 0.0f) drive = 0.0f;
    if (i >= 2 && gear == 0) drive = 0.0f;
    drive -= wheel.rollingResistance;
    wheelForces[i] +=
        wheel.rollingAxis * drive + wheel.lateralAxis * wheel.lateralForce + wheel.groundNormal * wheel.suspensionForce;
  }
}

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
  const mlVector3D up = reGetGameServices().getUpVector(m_body->GetPosition());
  bodyForce += up * (-kGravity * m_body->GetMass());
}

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
  totalForce = m_body->GetForce();
  totalTorque = torqueBefore + torque;
  acceleration = totalForce * (1.0f / m_body->GetMass());
  localAcceleration = m_body->GetMatrix().TransformVectorByTranspose(acceleration);
  m_body->Tick(timeStep);
  localVelocity = m_body->GetMatrix().TransformVectorByTranspose(m_body->GetVelocity());
  speedRatio = m_body->GetVelocity().Magnitude() * 0.008333334f;
}

void reCarPhysics::CalculateDriveTrainVelocities() {
  // Until the drive train joins, every wheel spins as an undriven wheel under its tyre force.
  for (int i = 0; i < 4; ++i) m_wheels[i].CalculateVelocity(timeStep);
}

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
  StartUpdate(dt);
  Suspension();
  CalculateWheelLoads();
  for (int i = 0; i < 4; ++i) m_wheels[i].CalculateGripCircle();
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
  CalculateDriveTrainVelocities();
  for (int i = 0; i < 4; ++i) m_wheels[i].CalculateWheelRollAngles(timeStep);
  AccessoryUpdate(timeStep);
  RateDamping();
}

void reCarPhysics::UpdateSlave(float dt) {
  if (!(dt > 0.0f)) return;
  StartUpdate(dt);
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
    wheel.CalculateWheelRollAngles(timeStep);
  }
  AccessoryUpdate(timeStep);
}

void reCarPhysics::UpdateFly(float dt) {
  if (!(dt > 0.0f)) return;
  const mlVector3D w = m_body->GetAngularVelocity();
  const mlVector3D forward = Forward(*m_body), lateral = Lateral(*m_body), up = Up(*m_body);
  const float yaw = -2.0f * steeringInput - up * w;
  const float pitch = -2.0f * pitchControl - lateral * w;
  const float roll = -16.0f * lateral.z - 16.0f * (forward * w);
  m_body->AccelerateAngular(forward * roll + lateral * pitch + up * yaw);
  bodyForce += (forward * ((acceleratorPosition - brakePosition) * 100.0f) - m_body->GetVelocity()) * m_body->GetMass();
  m_body->AddForce(bodyForce);
  bodyForce.SetZero();
  m_body->Tick(dt);
  teleportState = 2;
}

void reCarPhysics::UpdateDisabled(float) {}

void reCarPhysics::PostCollisionUpdate() {
  GenerateWheelStates();
  CalculateWheelSlipAngles();
}

void reCarPhysics::TeleportCar(const mlVector3D& position, const mlQuaternion& orientation) {
  m_body->SetOrientation(orientation);
  m_body->SetPosition(position);
  lastPosition = position;
  ++teleportState;
}

void reCarPhysics::PutOnGround() {
  reGroundHeightResult result;
  const mlVector3D position = m_body->GetPosition();
  if (!reGetGameServices().getHeightAtPoint(result, position, mlVectorZ)) return;
  mlVector3D placed = position;
  placed.z = position.z - result.height + 0.06f;
  m_body->SetPosition(placed);

  const mlVector3D n = result.normal;
  mlVector3D lateral = mlVectorCross(n, Forward(*m_body));
  lateral.NormaliseSafe();
  mlVector3D forward = mlVectorCross(lateral, n);
  forward.NormaliseSafe();
  mlMatrix3x3 axes(forward, lateral, n);
  m_body->SetOrientation(mlQuaternionFromRotationMatrix(axes));
  m_body->SetPosition(placed);

  timeStep = utLocalisation::GetTimeStep();
  inverseTimeStep = 1.0f / timeStep;
  for (int i = 0; i < 4; ++i) {
    m_wheels[i].angularVelocity = 0.0f;
    m_wheels[i].contactVelocity.SetZero();
  }
  for (int step = 0; step < kSettlingSteps; ++step) {
    launchWarp = false;
    Update(timeStep);
    GenerateWheelStates();
    CalculateWheelSlipAngles();
    for (int i = 0; i < 4; ++i) m_wheels[i].slipRatio = 0.0f;
  }
  lastPosition = m_body->GetPosition();
  ClearCorePhysicsState();
}
