/*
 * Puts a common front on streamed audio: an operation calls RequiresFraming with its own name,
 * then hands its arguments to the matching Do operation, which the driver class overrides.
 * Construction and destruction keep the count of existing streams, and Play and Stop adjust the
 * count of playing ones. No stream state is kept here beyond the device and the attributes, so
 * buffering, looping and tune position are up to the driver class.
 */
#include "sound/library/AU_MusicStream.h"

#include "sound/library/AU_AudioDeviceBase.h"
#include "sound/library/AU_PerformanceManager.h"

// Counting here covers streams of any driver class, since their constructors run this one first.
auMusicStream::auMusicStream(auAudioDeviceBase& device, unsigned int attributes)
    : m_device(device), m_attributes(attributes) {
  auPerformanceManager::IncrementCounterValue(auPerformanceCounter_MusicStreamCount, 1);
}

// By now the derived part is already destroyed, so a Do call from here would reach this class's
// empty version. A driver class must therefore do its own closing in its own destructor.
auMusicStream::~auMusicStream() {
  auPerformanceManager::DecrementCounterValue(auPerformanceCounter_MusicStreamCount, 1);
}

void auMusicStream::Open(const qorString& fileName) {
  auAudioDeviceBase::RequiresFraming("auMusicStream::Open");
  DoOpen(fileName);
}

void auMusicStream::Close() {
  auAudioDeviceBase::RequiresFraming("auMusicStream::Close");
  DoClose();
}

// `size` is passed on without a check, and the attribute bit for fed streams is not tested here.
void auMusicStream::OpenForStreamData(int size) {
  auAudioDeviceBase::RequiresFraming("auMusicStream::OpenForStreamData");
  DoOpenForStreamData(size);
}

// Only the pointer and the size are handed on; nothing is copied at this level, so how long the
// block must stay valid depends on the override.
void auMusicStream::SendStreamData(void* data, int size) {
  auAudioDeviceBase::RequiresFraming("auMusicStream::SendStreamData");
  DoSendStreamData(data, size);
}

void auMusicStream::FlushStreamData() {
  auAudioDeviceBase::RequiresFraming("auMusicStream::FlushStreamData");
  DoFlushStreamData();
}

// The playing count goes up by one per call, before the driver class acts; it follows calls and
// not the status that the driver reports.
void auMusicStream::Play() {
  auAudioDeviceBase::RequiresFraming("auMusicStream::Play");
  auPerformanceManager::IncrementCounterValue(auPerformanceCounter_MusicStreamPlayingCount, 1);
  DoPlay();
}

// Takes back the one that Play added, so calls to Play and Stop should come in pairs for the count
// to hold.
void auMusicStream::Stop() {
  auAudioDeviceBase::RequiresFraming("auMusicStream::Stop");
  auPerformanceManager::DecrementCounterValue(auPerformanceCounter_MusicStreamPlayingCount, 1);
  DoStop();
}

void auMusicStream::SetPitchBend(float pitchBend) {
  auAudioDeviceBase::RequiresFraming("auMusicStream::SetPitchBend");
  DoSetPitchBend(pitchBend);
}

// Unlike the 3-D voice's SetLoudness, this does not clamp the value.
void auMusicStream::SetLoudness(float loudness) {
  auAudioDeviceBase::RequiresFraming("auMusicStream::SetLoudness");
  DoSetLoudness(loudness);
}

void auMusicStream::SetChannelLoudness(int channel, float loudness, float pan) {
  auAudioDeviceBase::RequiresFraming("auMusicStream::SetChannelLoudness");
  DoSetChannelLoudness(channel, loudness, pan);
}

void auMusicStream::ReserveBufferSpace(int a, int b) {
  auAudioDeviceBase::RequiresFraming("auMusicStream::ReserveBufferSpace");
  DoReserveBufferSpace(a, b);
}

void auMusicStream::ReserveChannels(int count) {
  auAudioDeviceBase::RequiresFraming("auMusicStream::ReserveChannels");
  DoReserveChannels(count);
}

void auMusicStream::SetLooping(bool looping) {
  auAudioDeviceBase::RequiresFraming("auMusicStream::SetLooping");
  DoSetLooping(looping);
}

// `now` is not acted on here; the override decides how it affects the moment of the change.
void auMusicStream::SwitchTune(const qorString& name, bool now) {
  auAudioDeviceBase::RequiresFraming("auMusicStream::SwitchTune");
  DoSwitchTune(name, now);
}

void auMusicStream::SetCurrentTunePartIndex(int index) {
  auAudioDeviceBase::RequiresFraming("auMusicStream::SetCurrentTunePartIndex");
  DoSetCurrentTunePartIndex(index);
}

void auMusicStream::SetBufferOptions(int a, int b) {
  auAudioDeviceBase::RequiresFraming("auMusicStream::SetBufferOptions");
  DoSetBufferOptions(a, b);
}

void auMusicStream::WaitUntilSynchronised() {
  auAudioDeviceBase::RequiresFraming("auMusicStream::WaitUntilSynchronised");
  DoWaitUntilSynchronised();
}
