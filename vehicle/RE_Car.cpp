/*
 * Owns one car's physics, handling data, input and engine sound, and passes each frame on to them.
 * Initialise loads the handling data and sets the physics up from it before the input and the
 * sound are bound. In each frame Update runs the step that fits the drive mode, and
 * PostCollisionUpdate then probes the ground and copies the body's position back. The stored
 * position is thus a copy of the physics body's, refreshed after each operation here that moves
 * the car.
 */
#include "vehicle/RE_Car.h"

#include "foundation/support/QOR_FatalError.h"
#include "sound/game/GM_MorphonEngineSound.h"
#include "vehicle/RE_CarPhysics.h"
#include "vehicle/RE_CarPhysicsInput.h"
#include "vehicle/RE_CarStaticData.h"
#include "vehicle/RE_GameServices.h"

#include <algorithm>

bool reCar::s_allocateAllMembersAtConstruction = true;

namespace {

constexpr std::size_t kNameCapacity = 30;

// What the engine sound reads of a car each tick.
void ReadCarState(const reCar& car, gmMorphonEngineSound_CarState& state) {
  const reCarPhysics* physics = car.GetPhysics();
  // Without physics the state stays as the caller passed it in.
  if (physics == nullptr) return;
  state.bodyMatrix = physics->Body().GetMatrix();
  state.bodyVelocity = physics->Body().GetVelocity();
  // In revolutions a minute, as the sound's engine speed range is given.
  state.engineSpeed = physics->engine.engineRpm;
  state.gear = physics->engine.gear;
  state.throttle = physics->acceleratorPosition;
  state.neutralThrottle = physics->acceleratorPosition;
  state.forwardSpeed = physics->localVelocity.x;
}

}  // namespace

// The physics exists from here on only when the static flag is set; otherwise the pointer stays
// null, which Update and PostCollisionUpdate test for. The state reader is set through the sound's
// class, so each new car sets the same function again.
reCar::reCar()
    : position(0.0f, 0.0f, 0.0f),
      driveMode(DM_DRIVE),
      physicsMode(PM_NONE),
      staticData(nullptr),
      physics(nullptr),
      input(nullptr),
      engineSound(nullptr),
      loadFlag(true),
      visualHeightOffset(0.0f),
      visualPosition(0.0f, 0.0f, 0.0f),
      owner(nullptr) {
  if (s_allocateAllMembersAtConstruction) physics = new reCarPhysics(this);
  staticData = new reCarStaticData();
  input = new reCarPhysicsInput();
  engineSound = new gmMorphonEngineSound();
  gmMorphonEngineSound::SetCarStateReader(&ReadCarState);
  for (qorString* name : {&handlingName, &alternativeName, &extraNames[0], &extraNames[1]}) {
    name->reserve(kNameCapacity);
  }
}

// Deletes in the reverse order of construction. Deleting the physics also takes its collision
// entity out of the collision manager.
reCar::~reCar() {
  delete engineSound;
  engineSound = nullptr;
  delete input;
  input = nullptr;
  delete staticData;
  staticData = nullptr;
  delete physics;
  physics = nullptr;
}

// The second and third names are ignored and both extra names emptied. A new car already holds
// DM_DRIVE, so asking for that mode returns at once from SetDriveMode. The sound's set-up must
// follow SetPhysicsMode, which loads the engine data it reads.
void reCar::Initialise(const qorString& name, const qorString&, const qorString&, DriveMode newDriveMode,
                       PhysicsMode newPhysicsMode, const qorString* alternative, bool newLoadFlag,
                       reCarPhysicsWorkshop* workshop, int engineType) {
  handlingName = name;
  if (alternative != nullptr) alternativeName = *alternative;
  extraNames[0].clear();
  extraNames[1].clear();
  loadFlag = newLoadFlag;
  SetDriveMode(newDriveMode);
  SetPhysicsMode(newPhysicsMode, workshop);
  input->SetZero();
  input->SetInternalPointers(physics);
  gmMorphonEngineSound_SetupData setup;
  setup.character = engineType;
  // idleVel is a fraction of maxRPM: 0.2 of 15000 gives a lowest speed of 3000 rpm.
  setup.minEngineSpeed = staticData->engine.idleVel * staticData->engine.maxRPM;
  setup.maxEngineSpeed = staticData->engine.maxRPM;
  engineSound->Initialise(this, &setup, reGetGameServices().getViewIndex(owner));
}

