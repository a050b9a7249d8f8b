// The limits of every tunable quantity of the workshops, read from "workshopData.txt".
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/support/QOR_String.h"

class pkSerialiser;

class reCarPhysicsWorkshopData {
 public:
  // The limits in file order.
  enum Limit {
    Limit_FrontWingAngle,
    Limit_RearWingAngle,
    Limit_BrakeBalance,
    Limit_FrontStiffness,
    Limit_RearStiffness,
    Limit_FrontCompression,
    Limit_RearCompression,
    Limit_FrontRebound,
    Limit_RearRebound,
    Limit_FrontRollBar,
    Limit_RearRollBar,
    Limit_FinalDriveRatio,
    Limit_EngineTorque,
    Limit_BrakeDeaccel,
    Limit_Grip,
    Limit_WingLiftDragRatio,
    Limit_LaunchControl,
    Limit_Count
  };

  reCarPhysicsWorkshopData();
  ~reCarPhysicsWorkshopData();
  reCarPhysicsWorkshopData(const reCarPhysicsWorkshopData&) = delete;
  reCarPhysicsWorkshopData& operator=(const reCarPhysicsWorkshopData&) = delete;

  static reCarPhysicsWorkshopData* GetInstance() { return s_instance; }

  void SetZero();
  // The physics directory + fileName; fatal when it cannot be read. Wing angle limits become radians.
  bool Load(const qorString& fileName);
  bool Serialise(pkSerialiser& serialiser);

  int version;
  mlVector2D limits[Limit_Count];

 private:
  static reCarPhysicsWorkshopData* s_instance;
};
