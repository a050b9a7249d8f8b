// The black bars above and below the picture while a scripted scene plays: a level (0 none, 1 full bars)
// that moves towards a target over a given time.
#pragma once
#include "game/flow/GM_LevelRamp.h"

class gmScreenFader;

class gmLetterboxBars {
 public:
  // The share of the display's height each bar covers at level 1.
  static constexpr float c_barHeight = 0.125f;

  // At once, ending any change.
  void SetLetterboxLevel(float level) {
    m_pending = false;
    m_ramp.SetLevel(level);
  }
  // From the present level to `level` over `seconds` (0 or less: at once).
  void SetLetterboxTarget(float level, float seconds) {
    m_pending = false;
    m_ramp.SetTarget(level, seconds);
  }
  // In (level 1) or out (level 0) over `seconds`; waiting, the move starts once the game's screen fader is
  // idle (at once without a game or fader).
  void SetLetterbox(bool on, float seconds, bool waitForFader);
  void Update(float dt);
  // Nothing while the level is 0.
  void Render() const;

  float GetLetterboxLevel() const { return m_ramp.GetLevel(); }

 private:
  gmLevelRamp m_ramp;
  // A move waiting for the fader: its level and time.
  bool m_pending = false;
  float m_pendingLevel = 0.0f;
  float m_pendingSeconds = 0.0f;
  const gmScreenFader* m_waitFader = nullptr;
};
