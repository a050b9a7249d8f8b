// Wind (kind 0): two voices to the listener's rear left and right whose pitch wanders within 0.8..1.4 and
// whose loudness and gustiness ("bluster") follow the weather's wind.
#pragma once
#include "sound/game/GM_Ambience.h"

class gmWindGenerator : public gmAmbience {
 public:
  static constexpr float kMinimumPitch = 0.8f;
  static constexpr float kMaximumPitch = 1.4f;
  static constexpr int kSecondVoiceDelay = 10;
  // The volume moves this much per update and lands on its target within one step.
  static constexpr float kRampStep = 0.005f;
  static constexpr float kRampThreshold = 0.0003f;

  // `parameter` points at the bluster factor (int).
  void Initialise(const dbObject* object, void* parameter) override;
  void Update(float dt) override;
  void Start() override;
  void Stop() override;
  void UpdateMasterVolume(float master) override;

  // Factors 0 to 3 choose the pitch-rate range and the frames between changes; others change nothing.
  void SetBlusterFactor(int factor);
  // The target volume for a wind speed: "Volume" times 0.3 below 10, 0.6 below 15, 1.3 above 25, within 0..1.
  float VolumeForWind(float windSpeed) const;
  // How gusty the weather makes the wind: one for each of a direction period below 2 s, an amplitude above
  // 150 degrees, and a speed above 25.
  static int BlusterForWeather(float windSpeed, float period, float amplitude);

  unsigned int GetVoice(int i) const { return m_voices[i]; }
  int GetBlusterFactor() const { return m_blusterFactor; }
  float GetPitch() const { return m_pitch; }
  float GetPitchRate() const { return m_pitchRate; }
  float GetTargetVolume() const { return m_targetVolume; }
  float GetCurrentVolume() const { return m_currentVolume; }
  int GetFramesUntilChange() const { return m_framesUntilChange; }

 private:
  void ChangeWind();

  unsigned int m_voices[2] = {0, 0};
  int m_blusterFactor = 0;
  float m_pitchRate = 0.005f;
  float m_pitch = 1.0f;
  int m_framesUntilChange = 60;
  int m_frameCounter = 0;
  float m_minimumRate = -0.005f;
  float m_maximumRate = 0.005f;
  int m_minimumFrames = 10;
  int m_maximumFrames = 40;
  float m_targetVolume = 0.0f;
  float m_currentVolume = 0.0f;
  int m_secondVoiceDelay = kSecondVoiceDelay;
};
