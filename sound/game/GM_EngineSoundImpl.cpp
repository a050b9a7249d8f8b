/*
 * Turns the speed, gear and throttle that a car sets into volumes and pitches for looping voices.
 * The setters mostly store values; Tick smooths the engine velocity, normalises it to revs from 0
 * to 1 and passes these through the bound record's ramps to the player. PlayEngineSound starts the
 * first set of voices, and a later tick starts the second. The same channel volumes decide, at
 * intervals, whether nearby creatures hear the engine. A record must be bound with
 * SetEngineSoundData before there is anything to play.
 */
#include "sound/game/GM_EngineSoundImpl.h"

#include "files/PK_ZipArchive.h"
#include "foundation/maths/ML_Function.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "sound/game/GM_EngineSoundData.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_SoundList.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/game/GM_SoundZoneManager_PS2.h"
#include "sound/game/GM_SoundZone_PS2.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace gmEngineSoundImplImpl {

// Labels of the engine's tones; nothing reads them.
[[maybe_unused]] const char kThrottleOnFreq[] = "THROTTLE ON FREQ";
[[maybe_unused]] const char kThrottleOffFreq[] = "THROTTLE OFF FREQ";
[[maybe_unused]] const char kIdleFreq[] = "IDLE FREQ";
[[maybe_unused]] const char kTurboFreq[] = "TURBO FREQ";
[[maybe_unused]] const char kWindFreq[] = "WIND FREQ";

const char kCurveArchive[] = "sound/curves.zip";
const char kLooseCurvePrefix[] = "sound/";
const char* const kCurveNames[gmEngineSoundImpl::kCurveCount] = {"Brisko_Idle.acv",      "Brisko_Mid.acv",
                                                                 "Brisko_High.acv",      "idleScreamVolumePerRevs.acv",
                                                                 "humVolumePerRevs.acv", "idleHumVolumePerRevs.acv",
                                                                 "function7.acv",        "function8.acv",
                                                                 "function9.acv",        "function10.acv"};
// The curve whose value the tick takes (and does not use).
constexpr int kTickedCurve = 2;

// Characters as the engine sound numbers them.
constexpr int kValcor = 1;
constexpr int kMedrix = 2;
constexpr float kValcorFactor = 0.4f;
constexpr float kOtherFactor = 0.5f;
// The companion link slot and the ability (bit 41) that silence the engine.
constexpr int kStealthSlot = 3;
constexpr std::uint64_t kStealthAbility = 1ull << 41;
constexpr float kSubjectCarFactor = 0.8f;

// Gives -1 when no hook is set, which matches no character: the engine then gets the common volume
// factor and the normal gear-change dip.
int CurrentCharacter() {
  auto hook = gmSoundSystem3::Hooks().getEngineCharacter;
  return hook ? hook() : -1;
}

gmLoopingSoundPlayer* Player() {
  return gmLoopingSoundPlayer::Instance();
}

}  // namespace gmEngineSoundImplImpl

gmEngineSoundImpl::gmEngineSoundImpl()
    : m_minEngineVelocity(0.0f),
      m_engineVelocityRange(0.0f),
      m_engineVelocity(0.0f),
      m_previousEngineVelocity(0.0f),
      m_accelerator(0.0f),
      m_gear(0),
      m_previousGear(0),
      m_gearChangeCounter(0),
      m_gearChangeFrames(0),
      m_gearChanging(false),
      m_fwdVelocity(0.0f),
      m_maxSpeed(kMaximumSpeed),
      m_normalisedRevs(0.0f),
      m_data(nullptr),
      m_soundID{gmSoundID_None, gmSoundID_None, gmSoundID_None},
      m_voices{},
      m_enginePosition(mlVector3DZero),
      m_effectsZone(-1),
      m_alertCountdown(0),
      m_playRequested(false),
      m_secondSetPending(false),
      m_loudness(1.0f),
      m_viewID(0),
      m_distanceToMic(0.0f),
      m_subjectCarFactor(gmEngineSoundImplImpl::kSubjectCarFactor) {
  using namespace gmEngineSoundImplImpl;
  {
    pkZipArchive archive(kCurveArchive, nullptr);
    // With the archive open the curves are asked for by bare name, otherwise as loose files such
    // as sound/Brisko_Idle.acv. The archive object stays in scope until all the curves are built.
    const qorString prefix = archive.IsArchiveOpen() ? qorString() : qorString(kLooseCurvePrefix);
    for (int i = 0; i < kCurveCount; ++i)
      m_curves[i] = std::make_unique<mlFunction>(prefix + kCurveNames[i], 0.0f, 1.0f, 0.0f, 1.0f);
  }
  // Read once, at construction, so a later change of character does not alter the dip length. With
  // 0 frames the dip still covers the one tick that sees the gear change; with 2 it covers that
  // tick and the next.
  m_gearChangeFrames = CurrentCharacter() == kMedrix ? 0 : kGearChangeFrames;
}

