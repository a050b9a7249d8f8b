// The rigid-body simulation of one car: a body with mass and inertia on four wheels with suspension and
// tyres, an engine with clutch, gearbox and differential, brakes, driver aids and aerodynamic drag, and the
// collision entity through which the collision pass moves it. Each step gathers every force into
// accumulators, integrates the body once and then derives the wheels' and drive train's state for the next.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"
#include "vehicle/RE_CarBody.h"
#include "vehicle/RE_CarCollisionInfo.h"
#include "vehicle/RE_CarEngineState.h"
#include "vehicle/RE_CarWheelState.h"

#include <memory>

class plCollisionEntity;
class plCollisionMaterial;
class plCollisionModelBox;
class plCollisionModelPath;
class plCollisionSnapshot;
class reCar;
class reCarPhysics_CollisionHandler;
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

  static constexpr int kCollisionRecords = 10;
  // The collision material of a player's car.
  static constexpr const char* kPlayerMaterialName = "CarPhysicsPlayer";
  static constexpr float kCollisionTorqueAttenuation = 0.1f;
  // Slip velocities of one axle: along and across the wheels.
  struct AxleSlip {
    float longitudinal = 0.0f;
    float lateral = 0.0f;
  };
  struct WingDamage {
    float amount = 0.0f;
    bool damaged = false;
  };

  explicit reCarPhysics(reCar* car = nullptr);
  ~reCarPhysics();
  reCarPhysics(const reCarPhysics&) = delete;
  reCarPhysics& operator=(const reCarPhysics&) = delete;

  // Binds the handling data and the workshop and creates the collision entity in the named material (when
  // the collision manager runs); fatal when the handling, workshop or track data carry another version than
  // the physics version, or when the material does not exist.
  void Initialise(reCarStaticData* data, reCarPhysicsWorkshop* workshop,
                  const qorString& materialName = kPlayerMaterialName);
  void ReInitialise(const qorString& materialName = kPlayerMaterialName);
  // The entity the collision pass moves the body with, anew from the body, the path and the material.
  void CreateCollisionEntity();
  void DestroyCollisionEntity();
  plCollisionEntity* GetCollisionEntity() const { return m_entity; }
  reCarPhysics_CollisionHandler* GetCollisionHandler() const { return m_handler.get(); }
  // The record of a contact of this step, null outside 0..9.
  const reCarCollisionInfo* GetCollisionInfo(int i) const;
  void EnableAIDrivingAids(bool on) { aiDrivingAids = on; }
  void SetAccelPosition(float position) { acceleratorPosition = position; }
  void SetBrakePosition(float position) { brakePosition = position; }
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
  void InitiateRollingStart(float speed);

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

  // Engine and drive train.
  void GearShift(int newGear);
  void AutoGearChange();
  void CalculatePropulsionForce();
  void CalculateBrakeForce();

  // Aerodynamics.
  void AerodynamicForces();
  float GetFrontWingInlineCl(float angle) const;
  float GetRearWingInlineCl(float angle) const;

  // Driver aids and steering.
  void AntiLockBraking();
  void TractionControl();
  void ObeySpeedLimit();
  void ProcessSteering();
  void TurtleAssist();

  reCarBody& Body() { return *m_body; }
  const reCarBody& Body() const { return *m_body; }
  int GetGear() const { return engine.gear; }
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
  reCarEngineState engine;
  bool neutralRequest;
  float speedLimit;
  bool tractionControlActive;
  float tractionControlIntervention;
  bool absActive;
  float dragScale;
  float driveTorqueScale;
  int collisionCount;
  reCarCollisionInfo collisionRecords[kCollisionRecords];
  TripRecord trip;
  mlVector3D previousHeading;
  float speedRatio;
  bool slipLatch;
  float slipMeasure;
  mlVector3D wheelForces[4];
  mlVector3D bodyForce;
  float upsideDownTime;
  bool frozen;
  bool gearboxLock;
  bool antiRollLatch;
  bool antiPitchLatch;
  bool steeringModeFlag;
  float trackWidth;
  float wheelBase;
  float aeroAreas[7];
  bool damageEffectsOff;
  WingDamage frontWingDamage;
  WingDamage rearWingDamage;
  float rearSlipMagnitude;
  AxleSlip frontAxleSlip;
  AxleSlip rearAxleSlip;
  mlVector3D lastPosition;
  int teleportState;
  mlVector3D totalForce;
  mlVector3D totalTorque;
  mlVector3D acceleration;
  mlVector3D localAcceleration;
  mlVector3D localVelocity;
  bool stabilityAssistActive;
  reCar* car;

 private:
  // A wing's lift coefficient at an angle of attack, before its own scale, ratio and multiplier.
  static float WingCl(float angle);
  // One wing's drag and side force, from its drag and side areas.
  mlVector3D WingForce(const mlVector3D& air, const mlVector3D& side, float angle, float scale, float ratio,
                       bool damaged, float dragArea, float sideArea, float dragScaleNow) const;

  std::unique_ptr<reCarBody> m_body;
  std::unique_ptr<reCarWheelState[]> m_wheels;
  std::unique_ptr<plCollisionModelBox> m_box;
  std::unique_ptr<plCollisionModelPath> m_path;
  std::unique_ptr<reCarPhysics_CollisionHandler> m_handler;
  plCollisionEntity* m_entity;
  plCollisionMaterial* m_material;
  std::unique_ptr<plCollisionSnapshot> m_snapshot;
};
