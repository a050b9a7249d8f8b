// The base of the punctuation cameras, the short camera moves that interrupt play: it counts elapsed time
// against a duration and drives the full-screen fader (0x2 fade in from black at the start, 0x4 fade to
// black before the end and back after it) and the letterbox bars (0x40, while it runs). Fades last 0.8 s.
#pragma once
#include "game/render/cameras/GM_CameraScript.h"

class gmPunctuationCam : public gmCameraScript {
 public:
  static constexpr int c_flagFadeIn = 0x2;
  static constexpr int c_flagFadeOut = 0x4;
  static constexpr int c_flagLetterbox = 0x40;
  static constexpr float c_fadeTime = 0.8f;
  static constexpr float c_letterboxOutTime = 1.0f;
  static constexpr float c_motionBlur = 0.7f;

  gmPunctuationCam(int flags, float duration);
  ~gmPunctuationCam() override = default;

  // The shared start steps: the fade in and the bars on activation, the motion blur every update.
  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;
  // Activating restarts the clock.
  void SetActive(bool active) override;
  virtual void SetFinished();
  // The fade out as the end nears, the clock, and the end.
  virtual void UpdateElapsedTime(float dt);

  bool IsFinished() const { return m_finished; }
  int GetFlags() const { return m_flags; }
  void SetFlags(int flags) { m_flags = flags; }
  float GetElapsed() const { return m_elapsed; }
  float GetDuration() const { return m_duration; }
  void SetDuration(float duration) { m_duration = duration; }
  bool IsFadingOutToBlack() const { return m_fadingOut; }

 protected:
  void StartSteps();
  // Fully black now, fading clear over the fade time.
  static void StartFadeIn();
  // With the fade-in flag: fully black at once, so no frame of the scene shows before the fade in starts.
  void BlackBeforeFadeIn();
  // Finishing early: at once without the fade-out flag; with it the clock jumps to `skipTo` (unless the fade
  // out already runs), so the camera fades out and ends on its own time.
  void FinishOrSkipTo(float skipTo);

  bool m_finished = false;
  int m_flags;
  float m_elapsed = 0.0f;
  float m_duration;
  bool m_fadingOut = false;
};