// Defined here because destroying the unique_ptr curves needs the complete mlFunction type, which
// the header only declares.
gmEngineSoundImpl::~gmEngineSoundImpl() = default;

void gmEngineSoundImpl::SetMatrix(const mlMatrix3x4& matrix) {
  m_enginePosition = matrix.row3;
}

void gmEngineSoundImpl::SetAccelerator(float accelerator) {
  // Tests the gear stored at this moment, so SetGear has to come first for a shift into or out of
  // reverse to count in the same update.
  m_accelerator = m_gear == -1 ? 0.0f : std::fabs(accelerator);
}

void gmEngineSoundImpl::SetFwdVelocity(float velocity) {
  m_fwdVelocity = std::clamp(std::fabs(velocity), 0.0f, kMaximumForwardSpeed);
}

void gmEngineSoundImpl::SetEngineSoundData(gmEngineSoundData* data) {
  m_data = data;
  m_engineVelocity = m_previousEngineVelocity = 0.0f;
  m_accelerator = 0.0f;
  m_gear = m_previousGear = 0;
  m_gearChangeCounter = 0;
  m_fwdVelocity = 0.0f;
  m_normalisedRevs = 0.0f;
  m_dampingBuffer.assign(data ? static_cast<std::size_t>(data->GetDampingBufferSize()) : 0u, 0.0f);
  for (int channel = 0; channel < gmEngineSoundData::Channel_Count; ++channel)
    m_soundID[channel] = data ? data->GetSoundID(static_cast<gmEngineSoundData::Channel>(channel)) : gmSoundID_None;
  // The handles are dropped while their voices may still sound, and StopSound cannot reach them
  // afterwards; stop a playing engine before binding another record.
  for (unsigned int& voice : m_voices) voice = 0;
  m_effectsZone = -1;
  m_loudness = 1.0f;
}

// Touches the voices only when the listener's zone differs from the remembered one. Being in no
// zone, or having no zone manager, counts as -1 and gives a first level of 0; a reverb zone gives
// 1.
void gmEngineSoundImpl::SetEffectsMixLevel(float, float) {
  gmSoundZoneManager_PS2* zones = gmSoundZoneManager_PS2::Instance();
  const int zone = zones ? zones->GetListenerZone() : -1;
  if (zone == m_effectsZone) return;
  const gmSoundZone_PS2* record = zone >= 0 ? zones->FindZoneFromID(zone) : nullptr;
  const float level1 = record && record->Has(gmSoundZone_PS2::ZoneType_Reverb) ? 1.0f : 0.0f;
  if (gmLoopingSoundPlayer* player = gmEngineSoundImplImpl::Player())
    for (unsigned int voice : m_voices)
      if (voice != 0) player->SetVoiceEffectsMixLevel(voice, level1, 1.0f, true);
  m_effectsZone = zone;
}

