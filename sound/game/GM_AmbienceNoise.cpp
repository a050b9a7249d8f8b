/*
 * Keeps one looping voice placed relative to the listener: Start requests it and Update moves it,
 * doing nothing while there is no voice. Rain sits at a fixed offset and gets a new volume on each
 * update, while other kinds are only repositioned.
 */
#include "sound/game/GM_AmbienceNoise.h"

#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_SoundSystem3.h"

#include <algorithm>

// Ten particles or fewer give the floor of 0.1, 20 give 0.04 * 10 = 0.4, and 35 or more give 1.0.
float gmAmbienceNoise::RainFactor(int particleCount) {
  return std::clamp(0.04f * static_cast<float>(particleCount - 10), 0.1f, 1.0f);
}

void gmAmbienceNoise::Start() {
  m_voice = PlayLooping(m_position, true);
}

void gmAmbienceNoise::Update(float) {
  gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
  if (!player || m_voice == 0) return;
  const mlVector3D listener = ListenerPosition();
  if (m_kind == kRainKind) {
    player->SetVoicePosition(m_voice, listener + ListenerAxisX() * kRainDistance, true);
    gmSoundWeather weather;
    if (auto getWeather = gmSoundSystem3::Hooks().getWeather) getWeather(weather);
    m_volumeFactor = RainFactor(weather.rainParticleCount);
    SetLoopingVolume(m_voice, m_volumeFactor * Volume());
    return;
  }
  // Within reach the voice keeps its true distance but lies on the listener's X axis; with a
  // MinDist of 20 it returns to its own place from 30 outwards.
  const float distance = mlDistanceBetween(listener, m_position);
  if (distance < kSurfReach * MinDist())
    player->SetVoicePosition(m_voice, listener + ListenerAxisX() * distance, false);
  else
    player->SetVoicePosition(m_voice, m_position, false);
}

void gmAmbienceNoise::UpdateMasterVolume(float master) {
  SetLoopingVolume(m_voice, Volume() * master);
}

void gmAmbienceNoise::Stop() {
  StopLooping(m_voice, false);
}
