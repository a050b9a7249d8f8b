// The letterbox bars: a black bar slid in from the top and one from the bottom of the screen while a
// scripted scene plays. One while a level runs; the game updates them after the screen fader and draws them
// over it.
#pragma once
#include "graphics/device/GX_Color.h"

class gmLetterboxBars {
 public:
  // The inner edges of fully shown bars, as fractions of the screen's height.
  static constexpr float c_shownTopEdge = 0.1f;
  static constexpr float c_shownBottomEdge = 0.9f;

  gmLetterboxBars();
  ~gmLetterboxBars();
  gmLetterboxBars(const gmLetterboxBars&) = delete;
  gmLetterboxBars& operator=(const gmLetterboxBars&) = delete;

  static gmLetterboxBars* GetInstance() { return s_instance; }

  // In (`show`) or out over `duration` seconds from the current edges; waiting, the move starts once the
  // screen fader is idle.
  void SetLetterbox(bool show, float duration, bool waitForFader);
  // The bars at a fraction of their full size at once, until the next update moves them to the last
  // targets; a level of 0 stops drawing.
  void SetLetterboxLevel(float level);
  void Update(float dt);
  // Both bars, while active.
  void Render() const;

  float GetTopEdge() const { return m_topEdge; }
  float GetBottomEdge() const { return m_bottomEdge; }
  float GetTargetTopEdge() const { return m_targetTop; }
  float GetTargetBottomEdge() const { return m_targetBottom; }
  bool IsActive() const { return m_active; }
  bool IsWaitingForFader() const { return m_waitForFader; }

 private:
  gxColor m_colour;
  bool m_active = false;
  float m_duration = 0.0f;
  float m_elapsed = 0.0f;
  float m_topEdge = 0.0f;
  float m_bottomEdge = 1.0f;
  float m_startTop = 0.0f;
  float m_startBottom = 1.0f;
  float m_targetTop = 0.0f;
  float m_targetBottom = 1.0f;
  bool m_waitForFader = false;

  static gmLetterboxBars* s_instance;
};