void gmEngineSoundImpl::Tick(float) {
  SetEffectsMixLevel(0.0f, 0.0f);

  m_gearChanging = false;
  // The revs tested here are those of the previous tick, since this tick's are worked out further
  // down.
  if (m_gear != m_previousGear && m_normalisedRevs < kGearChangeRevsLimit) {
    m_gearChanging = true;
    m_gearChangeCounter = 0;
  }
  m_previousGear = m_gear;
  // Counts the dip's ticks. With a limit of 2, a change resets the counter to 0, this tick makes
  // it 1, the next makes it 2, and the third has no dip. Binding a record also zeroes the counter,
  // so the first two ticks afterwards dip without a gear change.
  if (m_gearChangeCounter < m_gearChangeFrames) {
    m_gearChanging = true;
    ++m_gearChangeCounter;
  }

  // Averages the newly set velocity with the last smoothed one, so jumps are spread over several
  // ticks. From rest, with 100 set before each tick, the result runs 50, 75, 87.5.
  m_engineVelocity = m_previousEngineVelocity = 0.5f * (m_engineVelocity + m_previousEngineVelocity);
  const float revs = std::clamp(m_engineVelocity, m_minEngineVelocity, m_minEngineVelocity + m_engineVelocityRange);
  // Must precede the volume and pitch updates, which read it. With a minimum of 10 and a range of
  // 100, a velocity of 50 gives 0.4; a range of 0 gives 0 instead of a division by zero.
  m_normalisedRevs = m_engineVelocityRange > 0.0f
                         ? std::clamp((revs - m_minEngineVelocity) / m_engineVelocityRange, 0.0f, 1.0f)
                         : 0.0f;
  m_curves[gmEngineSoundImplImpl::kTickedCurve]->Evaluate(m_normalisedRevs);

  UpdateVolumes();
  UpdatePitches();
  m_previousEngineVelocity = m_engineVelocity;

  // Staggers the two sets: the first tick after a play request only marks the second set as
  // pending, and the tick after that starts it.
  if (m_secondSetPending) {
    PlayEngineSound();
    // PlayEngineSound has just raised this flag again; left set, it would make the next tick
    // schedule the second set once more, without end.
    m_playRequested = false;
  } else if (m_playRequested) {
    m_secondSetPending = true;
  }
}

float gmEngineSoundImpl::ChannelVolume(int channel) const {
  if (!m_data) return 0.0f;
  const gmEngineSoundData::Ramps& ramps = m_data->GetRamps(static_cast<gmEngineSoundData::Channel>(channel));
  // Both ramps are linear and multiplied, so a zero in either silences the channel. Revs of 0.5 on
  // a ramp from 0.2 to 1 give 0.6, a throttle of 0.5 on a ramp from 0 to 0.8 gives 0.4, and the
  // channel volume is 0.24.
  const float overRevs = ramps.xMinVolume + m_normalisedRevs * (ramps.xMaxVolume - ramps.xMinVolume);
  const float overThrottle = ramps.yMinVolume + m_accelerator * (ramps.yMaxVolume - ramps.yMinVolume);
  return overRevs * overThrottle;
}

void gmEngineSoundImpl::UpdateVolumes() {
  using namespace gmEngineSoundImplImpl;
  float volumes[gmEngineSoundData::Channel_Count];
  for (int channel = 0; channel < gmEngineSoundData::Channel_Count; ++channel)
    volumes[channel] = ChannelVolume(channel);
  if (m_gearChanging) volumes[gmEngineSoundData::Channel_OnThrottle] *= kGearChangeVolume;

  const gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
  float factor = CurrentCharacter() == kValcor ? kValcorFactor : kOtherFactor;
  if (hooks.isGizmiteAbilityActive && hooks.isGizmiteAbilityActive(kStealthSlot, kStealthAbility)) factor = 0.0f;
  factor *= m_loudness;

  // Voices 0 to 2 and 3 to 5 share the channels through i % 3: voice 4 takes the off-throttle
  // volume, as voice 1 does.
  if (gmLoopingSoundPlayer* player = Player())
    for (int i = 0; i < kVoiceCount; ++i)
      if (m_voices[i] != 0) player->SetVoiceVolume(m_voices[i], volumes[i % 3] * factor, false, true);

  // Lets one tick in five through: an alert pass sets the countdown to 4, the next four ticks
  // return here, and the fifth finds 0. The pass counts even when the engine is too quiet to
  // alert.
  if (m_alertCountdown-- > 0) return;
  // These volumes include the gear-change dip but not the factor, so loudness and the character's
  // factor do not change what creatures hear.
  const float on = volumes[gmEngineSoundData::Channel_OnThrottle];
  const float off = volumes[gmEngineSoundData::Channel_OffThrottle];
  if (on > off)
    AlertCreatures(on, m_soundID[gmEngineSoundData::Channel_OnThrottle]);
  else
    AlertCreatures(off, m_soundID[gmEngineSoundData::Channel_OffThrottle]);
  m_alertCountdown = kAlertInterval - 1;
}

