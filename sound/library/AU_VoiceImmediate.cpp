/*
 * Forms the public face of a non-positional voice: each control call passes its own name to the
 * device's framing check and then hands its arguments to the matching protected Do hook, where a
 * derived class does the platform work. Only loudness is altered on the way. Two performance
 * counters are kept alongside, one for voices in existence and one for voices playing, so derived
 * classes need not count anything themselves.
 */
#include "sound/library/AU_VoiceImmediate.h"

#include "sound/library/AU_AudioDeviceBase.h"
#include "sound/library/AU_PerformanceManager.h"

#include <algorithm>

auVoiceImmediate::auVoiceImmediate(auAudioDeviceBase& device, unsigned int attributes)
    : m_device(device), m_attributes(attributes) {
  auPerformanceManager::IncrementCounterValue(auPerformanceCounter_VoiceImmediateCount, 1);
}

auVoiceImmediate::~auVoiceImmediate() {
  // Balances the constructor's increment, so the counter holds the number of voices now alive.
  auPerformanceManager::DecrementCounterValue(auPerformanceCounter_VoiceImmediateCount, 1);
}

void auVoiceImmediate::SetPitchBend(float pitchBend) {
  auAudioDeviceBase::RequiresFraming("auVoiceImmediate::SetPitchBend");
  DoSetPitchBend(pitchBend);
}

void auVoiceImmediate::SetLoudness(float loudness) {
  auAudioDeviceBase::RequiresFraming("auVoiceImmediate::SetLoudness");
  // Hooks receive a loudness already in range: 1.5 arrives as 1.0 and -0.2 as 0.0.
  DoSetLoudness(std::clamp(loudness, 0.0f, 1.0f));
}

void auVoiceImmediate::SetPan(float pan) {
  auAudioDeviceBase::RequiresFraming("auVoiceImmediate::SetPan");
  // Unlike loudness, the pan is passed on unclamped, so an override must not assume that it lies
  // in -1..1.
  DoSetPan(pan);
}

void auVoiceImmediate::SetAngle(float angle) {
  auAudioDeviceBase::RequiresFraming("auVoiceImmediate::SetAngle");
  DoSetAngle(angle);
}

void auVoiceImmediate::SetTone(const qorString& name) {
  auAudioDeviceBase::RequiresFraming("auVoiceImmediate::SetTone");
  DoSetTone(name);
}

void auVoiceImmediate::SetEffectsMixLevel(float level1, float level2) {
  auAudioDeviceBase::RequiresFraming("auVoiceImmediate::SetEffectsMixLevel");
  DoSetEffectsMixLevel(level1, level2);
}

void auVoiceImmediate::Play() {
  auAudioDeviceBase::RequiresFraming("auVoiceImmediate::Play");
  // The count follows calls, not what the device is really playing, so it is right only while Play
  // and Stop calls come in pairs.
  auPerformanceManager::IncrementCounterValue(auPerformanceCounter_VoiceImmediatePlayingCount, 1);
  DoPlay();
}

void auVoiceImmediate::Stop() {
  auAudioDeviceBase::RequiresFraming("auVoiceImmediate::Stop");
  auPerformanceManager::DecrementCounterValue(auPerformanceCounter_VoiceImmediatePlayingCount, 1);
  DoStop();
}

void auVoiceImmediate::Rewind() {
  auAudioDeviceBase::RequiresFraming("auVoiceImmediate::Rewind");
  DoRewind();
}

void auVoiceImmediate::Pause() {
  auAudioDeviceBase::RequiresFraming("auVoiceImmediate::Pause");
  DoPause();
}

void auVoiceImmediate::Unpause() {
  auAudioDeviceBase::RequiresFraming("auVoiceImmediate::Unpause");
  DoUnpause();
}

void auVoiceImmediate::ConnectMIDIChannelSlave(int channel, auVoiceImmediate* slave) {
  auAudioDeviceBase::RequiresFraming("auVoiceImmediate::ConnectMIDIChannelSlave");
  DoConnectMIDIChannelSlave(channel, slave);
}