void reCar::SetPhysicsMode(PhysicsMode mode, reCarPhysicsWorkshop* workshop) {
  if (mode != PM_PLAYER) qorFatalErrorMinimal();
  physicsMode = mode;
  // Must be read before Load, since it tells a first set-up from a repeated one. A repeat keeps
  // the pointers and the workshop the physics already has, and the workshop passed in is not used.
  const bool reload = staticData->Loaded();
  staticData->Load(handlingName, extraNames[0], extraNames[1], true, loadFlag);
  if (reload) {
    physics->ReInitialise(reCarPhysics::kPlayerMaterialName);
  } else {
    physics->Initialise(staticData, workshop, reCarPhysics::kPlayerMaterialName);
  }
  physics->speedLimit = staticData->ultimateMaxSpeed;
  physics->EnableAIDrivingAids(false);
}

// DM_FLY and DM_SLAVE only store the mode. On entering DM_DRIVE the entity is created before the
// teleport, so that the physics can tell it of the jump.
void reCar::SetDriveMode(DriveMode mode) {
  if (mode == driveMode) return;
  if (mode == DM_DRIVE) {
    physics->CreateCollisionEntity();
    physics->TeleportCar(position, physics->Body().GetOrientation());
    input->SetZero();
    physics->ClearCorePhysicsState();
    engineSound->Play();
  } else if (mode == DM_DISABLED) {
    engineSound->Stop();
    physics->SetDisabledState();
    physics->DestroyCollisionEntity();
  }
  driveMode = mode;
}

void reCar::Update(float dt) {
  if (physics == nullptr || !physics->initialised || physics->staticData == nullptr) return;
  input->Update();
  physics->speedLimit = physics->GetGear() == -1 ? staticData->maxReverseSpeed : staticData->ultimateMaxSpeed;
  // Taken before the step, so that TurtleAssist can set an overturned car back on its wheels along
  // the heading it had.
  physics->previousHeading = physics->Body().GetMatrix().row0;
  switch (driveMode) {
    case DM_DISABLED:
      physics->UpdateDisabled(dt);
      break;
    case DM_SLAVE:
      physics->UpdateSlave(dt);
      break;
    case DM_DRIVE:
      physics->Update(dt);
      engineSound->Tick(dt);
      break;
    case DM_FLY:
      physics->UpdateFly(dt);
      break;
  }
}

void reCar::PostCollisionUpdate() {
  if (physics == nullptr) return;
  // A flying or disabled car needs no wheel probes, but its position is still copied.
  if (driveMode == DM_DRIVE || driveMode == DM_SLAVE) physics->PostCollisionUpdate();
  position = physics->Body().GetPosition();
  CalculateVisualZOffset();
}

// Reset comes first because it zeroes the teleport state that the physics' TeleportCar then counts
// up. The position is read back at the end, as PutOnGround moves the body.
void reCar::TeleportCar(const mlVector3D& newPosition, const mlQuaternion& orientation, bool putOnGround) {
  physics->Reset();
  input->SetZero();
  physics->TeleportCar(newPosition, orientation);
  if (putOnGround) physics->PutOnGround();
  position = physics->Body().GetPosition();
  CalculateVisualZOffset();
}

void reCar::InitiateRollingStart(float speed) {
  physics->InitiateRollingStart(speed);
  position = physics->Body().GetPosition();
}

void reCar::CalculateVisualZOffset() {
  const float s = physics->Body().GetVelocity().Magnitude() / 90.0f;
  // At 45 m/s s is 0.5, so the offset is -0.02 + 0.12 * 0.25 = 0.01. The cap holds it at 0.10 from
  // 90 m/s on.
  visualHeightOffset = -0.02f + 0.12f * std::min(s * s, 1.0f);
  visualPosition = position + physics->Body().GetMatrix().row2 * visualHeightOffset;
}
