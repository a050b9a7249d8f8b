// One simulated car: its physics, handling data, driver input and engine sound, simulated each frame in one
// of four drive modes (driven, flown, disabled, slave) after its physics was set up from the handling file.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"

class gmMorphonEngineSound;
class reCarPhysics;
class reCarPhysicsInput;
class reCarPhysicsWorkshop;
class reCarStaticData;

class reCar {
 public:
  enum DriveMode { DM_DRIVE, DM_FLY, DM_DISABLED, DM_SLAVE };
  enum PhysicsMode { PM_PLAYER = 3, PM_NONE = 4 };

  // Whether cars built from now on get their physics at construction; set by the car physics manager.
  static bool s_allocateAllMembersAtConstruction;

  reCar();
  virtual ~reCar();
  reCar(const reCar&) = delete;
  reCar& operator=(const reCar&) = delete;

  // Names, modes, the handling data and physics set-up, the input, and the engine sound bound to the
  // character's engine (0 Brisko, 1 Valcor, 2 Medrix) over the handling's engine speeds.
  void Initialise(const qorString& handlingName, const qorString& second, const qorString& third, DriveMode driveMode,
                  PhysicsMode physicsMode, const qorString* alternativeName, bool loadFlag,
                  reCarPhysicsWorkshop* workshop, int engineType);
  // Only PM_PLAYER sets anything up; any other mode is fatal.
  void SetPhysicsMode(PhysicsMode mode, reCarPhysicsWorkshop* workshop);
  // Nothing when unchanged. Entering DM_DRIVE registers the collision entity at the stored position and
  // starts the engine sound; entering DM_DISABLED stops the sound and drops the entity.
  void SetDriveMode(DriveMode mode);
  void Update(float dt);
  void PostCollisionUpdate();
  void TeleportCar(const mlVector3D& position, const mlQuaternion& orientation, bool putOnGround);
  void InitiateRollingStart(float speed);
  // The drawn car sits 2 cm low at rest and rises to 10 cm up at 90 m/s.
  void CalculateVisualZOffset();

  DriveMode GetDriveMode() const { return driveMode; }
  PhysicsMode GetPhysicsMode() const { return physicsMode; }
  reCarPhysics* GetPhysics() const { return physics; }
  reCarStaticData* GetStaticData() const { return staticData; }
  reCarPhysicsInput* GetInput() const { return input; }
  gmMorphonEngineSound* GetEngineSound() const { return engineSound; }

  mlVector3D position;
  DriveMode driveMode;
  PhysicsMode physicsMode;
  reCarStaticData* staticData;
  reCarPhysics* physics;
  reCarPhysicsInput* input;
  gmMorphonEngineSound* engineSound;
  bool loadFlag;
  qorString handlingName;
  qorString alternativeName;
  qorString extraNames[2];
  float visualHeightOffset;
  mlVector3D visualPosition;
  void* owner;
};
