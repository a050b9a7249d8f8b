/*
 * Plays wind on two looping voices and varies them with the weather. Start begins the first voice,
 * and Update adds the second after a delay, places both and moves the pitch by the current rate.
 * When the frame counter passes its limit, ChangeWind reads the weather and picks a new target
 * volume, bluster factor, pitch rate and interval. Update then steps the volume towards that
 * target.
 */
#include "sound/game/GM_WindGenerator.h"

#include "sound/game/GM_AmbienceUnPhasePL2.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_SoundRandom.h"
#include "sound/game/GM_SoundSystem3.h"

#include <algorithm>
#include <cmath>

namespace gmWindGeneratorImpl {

// Bluster factor 0 to 3: the range of the pitch rate and of the frames between changes.
struct Bluster {
  // The largest pitch change per update, in either direction.
  float rate;
  int minimumFrames;
  int maximumFrames;
};
constexpr Bluster kBlusterTable[] = {{0.005f, 10, 40}, {0.01f, 5, 30}, {0.03f, 4, 20}, {0.05f, 2, 10}};

// Wind speeds that quieten or raise the wind, and what they multiply "Volume" by.
constexpr float kCalmWind = 10.0f;
constexpr float kCalmFactor = 0.3f;
constexpr float kLightWind = 15.0f;
constexpr float kLightFactor = 0.6f;
constexpr float kStrongWind = 25.0f;
constexpr float kStrongFactor = 1.3f;
// Weather that adds to the bluster: a quickly turning wind (period in seconds), a widely turning one
// (amplitude in radians, 150 degrees) and a strong one.
constexpr float kGustyPeriod = 2.0f;
constexpr float kGustyAmplitude = 2.6179938f;

}  // namespace gmWindGeneratorImpl

void gmWindGenerator::SetBlusterFactor(int factor) {
  using gmWindGeneratorImpl::kBlusterTable;
  m_blusterFactor = factor;
  // An out-of-range factor is still recorded, but the previous ranges stay in force.
  if (factor < 0 || factor > 3) return;
  m_minimumRate = -kBlusterTable[factor].rate;
  m_maximumRate = kBlusterTable[factor].rate;
  m_minimumFrames = kBlusterTable[factor].minimumFrames;
  m_maximumFrames = kBlusterTable[factor].maximumFrames;
}

float gmWindGenerator::VolumeForWind(float windSpeed) const {
  using namespace gmWindGeneratorImpl;
  float volume = Volume();
  // The lowest limit is tested first, since a speed of 8 is also below 15. Speeds from 15 to 25
  // leave the volume alone. At speed 30 a volume of 0.9 becomes 1.17 and is clamped to 1.
  if (windSpeed < kCalmWind)
    volume *= kCalmFactor;
  else if (windSpeed < kLightWind)
    volume *= kLightFactor;
  else if (windSpeed > kStrongWind)
    volume *= kStrongFactor;
  return std::clamp(volume, 0.0f, 1.0f);
}

int gmWindGenerator::BlusterForWeather(float windSpeed, float period, float amplitude) {
  using namespace gmWindGeneratorImpl;
  // The sum runs from 0 to 3, matching the rows of the bluster table. A period of 1.5, an
  // amplitude of 1 and a speed of 30 give 2.
  return (period < kGustyPeriod ? 1 : 0) + (amplitude > kGustyAmplitude ? 1 : 0) + (windSpeed > kStrongWind ? 1 : 0);
}

void gmWindGenerator::Initialise(const dbObject* object, void* parameter) {
  gmAmbience::Initialise(object, parameter);
  m_pitchRate = 0.005f;
  SetBlusterFactor(parameter ? *static_cast<const int*>(parameter) : 0);
}

void gmWindGenerator::Start() {
  m_voices[0] = PlayLooping(m_position, false);
  // Equal values mean no ramp until ChangeWind sets another target.
  m_targetVolume = m_currentVolume = Volume();
  m_secondVoiceDelay = kSecondVoiceDelay;
}

void gmWindGenerator::ChangeWind() {
  gmSoundWeather weather;
  if (auto getWeather = gmSoundSystem3::Hooks().getWeather) getWeather(weather);
  m_targetVolume = VolumeForWind(weather.windSpeed);
  // This must come before the draws below, which use the limits it sets.
  SetBlusterFactor(BlusterForWeather(weather.windSpeed, weather.windVariationPeriod, weather.windVariationAmplitude));
  m_frameCounter = 0;
  m_pitchRate = RandomBetween(m_minimumRate, m_maximumRate);
  // At or beyond a pitch limit the drawn rate keeps its size but is turned back towards the range.
  if (m_pitch >= kMaximumPitch) m_pitchRate = -std::fabs(m_pitchRate);
  if (m_pitch <= kMinimumPitch) m_pitchRate = std::fabs(m_pitchRate);
  // Scales the draw onto the interval: with frames 10 to 40, a draw of 32768 gives 10 + 15 = 25.
  m_framesUntilChange =
      m_minimumFrames +
      static_cast<int>((gmSoundRandom::Draw() * static_cast<unsigned int>(m_maximumFrames - m_minimumFrames)) / 65536u);
}

void gmWindGenerator::Update(float) {
  gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
  if (!player) return;
  mlVector3D left;
  mlVector3D right;
  gmAmbienceUnPhasePL2::SurroundPositions(left, right);
  // The count drops before the test, so a delay of 10 starts the voice on the tenth update. If the
  // handle is still 0, the next update tries again.
  if (m_voices[1] == 0 && --m_secondVoiceDelay < 1) m_voices[1] = PlayLooping(right, false);
  if (m_voices[1] != 0) player->SetVoicePosition(m_voices[1], right, true);
  if (m_voices[0] != 0) player->SetVoicePosition(m_voices[0], left, true);

  m_pitch += m_pitchRate;
  // ChangeWind zeroes the counter and this same update raises it to 1, so a limit of 25 brings the
  // next change 26 updates later.
  if (m_frameCounter > m_framesUntilChange) ChangeWind();
  for (unsigned int voice : m_voices)
    if (voice != 0) player->SetVoicePitch(voice, m_pitch, false);
  ++m_frameCounter;

  // Going from 0.5 to 0.3 takes about 40 updates; once there, the voices are left alone.
  const float volume = StepTowards(m_currentVolume, m_targetVolume, kRampStep, kRampThreshold);
  if (volume == m_currentVolume) return;
  m_currentVolume = volume;
  for (unsigned int voice : m_voices) SetLoopingVolume(voice, m_currentVolume);
}

void gmWindGenerator::UpdateMasterVolume(float master) {
  for (unsigned int voice : m_voices) SetLoopingVolume(voice, Volume() * master);
}

void gmWindGenerator::Stop() {
  for (unsigned int& voice : m_voices) StopLooping(voice, false);
}
