// One wheel of a simulated car: where it touches the ground, how it spins, the load it carries, how it slips
// and what forces its tyre makes. The tyre is a combined-slip model: slip ratio and slip angle scaled by the
// tyre's stiffnesses into one normalised slip, whose force curve is shared between the two directions.
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Vector3D.h"

class carWheel;
class carWheelPair;
class plCollisionSnapshot;
class plPhysics;
class reCarPhysicsWorkshop;
class reCarStaticData;

class reCarWheelState {
 public:
  reCarWheelState();

  void InitialiseInternalPointers(carWheel* wheel, carWheelPair* axle, reCarStaticData* staticData,
                                  reCarPhysicsWorkshop* workshop);
  void SetZeroState();
  void SetDisabledState();
  void SetDeterioration(float value) { deterioration = value; }

  // The ground probe: a line from 2 m above the hub to 2 m below it, along the body's up axis.
  void GenerateWheelState(const mlMatrix3x4& body, float steerAngle, const plCollisionSnapshot* snapshot);
  void CalculateWheelSlipAngles();
  // The grip factor of the ground under the wheel: workshop grip, surface grip, grass; 0.001 on ground
  // steeper than the handling data's steepest gripping slope.
  float GripFactor() const;
  void CalculateGripCircle();
  void CalculateTyreForces(const plPhysics* body, float dt) { TyreForcesMagicFormula(body, dt); }
  void TyreForcesMagicFormula(const plPhysics* body, float dt);
  // The spin of an undriven wheel under its brake and tyre force.
  void CalculateVelocity(float dt);
  void CalculateWheelRollAngles(float dt);
  float SkiddingRate() const;

  // The share of the friction limit the tyre gives at normalised slip sigma: rising from 0, near 1 at 2.5,
  // 0.82 in a full slide.
  static float ForceFraction(float sigma);

  carWheelPair* axle;
  carWheel* wheel;
  reCarStaticData* staticData;
  reCarPhysicsWorkshop* workshop;
  mlVector3D contactVelocity;
  mlVector3D hubPosition;
  mlVector3D contactPosition;
  mlVector3D groundNormal;
  mlVector3D lateralAxis;
  mlVector3D rollingAxis;
  unsigned int surfaceType;
  unsigned int previousSurfaceType;
  int missCount;
  bool onGround;
  bool bottomedOut;
  bool locked;
  bool punctured;
  float suspensionLength;
  float groundHeight;
  float suspensionCompression;
  float sag;
  float suspensionForce;
  float rollAngle;
  float skid;
  float grip;
  float angularVelocity;
  float previousAngularVelocity;
  float slipDirection[2];  // lateral, longitudinal
  float slipRatio;
  float wear;
  float longitudinalForce;
  float absScale;
  float load;
  float lateralForce;
  float gripCircle;
  float rollingResistance;
  float driveTorque;
  float brakeTorque;
  float nominalLoad;
  float deterioration;
};
