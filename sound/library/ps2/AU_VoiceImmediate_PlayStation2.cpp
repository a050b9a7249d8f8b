/*
 * Records the settings of a voice that has no position and marks it dirty with each change. Once a
 * frame EnqueuePlayingState sends the pending requests, then, if the voice is updated and dirty,
 * has InternalRefresh work out the volumes and sends them in one record. The volume getters
 * therefore show the last refresh, not the latest setter call.
 */
#include "sound/library/ps2/AU_VoiceImmediate_PlayStation2.h"

#include "sound/library/ps2/AU_AudioDevice_PlayStation2.h"
#include "sound/library/ps2/AU_VolumeCalculator_PS2.h"

namespace auVoiceImmediatePS2Impl {

// Attribute bit passed to the driver as the voice flag.
constexpr unsigned int kVoiceFlagAttribute = 0x01;
// Below this loudness both volumes are set to exactly 0.
constexpr float kSilentLoudness = 0.001f;
// The largest positive 15-bit signed volume, 0x3FFF.
constexpr float kFullScale = 16383.0f;
// Immediate voices all share one priority key.
constexpr int kPriorityKey = 9;

}  // namespace auVoiceImmediatePS2Impl

// The dirty mark starts clear, so a new voice sends no volumes until a setter or request sets it.
auVoiceImmediate_PlayStation2::auVoiceImmediate_PlayStation2(auAudioDevice_PlayStation2& device,
                                                             unsigned int attributes)
    : auVoiceImmediate(device, attributes),
      m_handle(auAudioDevice_PlayStation2::GetNewHandle()),
      m_pitchBend(1.0f),
      m_loudness(1.0f),
      m_panOrAngle(0.0f),
      m_dirty(false),
      m_angleMode(false),
      m_leftVolume(0),
      m_rightVolume(0),
      m_effectsMix1(0.0f),
      m_effectsMix2(1.0f) {
  auVoicePlayState_PS2::SendCreate(m_handle, (attributes & auVoiceImmediatePS2Impl::kVoiceFlagAttribute) != 0);
}

auVoiceImmediate_PlayStation2::~auVoiceImmediate_PlayStation2() {
  auVoicePlayState_PS2::SendDestroy(m_handle);
}

auAudioDevice_PlayStation2& auVoiceImmediate_PlayStation2::Device() const {
  return static_cast<auAudioDevice_PlayStation2&>(GetDevice());
}

void auVoiceImmediate_PlayStation2::DoSetPitchBend(float pitchBend) {
  m_pitchBend = pitchBend;
  m_dirty = true;
}

void auVoiceImmediate_PlayStation2::DoSetLoudness(float loudness) {
  m_loudness = loudness;
  m_dirty = true;
}

void auVoiceImmediate_PlayStation2::DoSetPan(float pan) {
  // Pan and angle share this field, so the later call replaces the other and m_angleMode tells how
  // to read it.
  m_panOrAngle = pan;
  m_angleMode = false;
  m_dirty = true;
}

void auVoiceImmediate_PlayStation2::DoSetAngle(float angle) {
  m_panOrAngle = angle;
  m_angleMode = true;
  m_dirty = true;
}

void auVoiceImmediate_PlayStation2::DoSetTone(const qorString& name) {
  auVoicePlayState_PS2::SendTone(Device(), m_handle, name);
  m_toneName = name;
  m_dirty = true;
}

void auVoiceImmediate_PlayStation2::DoSetEffectsMixLevel(float level1, float level2) {
  m_effectsMix1 = level1;
  m_effectsMix2 = level2;
  m_dirty = true;
}

void auVoiceImmediate_PlayStation2::DoPlay() {
  m_state.Play();
  // Marked even if no setting changed, so that the volumes go out in the same frame as the play
  // request.
  m_dirty = true;
}

void auVoiceImmediate_PlayStation2::DoStop() {
  m_state.Stop();
  m_dirty = true;
}

void auVoiceImmediate_PlayStation2::DoRewind() {
  m_state.rewindPending = true;
  m_dirty = true;
}

void auVoiceImmediate_PlayStation2::DoPause() {
  m_state.paused = true;
  // Pausing sends no request of its own: it reaches the driver only as an update with zero volumes
  // and zero pitch, so the mark is needed.
  m_dirty = true;
}

void auVoiceImmediate_PlayStation2::DoUnpause() {
  m_state.paused = false;
  // The last update may have carried the zeros of the pause; the mark makes the real values go out
  // again.
  m_dirty = true;
}

bool auVoiceImmediate_PlayStation2::DoIsDevicePlaying() const {
  return Device().IsDevicePlaying(m_handle);
}

bool auVoiceImmediate_PlayStation2::DoIsSequencerRunning() const {
  return Device().IsSequencerRunning(m_handle);
}

void auVoiceImmediate_PlayStation2::DoConnectMIDIChannelSlave(int channel, auVoiceImmediate* slave) {
  if (!slave) return;
  auto* other = static_cast<auVoiceImmediate_PlayStation2*>(slave);
  auVoicePlayState_PS2::SendConnectMIDIChannelSlave(m_handle, channel, other->m_handle);
  // Lets the slave's volumes be sent without a Play call on it.
  other->m_state.midiSlave = true;
}

void auVoiceImmediate_PlayStation2::InternalRefresh() {
  using namespace auVoiceImmediatePS2Impl;
  if (m_state.paused || m_loudness < kSilentLoudness) {
    m_leftVolume = 0;
    m_rightVolume = 0;
    return;
  }
  float left = 1.0f;
  float right = 1.0f;
  if (m_angleMode)
    auVolumeCalculator_PS2::AngleToBalance(m_panOrAngle, left, right);
  else
    auVolumeCalculator_PS2::PanToBalance(m_panOrAngle, left, right);
  // With loudness 0.5 and pan -0.5 the factors are 1 and 0.5, giving 8191 and 4095. An angle
  // behind the listener makes the left factor negative, and the mask keeps it as 15-bit two's
  // complement.
  m_leftVolume = static_cast<unsigned short>(static_cast<int>(kFullScale * left * m_loudness) & 0x7FFF);
  m_rightVolume = static_cast<unsigned short>(static_cast<int>(kFullScale * right * m_loudness) & 0x7FFF);
}

void auVoiceImmediate_PlayStation2::EnqueuePlayingState() {
  m_state.EnqueuePlayingState(Device(), m_handle);
  // The mark survives while the voice is not updated, so settings changed during a stop go out in
  // the first frame after Play.
  if (!m_state.IsUpdated() || !m_dirty) return;
  InternalRefresh();
  // The pause replaces only the pitch that is sent; m_pitchBend keeps the caller's value for the
  // unpause.
  Device().EnqueueVoiceUpdate(auDriverFormat::Tag_VoiceUpdate, m_handle, m_leftVolume, m_rightVolume,
                              m_state.paused ? 0.0f : m_pitchBend, auVoiceImmediatePS2Impl::kPriorityKey, m_effectsMix1,
                              m_effectsMix2);
  m_dirty = false;
}
