/*
 * Gives positional voices a common front: a setter or playback command calls RequiresFraming with
 * its own name, then passes its arguments to the Do operation that the driver class overrides. Two
 * things happen here besides forwarding: loudness is clamped, and the position behaviour is
 * remembered. Counters follow the voices' construction and destruction and the calls to Play and
 * Stop.
 */
#include "sound/library/AU_Voice3D.h"

#include "sound/library/AU_AudioDeviceBase.h"
#include "sound/library/AU_PerformanceManager.h"

#include <algorithm>

// A new voice has no behaviour and so uses its plain position until SetPositionBehaviour is
// called.
auVoice3D::auVoice3D(auAudioDeviceBase& device, unsigned int attributes)
    : m_device(device), m_attributes(attributes), m_positionBehaviour(nullptr) {
  auPerformanceManager::IncrementCounterValue(auPerformanceCounter_Voice3DCount, 1);
}

// Does not delete the behaviour, and does not call Stop: a Do call from here would reach this
// class's empty version.
auVoice3D::~auVoice3D() {
  auPerformanceManager::DecrementCounterValue(auPerformanceCounter_Voice3DCount, 1);
}

void auVoice3D::SetPosition(const mlVector3D& position) {
  auAudioDeviceBase::RequiresFraming("auVoice3D::SetPosition");
  DoSetPosition(position);
}

void auVoice3D::SetPositionBehaviour(auPositionBehaviour* behaviour) {
  auAudioDeviceBase::RequiresFraming("auVoice3D::SetPositionBehaviour");
  // Stored before the driver class is told, so an override that calls GetPositionBehaviour already
  // sees the new one. The pointer is kept, so the behaviour must stay alive until it is replaced
  // or the voice is gone.
  m_positionBehaviour = behaviour;
  DoSetPositionBehaviour(behaviour);
}

// Only forwards: a behaviour set earlier stays stored, and which of the two counts is up to the
// override.
void auVoice3D::SetBoxPosition(const mlTransform& transform, const mlVector3D& halfExtents) {
  auAudioDeviceBase::RequiresFraming("auVoice3D::SetBoxPosition");
  DoSetBoxPosition(transform, halfExtents);
}

void auVoice3D::SetVelocity(const mlVector3D& velocity) {
  auAudioDeviceBase::RequiresFraming("auVoice3D::SetVelocity");
  DoSetVelocity(velocity);
}

void auVoice3D::SetPitchBend(float pitchBend) {
  auAudioDeviceBase::RequiresFraming("auVoice3D::SetPitchBend");
  DoSetPitchBend(pitchBend);
}

void auVoice3D::SetLoudness(float loudness) {
  auAudioDeviceBase::RequiresFraming("auVoice3D::SetLoudness");
  // Limits the value before the driver class sees it: 1.5 becomes 1 and -0.2 becomes 0. Overrides
  // of DoSetLoudness can rely on this when called through here.
  DoSetLoudness(std::clamp(loudness, 0.0f, 1.0f));
}

// Passed on without a check, so zero or negative distances reach the override.
void auVoice3D::SetMinDistance(float distance) {
  auAudioDeviceBase::RequiresFraming("auVoice3D::SetMinDistance");
  DoSetMinDistance(distance);
}

void auVoice3D::SetTone(const qorString& name) {
  auAudioDeviceBase::RequiresFraming("auVoice3D::SetTone");
  DoSetTone(name);
}

// The two levels keep their order and are not clamped, unlike the loudness.
void auVoice3D::SetEffectsMixLevel(float level1, float level2) {
  auAudioDeviceBase::RequiresFraming("auVoice3D::SetEffectsMixLevel");
  DoSetEffectsMixLevel(level1, level2);
}

void auVoice3D::SetPriorityGroup(int group) {
  auAudioDeviceBase::RequiresFraming("auVoice3D::SetPriorityGroup");
  DoSetPriorityGroup(group);
}

void auVoice3D::SetDopplerState(bool enabled) {
  auAudioDeviceBase::RequiresFraming("auVoice3D::SetDopplerState");
  DoSetDopplerState(enabled);
}

// The microphone is not remembered here; an override that keeps the pointer depends on the
// microphone staying alive.
void auVoice3D::SetPreferredMicrophone(const auMicrophone3D* microphone) {
  auAudioDeviceBase::RequiresFraming("auVoice3D::SetPreferredMicrophone");
  DoSetPreferredMicrophone(microphone);
}

// Adds one to the playing count per call, before DoPlay; IsDevicePlaying is the query for what the
// driver itself reports.
void auVoice3D::Play() {
  auAudioDeviceBase::RequiresFraming("auVoice3D::Play");
  auPerformanceManager::IncrementCounterValue(auPerformanceCounter_Voice3DPlayingCount, 1);
  DoPlay();
}

// Lowers the count by one per call, so it should answer an earlier Play.
void auVoice3D::Stop() {
  auAudioDeviceBase::RequiresFraming("auVoice3D::Stop");
  auPerformanceManager::DecrementCounterValue(auPerformanceCounter_Voice3DPlayingCount, 1);
  DoStop();
}

void auVoice3D::Rewind() {
  auAudioDeviceBase::RequiresFraming("auVoice3D::Rewind");
  DoRewind();
}

// Leaves the playing count as it is, as does Unpause: a paused voice still counts as playing.
void auVoice3D::Pause() {
  auAudioDeviceBase::RequiresFraming("auVoice3D::Pause");
  DoPause();
}

void auVoice3D::Unpause() {
  auAudioDeviceBase::RequiresFraming("auVoice3D::Unpause");
  DoUnpause();
}

// `slave` is passed on without a null check and is not stored or owned here.
void auVoice3D::ConnectMIDIChannelSlave(int channel, auVoice3D* slave) {
  auAudioDeviceBase::RequiresFraming("auVoice3D::ConnectMIDIChannelSlave");
  DoConnectMIDIChannelSlave(channel, slave);
}
