/*
 * Turns the settings of a 3-D voice into two 15-bit channel volumes and a pitch, once a frame.
 * RecalcPosition has the device pick the loudest listener and stores the results, EnqueuePosition
 * sends what it stored, and EnqueuePlayingState sends the pending play, stop and rewind requests.
 * Most setters only store a value for the next frame, while tone changes and slave links go to the
 * shared driver calls at once. The volumes of the previous frame are also an input, because they
 * decide the sign of the new ones.
 */
#include "sound/library/ps2/AU_Voice3D_PlayStation2.h"

#include "sound/library/AU_AudioDeviceExtension_DolbySurroundController.h"
#include "sound/library/AU_PositionBehaviour.h"
#include "sound/library/ps2/AU_AudioDevice_PlayStation2.h"
#include "sound/library/ps2/AU_Microphone3D_PlayStation2.h"
#include "sound/library/ps2/AU_VolumeCalculator_PS2.h"

namespace auVoice3DPS2Impl {

constexpr float kDefaultMinDistance = 4.0f;
constexpr int kDefaultPriorityGroup = 5;
// Attribute bit passed to the driver as the voice flag.
constexpr unsigned int kVoiceFlagAttribute = 0x40;
// Below this gain the voice is silent and its pitch is left as it was.
constexpr float kSilentGain = 0.001f;
// 0x3FFF, the largest positive 15-bit signed volume. One more would set bit 14 and read as
// negative, so loudness, gain and channel factor multiplied together must not exceed 1.
constexpr float kFullScale = 16383.0f;
// Puts the group above the rank in one number: group 5 with rank 12 gives 50012. Groups stay apart
// as long as ranks lie between 0 and 9999.
constexpr int kPriorityGroupWeight = 10000;

}  // namespace auVoice3DPS2Impl

bool g_auEnableDoppler = true;

auVoice3D_PlayStation2::auVoice3D_PlayStation2(auAudioDevice_PlayStation2& device, unsigned int attributes)
    : auVoice3D(device, attributes),
      m_handle(auAudioDevice_PlayStation2::GetNewHandle()),
      m_position(mlVector3DZero),
      m_velocity(mlVector3DZero),
      m_pitchBend(1.0f),
      m_loudness(1.0f),
      m_minDistance(auVoice3DPS2Impl::kDefaultMinDistance),
      m_maxDistance(0.0f),
      m_leftVolume(0),
      m_rightVolume(0),
      m_effectivePitch(1.0f),
      m_rank(0),
      m_priorityGroup(auVoice3DPS2Impl::kDefaultPriorityGroup),
      m_dopplerEnabled(true),
      m_effectsMix1(0.0f),
      m_effectsMix2(1.0f),
      m_preferredMicrophone(nullptr) {
  // The handle is chosen on this side and told to the driver, so no reply has to be read.
  auVoicePlayState_PS2::SendCreate(m_handle, (attributes & auVoice3DPS2Impl::kVoiceFlagAttribute) != 0);
}

auVoice3D_PlayStation2::~auVoice3D_PlayStation2() {
  auVoicePlayState_PS2::SendDestroy(m_handle);
}

auAudioDevice_PlayStation2& auVoice3D_PlayStation2::Device() const {
  // The cast holds because the constructor accepts only this device class.
  return static_cast<auAudioDevice_PlayStation2&>(GetDevice());
}

void auVoice3D_PlayStation2::DoSetTone(const qorString& name) {
  auVoicePlayState_PS2::SendTone(Device(), m_handle, name);
  m_toneName = name;
}

void auVoice3D_PlayStation2::DoSetEffectsMixLevel(float level1, float level2) {
  m_effectsMix1 = level1;
  m_effectsMix2 = level2;
}

bool auVoice3D_PlayStation2::DoIsDevicePlaying() const {
  return Device().IsDevicePlaying(m_handle);
}

bool auVoice3D_PlayStation2::DoIsSequencerRunning() const {
  return Device().IsSequencerRunning(m_handle);
}

void auVoice3D_PlayStation2::DoConnectMIDIChannelSlave(int channel, auVoice3D* slave) {
  if (!slave) return;
  auto* other = static_cast<auVoice3D_PlayStation2*>(slave);
  auVoicePlayState_PS2::SendConnectMIDIChannelSlave(m_handle, channel, other->m_handle);
  // Makes IsUpdated true for the slave, so its volumes are worked out and sent although nobody
  // called Play on it.
  other->m_state.midiSlave = true;
}

void auVoice3D_PlayStation2::GetPerceivedPosition(const mlVector3D& listenerPosition, const mlVector3D& listenerForward,
                                                  const mlVector3D& listenerUp, mlVector3D& out) const {
  auPositionBehaviour* behaviour = GetPositionBehaviour();
  if (!behaviour) {
    out = m_position;
    return;
  }
  // The behaviour's answer depends on the listener, so both references must be set before
  // GetPosition. They overwrite those of the listener asked about before.
  behaviour->SetReferencePosition(listenerPosition);
  behaviour->SetReferenceOrientation(listenerForward, listenerUp);
  out = behaviour->GetPosition();
}

void auVoice3D_PlayStation2::GetMinMaxDistance(float& minimum, float& maximum) const {
  minimum = m_minDistance;
  maximum = m_maxDistance;
}

