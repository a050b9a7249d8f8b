/*
 * Wraps a gmEngineSoundImpl that is created with the object and passes the car's state, Tick, Play
 * and Stop straight on to it. The forwarding methods reach it through Impl, which tests the
 * pointer first, so a call made after ReleaseImpl ends in a fatal error that names the operation.
 * Code that may run after the release can test GetImpl for null.
 */
#include "sound/game/GM_EngineSound.h"

#include "foundation/support/QOR_FatalError.h"
#include "sound/game/GM_EngineSoundImpl.h"

gmEngineSound::gmEngineSound() : m_impl(new gmEngineSoundImpl()) {}

gmEngineSound::~gmEngineSound() {
  ReleaseImpl();
}

// Clearing the pointer lets Impl notice the release, and it makes a second call, such as the
// destructor's after an early release by a derived class, do nothing.
void gmEngineSound::ReleaseImpl() {
  delete m_impl;
  m_impl = nullptr;
}

// The operation name is used only in the message, so it should match the calling method. The
// reference is valid until ReleaseImpl runs.
gmEngineSoundImpl& gmEngineSound::Impl(const char* operation) const {
  if (!m_impl) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gmEngineSound::%s: the engine sound has no implementation\n", operation));
    qorFatalErrorMinimal();
  }
  return *m_impl;
}

void gmEngineSound::SetMinEngineVelocity(float velocity) {
  Impl("SetMinEngineVelocity").SetMinEngineVelocity(velocity);
}

void gmEngineSound::SetEngineVelocityRange(float range) {
  Impl("SetEngineVelocityRange").SetEngineVelocityRange(range);
}

void gmEngineSound::SetMatrix(const mlMatrix3x4& matrix) {
  Impl("SetMatrix").SetMatrix(matrix);
}

void gmEngineSound::SetVelocity(const mlVector3D& velocity) {
  Impl("SetVelocity").SetVelocity(velocity);
}

void gmEngineSound::SetEngineVelocity(float velocity) {
  Impl("SetEngineVelocity").SetEngineVelocity(velocity);
}

void gmEngineSound::SetAccelerator(float accelerator) {
  Impl("SetAccelerator").SetAccelerator(accelerator);
}

void gmEngineSound::SetFwdVelocity(float velocity) {
  Impl("SetFwdVelocity").SetFwdVelocity(velocity);
}

void gmEngineSound::SetGear(int gear) {
  Impl("SetGear").SetGear(gear);
}

void gmEngineSound::SetSlipStreamValue(float value) {
  Impl("SetSlipStreamValue").SetSlipStreamValue(value);
}

void gmEngineSound::SetTractionControlLevel(float level) {
  Impl("SetTractionControlLevel").SetTractionControlLevel(level);
}

void gmEngineSound::SetViewID(int id) {
  Impl("SetViewID").SetViewID(id);
}

void gmEngineSound::SetDistanceToMic(float distance) {
  Impl("SetDistanceToMic").SetDistanceToMic(distance);
}

float gmEngineSound::GetDistanceToMic() {
  return Impl("GetDistanceToMic").GetDistanceToMic();
}

void gmEngineSound::SetCameraPosition(int position) {
  Impl("SetCameraPosition").SetCameraPosition(position);
}

void gmEngineSound::Tick(float dt) {
  Impl("Tick").Tick(dt);
}

void gmEngineSound::Play() {
  Impl("Play").PlayEngineSound();
}

void gmEngineSound::Stop() {
  Impl("Stop").StopSound();
}

void gmEngineSound::SetLoudness(float loudness) {
  Impl("SetLoudness").SetLoudness(loudness);
}
