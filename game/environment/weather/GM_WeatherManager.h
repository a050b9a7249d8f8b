// The level's weather: rain and wind, which the sound reads.
// Stand-in: no rain, no wind, and a wind direction that never varies; its update changes nothing.
#pragma once

class gmWeatherManager {
 public:
  static gmWeatherManager* GetInstance() { return s_instance; }
  static void Startup();
  static void Shutdown();
  void Update(float dt);

  // The current rain type's "ParticleCount".
  int GetRainParticleCount() const { return 0; }
  float GetWindSpeed() const { return 0.0f; }
  // The wind-direction noise's period (seconds) and amplitude (radians).
  float GetWindVariationPeriod() const { return 3.4e37f; }
  float GetWindVariationAmplitude() const { return 0.0f; }
  // While set, the weather's update leaves the full-screen blur settings alone (a sensor view owns them).
  void SetBlurOverride(bool on) { m_blurOverride = on; }
  bool GetBlurOverride() const { return m_blurOverride; }

 private:
  static gmWeatherManager* s_instance;
  bool m_blurOverride = false;
};
