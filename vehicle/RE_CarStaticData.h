// Everything about one car that does not change while it drives, read from its handling file ("physics\"
// + name + ".txt"), converted once into metres, kilograms, seconds and radians and completed by the
// precalculations that derive per-wheel geometry, suspension damping, axle load shares and wing tables.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"
#include "vehicle/RE_CarEngine.h"
#include "vehicle/RE_CarWheel.h"
#include "vehicle/RE_CarWheelPair.h"

#include <vector>

class pkSerialiser;

// The n entries equally spaced over 0..1, interpolated; below the first index the first entry, from the
// last index on the last entry; an empty table gives 0.
float GetTableValue(int n, const float* table, float x);
float GetTableValue(const std::vector<float>& table, float x);

class reCarStaticData {
 public:
  static constexpr int kMaxSteerAngleEntries = 20;
  static constexpr int kMaxAnalogStickEntries = 11;
  static constexpr int kBrakeFactors = 8;
  static constexpr int kWingTableEntries = 45;
  // A handling file is read whole into a buffer of this size.
  static constexpr int kFileBufferSize = 10240;
  // The simulation's gravity as the weights are formed with it, and the suspension's stiffness scale.
  static constexpr float kGravity = 29.400002f;
  static constexpr float kStiffnessScale = 29400.002f;
  static constexpr float kDegreesToRadians = 0.0174532924f;

  // Tyre compounds in the workshop's order.
  enum TyreCompound { Tyre_SoftSlick, Tyre_HardSlick, Tyre_Wet, Tyre_Intermediate, Tyre_Count };
  struct TyreCompoundData {
    float gripDry = 0.0f;
    float gripWet = 0.0f;
    float gripWornDry = 0.0f;
    float gripWornWet = 0.0f;
    float wornDistanceDry = 0.0f;
    float wornDistanceWet = 0.0f;
  };
  struct Suspension {
    float stiffness = 0.0f;
    float dampingCompression = 0.0f;
    float dampingRebound = 0.0f;
    float rollBarStiffness = 0.0f;
    float adjust = 0.0f;
  };

  reCarStaticData();

  void Initialise();
  bool Loaded() const { return physicsVersion > 0; }

  // fromDatabase: the database's record named by the physics directory + name, adjusted and precalculated
  // (fatal when there is none). Otherwise the handling file from disc, converted, not precalculated.
  bool Load(const qorString& name, const qorString& second, const qorString& directory, bool fromDatabase,
            bool keepBase);
  bool LoadFromDisk(const qorString& fileName);
  bool Serialise(pkSerialiser& serialiser);
  void ConvertToInternalPhysicsFormat();
  void DoPrecalculations();
  void PreCalculateAerodynamicTables();

  float GetMaxSteerAngle(float normalisedSpeed, bool tableMode) const;
  float GetPotentialBrakeForceNormalised(float x) const;
  float ComputeColdGrip(float d) const;
  float ComputeWornGrip(float d) const;

  int physicsVersion;
  qorString physicsName;
  qorString carName;
  float ultimateMaxSpeed;
  float maxReverseSpeed;
  float mass;
  mlVector3D inertiaDimensions;
  mlVector3D inertiaPerUnitMass;
  mlVector3D centreMassOffset;
  mlVector3D centreOfMass;
  float brakeTravelRate;
  float brakeGForce;
  float brakeBalance;
  float brakeFactors[kBrakeFactors];
  float maxSteerAngleScaleFactor;
  std::vector<float> maxSteerAngles;
  carWheelPair frontWheels;
  carWheelPair rearWheels;
  carWheel wheels[4];
  float accelTravelRate;
  carEngine engine;
  float tyreRollResistance;
  float bodyInlineDragCoef;
  float bodySideDragCoef;
  float bodyInlineLiftCoef;
  float frontWingAttackAngle;
  float frontWingLiftDragRatio;
  float frontWingLiftDragScale;
  float frontWingPeakFactor;
  float frontWingStallAngle;
  float frontWingTable[kWingTableEntries];
  float rearWingAttackAngle;
  float rearWingLiftDragRatio;
  float rearWingLiftDragScale;
  float rearWingPeakFactor;
  float rearWingStallAngle;
  float rearWingTable[kWingTableEntries];
  Suspension frontSuspension;
  Suspension rearSuspension;
  float dragMultiplier;
  float wetDragMultiplier;
  float slipStreamWakeLength;
  float slipStreamWakeDivergenceAngle;
  float cosWakeDivergenceAngle;
  float slipStreamWakeDragMultiplier;
  mlVector3D collisionBoxMin;
  mlVector3D collisionBoxMax;
  mlVector3D collisionBoxMinScale;
  mlVector3D collisionBoxMaxScale;
  float groundCoefRest;
  float groundCoefFric;
  float fuelTankCapacity;
  float fuelEfficiency;
  float steerRate;
  float steerRateAtMaxSpeed;
  float steerReturnRate;
  float steerReturnRateAtMaxSpeed;
  float steerReturnRateTimeModifier;
  float steerReturnRatePlayer;
  float steerReturnRatePlayerAtMaxSpeed;
  float steerAnalogTimeToNewPosition;
  float steerAnalogTimeToNewPositionAtMaxSpeed;
  float ABSminSpeedActive;
  float ABSengageWheelSpeedRatio;
  float ABSbrakeForceReductionFactor;
  float TC1engineOutputScale;
  float TC1allowableSlip;
  float TC2engineOutputScale;
  float TC2allowableSlip;
  float LCmaxSpeed;
  float LCeffectiveness;
  std::vector<float> steerAnalogStickMapping;
  float wornTyreDistance;
  float tyreSlipWearIncrease;
  float grassGripMultiplier;
  TyreCompoundData tyres[Tyre_Count];
  float gripLevelWhenCold;
  float normalisedDistanceWhenWarm;
  float wearA;
  float wearB;
  float wearC;
  float cosSteepestGrippingSlope;

 private:
  void SerialiseAxle(pkSerialiser& serialiser, const char* prefix, carWheelPair& axle);
  void SerialiseSuspension(pkSerialiser& serialiser, const char* side, const char* axleName, Suspension& suspension,
                           carWheelPair& axle);
};
