/*
 * Runs a timed shot with optional fades and letterbox bars, chosen by flags. SetActive resets the
 * clock, the first update after activation starts the opening effects, and UpdateElapsedTime
 * begins the closing fade shortly before the end and then marks the shot finished. A missing fader
 * or missing bars are passed over, and the timing goes on without them.
 */
#include "game/render/cameras/GM_PunctuationCam.h"

#include "game/effects/GM_LetterboxBars.h"
#include "game/effects/GM_ScreenFader.h"

namespace gmPunctuationCamImpl {

gmScreenFader* Fader() {
  return gmScreenFader::GetInstance();
}

gmLetterboxBars* Letterbox() {
  return gmLetterboxBars::GetInstance();
}

}  // namespace gmPunctuationCamImpl

gmPunctuationCam::gmPunctuationCam(int flags, float duration) : m_flags(flags), m_duration(duration) {}

void gmPunctuationCam::StartFadeIn() {
  if (gmScreenFader* fader = gmPunctuationCamImpl::Fader()) {
    // Setting the level first makes the fade start from black whatever the screen showed.
    fader->SetFadeLevel(1.0f);
    fader->SetFadeTarget(0.0f, c_fadeTime);
  }
}

void gmPunctuationCam::BlackBeforeFadeIn() {
  if (!(m_flags & c_flagFadeIn)) return;
  if (gmScreenFader* fader = gmPunctuationCamImpl::Fader()) fader->SetFadeLevel(1.0f);
}

// Without a closing fade the shot ends at once. Otherwise the clock jumps to skipTo, which must
// lie within the last c_fadeTime before the end for the fade to start; a fade already running is
// left to finish.
void gmPunctuationCam::FinishOrSkipTo(float skipTo) {
  if (!(m_flags & c_flagFadeOut)) {
    m_finished = true;
  } else if (!m_fadingOut) {
    m_elapsed = skipTo;
  }
}

void gmPunctuationCam::StartSteps() {
  if (m_justActivated) {
    if (m_flags & c_flagFadeIn) StartFadeIn();
    if (m_flags & c_flagLetterbox) {
      if (gmLetterboxBars* bars = gmPunctuationCamImpl::Letterbox()) bars->SetLetterboxLevel(1.0f);
    }
  }
  m_motionBlurWeight = c_motionBlur;
}

void gmPunctuationCam::DoUpdate(float, const mlVector3D&, const mlQuaternion&, float) {
  StartSteps();
}

void gmPunctuationCam::SetActive(bool active) {
  // Only activation resets these, so a finished shot still reads as finished after it is switched
  // off.
  if (active) {
    m_elapsed = 0.0f;
    m_finished = false;
    m_fadingOut = false;
  }
  gmCameraScript::SetActive(active);
}

void gmPunctuationCam::SetFinished() {
  m_finished = true;
}

void gmPunctuationCam::UpdateElapsedTime(float dt) {
  using namespace gmPunctuationCamImpl;
  // Tested before dt is added, and m_fadingOut lets it start once: for a duration of 5 and a fade
  // time of 0.5, say, it starts at the first call with the clock from 4.5 up to but not including
  // 5.
  if ((m_flags & c_flagFadeOut) && !m_fadingOut && m_elapsed >= m_duration - c_fadeTime && m_elapsed < m_duration) {
    if (gmScreenFader* fader = Fader()) fader->SetFadeTarget(1.0f, c_fadeTime);
    m_fadingOut = true;
  }
  m_elapsed += dt;
  if (m_elapsed > m_duration) {
    m_fadingOut = false;
    m_finished = true;
    if (m_flags & c_flagFadeOut) {
      // The closing fade left the screen black, so it is brought back for whatever follows.
      if (gmScreenFader* fader = Fader()) fader->SetFadeTarget(0.0f, c_fadeTime);
    }
    if (m_flags & c_flagLetterbox) {
      if (gmLetterboxBars* bars = Letterbox()) bars->SetLetterbox(false, c_letterboxOutTime, true);
    }
  }
}
