// A camera for looking round the front-end room by pad: it follows its way point, then turns by the cubes of
// two axes and moves along its facing by a third, by fixed amounts per update.
#pragma once
#include "game/ui/room/GM_UICamera.h"

class gmUICameraFly : public gmUICamera {
 public:
  static constexpr char c_className[] = "UICameraFly";
  // The input commands read as axes: heading, pitch and step.
  static constexpr int c_headingCommand = 27;
  static constexpr int c_pitchCommand = 28;
  static constexpr int c_stepCommand = 29;
  static constexpr float c_headingDegrees = 20.0f;
  static constexpr float c_pitchDegrees = 10.0f;
  static constexpr float c_stepScale = 0.5f;

  gmUICameraFly();
  void doUpdate(float dt) override;

  float GetHeading() const { return m_heading; }
  float GetPitch() const { return m_pitch; }

 private:
  float m_heading = 0.0f;
  float m_pitch = 0.0f;
  float m_step = 0.0f;
};
