// Single random calls around the listener (kinds 2, 8 and 10): three timers, each sounding the call at a new
// place when it runs out, through one shared one-shot voice.
#pragma once
#include "sound/game/GM_AreaRandomAmbience.h"

class gmAreaRandomSound : public gmAreaRandomAmbience {
 public:
  static constexpr int kTimerCount = 3;

  using gmAreaRandomAmbience::gmAreaRandomAmbience;

  void Update(float dt) override;
  void Start() override;
  void UpdateMasterVolume(float master) override;

  float GetTimer(int i) const { return m_timers[i]; }
  unsigned int GetVoice() const { return m_voice; }

 private:
  float m_timers[kTimerCount] = {0.0f, 0.0f, 0.0f};
  unsigned int m_voice = 0;
};
