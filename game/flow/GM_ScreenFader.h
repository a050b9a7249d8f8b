// The screen's fade to and from a colour (black unless told otherwise): a level (0 clear, 1 the colour) that
// moves in a straight line towards a target over a given time, drawn as a rectangle over the whole display.
#pragma once
#include "game/flow/GM_LevelRamp.h"
#include "graphics/device/GX_Color.h"

class gmScreenFader {
 public:
  // At once, ending any fade.
  void SetFadeLevel(float level) { m_ramp.SetLevel(level); }
  // From the present level to `level` over `seconds` (0 or less: at once).
  void SetFadeTarget(float level, float seconds) { m_ramp.SetTarget(level, seconds); }
  void Update(float dt) { m_ramp.Update(dt); }
  // Nothing while the level is 0.
  void Render() const;

  float GetFadeLevel() const { return m_ramp.GetLevel(); }
  float GetFadeTarget() const { return m_ramp.GetTarget(); }
  // 0 once the fade has arrived.
  float GetRemainingFadeTime() const { return m_ramp.GetRemainingTime(); }

  // What the fade covers the picture with; its alpha is the level's.
  gxColor m_colour = gxColorBlack;

 private:
  gmLevelRamp m_ramp;
};
