// The engine sound of the player robot's vehicle form: driven each tick from the state of the car it is
// bound to. The vehicle layer registers, at start-up, how a car's state is read.
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "sound/game/GM_EngineSound.h"

class reCar;

// What the car passes when it binds its sound.
struct gmMorphonEngineSound_SetupData {
  int character;  // 0 Brisko, 1 Valcor, 2 Medrix
  float minEngineSpeed;
  float maxEngineSpeed;
};

// The car's physics state that the sound reads each tick.
struct gmMorphonEngineSound_CarState {
  mlMatrix3x4 bodyMatrix = mlMatrix3x4Identity;
  mlVector3D bodyVelocity = mlVector3DZero;
  float engineSpeed = 0.0f;
  int gear = 0;  // 0 neutral, -1 reverse
  float throttle = 0.0f;
  float neutralThrottle = 0.0f;  // the throttle value used in neutral
  float forwardSpeed = 0.0f;
};

class gmMorphonEngineSound : public gmEngineSound {
 public:
  using CarStateReader = void (*)(const reCar& car, gmMorphonEngineSound_CarState& state);

  gmMorphonEngineSound();
  ~gmMorphonEngineSound() override;

  // With setup data: drive the sound from `car`, bind the character's record when the database holds one,
  // set the engine speed range and the view ID. Without: forget the car (the sound is not driven).
  void Initialise(reCar* car, const gmMorphonEngineSound_SetupData* setup, int viewID);
  // With a car bound: reads its state (when a reader is registered) and ticks the implementation.
  void Tick(float dt) override;

  reCar* GetCar() const { return m_car; }
  static void SetCarStateReader(CarStateReader reader) { s_readCarState = reader; }

 private:
  reCar* m_car;

  static CarStateReader s_readCarState;
};
