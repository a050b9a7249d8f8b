// The screen fader: darkens the whole picture by a level between 0 (clear) and 1 (the colour, black), moving
// the level toward a target over a given time. One while a level runs; the game updates it after the cameras
// and draws it after the in-game UI, before the letterbox bars.
#pragma once
#include "graphics/device/GX_Color.h"

class gmScreenFader {
 public:
  gmScreenFader();
  ~gmScreenFader();
  gmScreenFader(const gmScreenFader&) = delete;
  gmScreenFader& operator=(const gmScreenFader&) = delete;

  static gmScreenFader* GetInstance() { return s_instance; }

  // From the current level to `target` over `duration` seconds (a negative duration freezes the fader).
  void SetFadeTarget(float target, float duration);
  // The level at once, until the next update sets it to the last target; a level of 0 stops drawing.
  void SetFadeLevel(float level);
  void Update(float dt);
  // The rectangle in the colour over the render target, while active.
  void Render() const;

  float GetFadeLevel() const { return m_colour.a; }
  float GetFadeTarget() const { return m_targetLevel; }
  // 0 when no fade runs.
  float GetFadeDuration() const { return m_duration; }
  float GetFadeElapsed() const { return m_elapsed; }
  bool IsActive() const { return m_active; }

  // What the fade covers the picture with; its alpha is the level.
  gxColor m_colour;

 private:
  bool m_active = false;
  float m_targetLevel = 0.0f;
  float m_startLevel = 0.0f;
  float m_duration = 0.0f;
  float m_elapsed = 0.0f;
  // Fractions of the render target.
  float m_left = 0.0f;
  float m_top = 0.0f;
  float m_right = 1.0f;
  float m_bottom = 1.0f;

  static gmScreenFader* s_instance;
};

// The fader's and the letterbox bars' drawing: rectangles (left, top, right, bottom as fractions of the render
// target) in one colour, untextured and alpha-blended, leaving the pixel blend opaque after; nothing without a
// device or a render target.
void gmScreenFader_RenderRects(const float (*rects)[4], int count, const gxColor& colour);
