// A noise bed that moves with the listener: rain that follows it (kind 12) or surf that slides along beside
// it while it is near the shore (kind 13). Rain grows louder with the weather's rain.
#pragma once
#include "sound/game/GM_Ambience.h"

class gmAmbienceNoise : public gmAmbience {
 public:
  static constexpr int kRainKind = 12;
  static constexpr int kSurfKind = 13;
  // Rain sits this far along the listener's X axis; surf follows it closer than this many "MinDist".
  static constexpr float kRainDistance = 5.0f;
  static constexpr float kSurfReach = 1.5f;

  void Update(float dt) override;
  void Start() override;
  void Stop() override;
  void UpdateMasterVolume(float master) override;

  // The rain's share of "Volume" for a rain particle count: 0.04 per particle above 10, within 0.1..1.0.
  static float RainFactor(int particleCount);

  unsigned int GetVoice() const { return m_voice; }
  float GetVolumeFactor() const { return m_volumeFactor; }

 private:
  unsigned int m_voice = 0;
  float m_volumeFactor = 1.0f;
};
