// The rigid-body simulation of one car: a body with mass and inertia on four wheels with suspension and
// tyres. Each step gathers every force into accumulators, integrates the body once and then derives the
// wheels' state for the next step. The engine, aerodynamics, driver aids and collision response join later;
// until then the car is in neutral with no drive, brakes or aerodynamic forces.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "vehicle/RE_CarBody.h"
#include "vehicle/RE_CarWheelState.h"

#include <memory>

class plCollisionSnapshot;
class reCarPhysicsWorkshop;
class reCarStaticData;

class reCarPhysics {
 public:
  static constexpr float kGravity = 29.4000015f;

  // What one Suspension call gathers of the wheels that bottomed out.
  struct WheelBottomOutInfo {
    int count = 0;
    float deepestPenetration = 0.0f;
    mlVector3D linearImpulse{0.0f, 0.0f, 0.0f};
    mlVector3D angularImpulse{0.0f, 0.0f, 0.0f};
  };
  struct TripRecord {
    float distance = 0.0f;
    float fuelUsed = 0.0f;
    float measuredEfficiency = 1000.0f;
    float rangeLeft = 0.0f;
  };

  reCarPhysics();
  ~reCarPhysics();
  reCarPhysics(const reCarPhysics&) = delete;
  reCarPhysics& operator=(const reCarPhysics&) = delete;

  // Binds the handling data and the workshop; fatal when the handling, workshop or track data carry another
  // version than the physics version.
  void Initialise(reCarStaticData* data, reCarPhysicsWorkshop* workshop);
  void ReInitialise();
  void SetZero();
  void SetZeroState();
  void Reset();
  void SetDisabledState();
  void ClearCorePhysicsState();

  void Update(float dt);
  void UpdateSlave(float dt);
  void UpdateFly(float dt);
  void UpdateDisabled(float dt);
  void PostCollisionUpdate();

  void TeleportCar(const mlVector3D& position, const mlQuaternion& orientation);
  void PutOnGround();

  void SetCarMass();
  void UpdateFuelUse(float t);
  void AccessoryUpdate(float t);

  void GenerateWheelStates();
  void CalculateWheelSlipAngles();
  void CalculateTyreWear(float dt);
  void WheelDamage();

  void Suspension();
  void Suspension(int i, WheelBottomOutInfo& info);
  float GetSuspensionForce(int i, float x, float maxForce);
  void SuspensionBottomOut(int i, WheelBottomOutInfo& info);
  void ResolveSuspensionBottomOut(const WheelBottomOutInfo& info);
  void CalculateWheelLoads();
  void ApplyAntiRoll();
  void ApplyAntiPitch();

  void StartUpdate(float dt);
  float CalculateTimeWarp(float dt);
  void RollResistance();
  void ApplyWheelForces();
  // The boost force at a forward speed (m/s): 50000 N to 150 km/h, falling to 0 at 200 km/h.
  static float BoostForce(float forwardSpeed);
  void ApplyBoost();
  void ApplyGravity();
  void GroundViscosityEffect();
  void IntegratePhysics();
  void CalculateDriveTrainVelocities();
  void RateDamping();

  reCarBody& Body() { return *m_body; }
  reCarWheelState& Wheel(int i) { return m_wheels[i]; }
  float GetSteeringAngle() const { return steeringAngle; }

  reCarStaticData* staticData;
  reCarPhysicsWorkshop* workshop;
  bool aiDrivingAids;
  bool launchWarp;
  bool timeWarpEnabled;
  float warpRampStart, warpRampTime, warpRampEnd, warpScale;
  float timeWarp;
  float timeStep;
  float inverseTimeStep;
  bool initialised;
  float steeringInput;
  float acceleratorPosition;
  float brakePosition;
  float handbrakePosition;
  float pitchControl;
  bool boost;
  float steeringAngle;
  float smoothedSteeringAngle;
  int wheelsOnGround;
  bool neutralRequest;
  float speedLimit;
  int gear;  // 0 neutral: the drive train joins later
  float dragScale;
  float driveTorqueScale;
  int collisionCount;
  TripRecord trip;
  mlVector3D previousHeading;
  float speedRatio;
  bool slipLatch;
  float slipMeasure;
  mlVector3D wheelForces[4];
  mlVector3D bodyForce;
  float upsideDownTime;
  bool frozen;
  bool antiRollLatch;
  bool antiPitchLatch;
  float trackWidth;
  float wheelBase;
  bool damageEffectsOff;
  mlVector3D lastPosition;
  int teleportState;
  mlVector3D totalForce;
  mlVector3D totalTorque;
  mlVector3D acceleration;
  mlVector3D localAcceleration;
  mlVector3D localVelocity;

 private:
  std::unique_ptr<reCarBody> m_body;
  std::unique_ptr<reCarWheelState[]> m_wheels;
  std::unique_ptr<plCollisionSnapshot> m_snapshot;
};