void gmEngineSoundImpl::AlertCreatures(float volume, gmSoundID sound) const {
  if (volume <= kAlertVolume) return;
  const gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
  const gmSoundList::playbackParameters* parameters = gmSoundList::GetPlaybackParameters(sound);
  if (!hooks.nextSoundHearer || !hooks.alertToSound || !parameters) return;
  void* cursor = nullptr;
  gmSoundHearer hearer;
  while (hooks.nextSoundHearer(cursor, hearer)) {
    if (!hearer.Listens()) continue;
    // Squared distances are compared, so the square root is taken only for hearers within range.
    const float squaredDistance = (hearer.position - m_enginePosition).MagnitudeSquared();
    if (squaredDistance > hearer.hearingRangeSquared) continue;
    const float occlusion = hooks.occlusionFromListener ? hooks.occlusionFromListener(hearer.position) : 1.0f;
    // Full strength up to MinDist, then falling with distance: a MinDist of 10 at a distance of 20
    // gives 0.5, which turns a volume of 0.8 without occlusion into an alert of 0.4. At distance 0
    // a positive MinDist divides to infinity and is clamped to 1.
    const float reach = std::clamp(parameters->MinDist / std::sqrt(squaredDistance), 0.0f, 1.0f);
    const float alert = occlusion * volume * reach;
    if (alert > 0.0f) hooks.alertToSound(hearer.knowledgeModel, m_enginePosition, true, alert, squaredDistance);
  }
}

void gmEngineSoundImpl::UpdatePitches() {
  gmLoopingSoundPlayer* player = gmEngineSoundImplImpl::Player();
  if (!m_data || !player) return;
  for (int i = 0; i < kVoiceCount; ++i) {
    if (m_voices[i] == 0) continue;
    const gmEngineSoundData::Ramps& ramps = m_data->GetRamps(static_cast<gmEngineSoundData::Channel>(i % 3));
    // Both sets get the same pitch for a channel. A ramp from 0.5 to 2 at revs of 0.5 gives 1.25.
    player->SetVoicePitch(m_voices[i], ramps.xMinFreq + m_normalisedRevs * (ramps.xMaxFreq - ramps.xMinFreq), true);
  }
}

// Fills only empty voice slots whose channel has a sound, so repeated calls do not double a voice.
// Tick calls it too, for the second set.
void gmEngineSoundImpl::PlayEngineSound() {
  m_playRequested = true;
  gmLoopingSoundPlayer* player = gmEngineSoundImplImpl::Player();
  if (player) {
    for (int i = 0; i < 3; ++i)
      if (m_voices[i] == 0 && m_soundID[i] != gmSoundID_None)
        m_voices[i] = player->PlayVoiceImmediate(m_soundID[i], kFirstSetAngle, false);
    if (m_secondSetPending) {
      for (int i = 0; i < 3; ++i)
        if (m_voices[3 + i] == 0 && m_soundID[i] != gmSoundID_None)
          m_voices[3 + i] = player->PlayVoiceImmediate(m_soundID[i], kSecondSetAngle, false);
    }
  }
  m_secondSetPending = false;
  // Also runs when Tick starts the second set, so a loudness given between the request and that
  // tick goes back to 1.
  m_loudness = 1.0f;
}

void gmEngineSoundImpl::StopSound() {
  gmLoopingSoundPlayer* player = gmEngineSoundImplImpl::Player();
  for (unsigned int& voice : m_voices) {
    if (voice != 0 && player) player->StopVoice(voice, true);
    // Cleared even without a player, because PlayEngineSound starts a voice only in a slot that
    // holds 0.
    voice = 0;
  }
  // With the zone forgotten, the next tick that finds the listener in a zone sends the mix levels
  // again, to whatever voices play by then.
  m_effectsZone = -1;
}
