/*
 * Copies a car's physics state into the engine sound implementation on each tick, through a
 * registered reader function, once Initialise has bound the car and set the speed range.
 */
#include "sound/game/GM_MorphonEngineSound.h"

#include "sound/game/GM_EngineSoundDatabase.h"
#include "sound/game/GM_EngineSoundImpl.h"

gmMorphonEngineSound::CarStateReader gmMorphonEngineSound::s_readCarState = nullptr;

gmMorphonEngineSound::gmMorphonEngineSound() : m_car(nullptr) {}

gmMorphonEngineSound::~gmMorphonEngineSound() = default;

void gmMorphonEngineSound::Initialise(reCar* car, const gmMorphonEngineSound_SetupData* setup, int viewID) {
  if (!setup) {
    m_car = nullptr;
    return;
  }
  m_car = car;
  gmEngineSoundImpl& impl = Impl("Initialise");
  // Without a database or a record for the character no engine data is set, but the speed range
  // and view ID still are.
  if (gmEngineSoundDatabase* database = gmEngineSoundDatabase::GetInstance())
    if (gmEngineSoundData* data = database->GetEngineSoundData(setup->character)) impl.SetEngineSoundData(data);
  impl.SetMinEngineVelocity(setup->minEngineSpeed);
  // Passed as a width: speeds from 1000 to 6000 give 5000.
  impl.SetEngineVelocityRange(setup->maxEngineSpeed - setup->minEngineSpeed);
  impl.SetViewID(viewID);
}

void gmMorphonEngineSound::Tick(float dt) {
  gmEngineSoundImpl& impl = Impl("Tick");
  if (!m_car) return;
  if (s_readCarState) {
    gmMorphonEngineSound_CarState state;
    s_readCarState(*m_car, state);
    impl.SetMatrix(state.bodyMatrix);
    impl.SetVelocity(state.bodyVelocity);
    impl.SetEngineVelocity(state.engineSpeed);
    impl.SetFwdVelocity(state.forwardSpeed);
    // Neutral is played as first gear with its own throttle value; reverse, -1, passes through
    // unchanged.
    if (state.gear != 0) {
      impl.SetGear(state.gear);
      impl.SetAccelerator(state.throttle);
    } else {
      impl.SetGear(1);
      impl.SetAccelerator(state.neutralThrottle);
    }
  }
  impl.Tick(dt);
}