void auVoice3D_PlayStation2::RecalcPosition() {
  using namespace auVoice3DPS2Impl;
  // A voice that neither plays nor serves as a slave keeps its old volumes and pitch;
  // EnqueuePosition skips it by the same test.
  if (!m_state.IsUpdated()) return;
  if (m_state.paused) {
    m_leftVolume = 0;
    m_rightVolume = 0;
    // Unlike a voice that is merely too quiet, a paused one also gets pitch 0.
    m_effectivePitch = 0.0f;
    return;
  }
  mlVector3D perceived;
  float inverseDistance = 0.0f;
  float gain = 0.0f;
  float pan = 0.0f;
  const auMicrophone3D_PlayStation2* microphone =
      Device().FindLoudestMicrophone(*this, perceived, inverseDistance, gain, pan, m_preferredMicrophone);
  // No listener to hear it (none exists, or the preferred one is gone): silent, pitch as it was.
  if (!microphone || gain < kSilentGain) {
    m_leftVolume = 0;
    m_rightVolume = 0;
    return;
  }
  // Stays 1, which leaves the pitch bend unchanged, unless both the voice's own switch and the
  // global one are on.
  float doppler = 1.0f;
  if (m_dopplerEnabled && g_auEnableDoppler)
    doppler = microphone->CalculatePitchCoefficient(perceived, m_velocity, inverseDistance);
  UpdateChannelVolumes(*microphone, perceived, pan, gain);
  m_effectivePitch = m_pitchBend * doppler;
}

void auVoice3D_PlayStation2::UpdateChannelVolumes(const auMicrophone3D_PlayStation2& microphone,
                                                  const mlVector3D& perceived, float pan, float gain) {
  const float scale = auVoice3DPS2Impl::kFullScale * m_loudness * gain;
  float left = 1.0f;
  float right = 1.0f;
  // Without a surround controller, or with Pro Logic II off, the plain pan sets the balance.
  const auto* surround =
      static_cast<const auAudioDeviceExtension_DolbySurroundController*>(Device().GetDolbySurroundController());
  if (surround && surround->IsProLogicIIEnabled())
    microphone.CalculateSurroundCoefficients(perceived, left, right);
  else
    auVolumeCalculator_PS2::PanToBalance(pan, left, right);
  int newLeft = static_cast<int>(scale * left);
  int newRight = static_cast<int>(scale * right);

  // Keep the channels' phase relation: a sign change on one channel alone would be heard as a click.
  const bool leftFlips = (newLeft < 0) != auVolumeCalculator_PS2::IsVolumeNegative(m_leftVolume);
  const bool rightFlips = (newRight < 0) != auVolumeCalculator_PS2::IsVolumeNegative(m_rightVolume);
  // If both channels changed sign, negating both restores the old signs and keeps the relation
  // between the channels.
  bool negate = leftFlips && rightFlips;
  // If only one changed, the channel that was louder last frame keeps its sign, and the right one
  // decides a tie. From +2000 and -8000, new volumes of 5000 and 4000 become -5000 and -4000: the
  // loud right channel stays negative and the flip falls on the quiet left one.
  if (leftFlips != rightFlips) {
    const bool leftDominates =
        auVolumeCalculator_PS2::VolumeMagnitude(m_leftVolume) > auVolumeCalculator_PS2::VolumeMagnitude(m_rightVolume);
    negate = leftDominates ? leftFlips : rightFlips;
  }
  if (negate) {
    newLeft = -newLeft;
    newRight = -newRight;
  }
  // The mask stores 15-bit two's complement, so -5000 becomes 0x6C78. Bit 14 then carries the sign
  // that the next frame compares with.
  m_leftVolume = static_cast<unsigned short>(newLeft & 0x7FFF);
  m_rightVolume = static_cast<unsigned short>(newRight & 0x7FFF);
}

void auVoice3D_PlayStation2::EnqueuePosition() {
  if (!m_state.IsUpdated()) return;
  Device().EnqueueVoiceUpdate(auDriverFormat::Tag_VoiceUpdate, m_handle, m_leftVolume, m_rightVolume, m_effectivePitch,
                              m_rank + auVoice3DPS2Impl::kPriorityGroupWeight * m_priorityGroup, m_effectsMix1,
                              m_effectsMix2);
}

void auVoice3D_PlayStation2::EnqueuePlayingState() {
  // Not guarded by IsUpdated: Stop has already cleared clientPlaying, and a guard would hold back
  // the stop request itself.
  m_state.EnqueuePlayingState(Device(), m_handle);
}

int auVoice3D_PlayStation2::GetLoudnessSum() const {
  if (!m_state.clientPlaying) return 0;
  // Magnitudes are added, so a phase-inverted channel counts as fully as a normal one.
  return auVolumeCalculator_PS2::VolumeMagnitude(m_leftVolume) + auVolumeCalculator_PS2::VolumeMagnitude(m_rightVolume);
}

bool auVoice3D_PlayStation2::IsHigherPriority(const auVoice3D_PlayStation2* a, const auVoice3D_PlayStation2* b) {
  if (a->m_priorityGroup == b->m_priorityGroup) {
    const int loudnessA = a->GetLoudnessSum();
    const int loudnessB = b->GetLoudnessSum();
    if (loudnessA != loudnessB) return loudnessA > loudnessB;
    // The handle settles equal loudness, so two voices of one group still have a definite order.
    return a->m_handle < b->m_handle;
  }
  // Across groups, playing outweighs the group number: a playing voice in group 7 comes before a
  // stopped one in group 1. Loudness plays no part here.
  if (!a->m_state.clientPlaying) return false;
  if (!b->m_state.clientPlaying) return true;
  return a->m_priorityGroup < b->m_priorityGroup;
}
