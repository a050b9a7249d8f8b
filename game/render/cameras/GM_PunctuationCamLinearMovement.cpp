/*
 * Runs a fixed table of camera moves as one sequence. DoUpdate blends the loaded start and end
 * poses by the base's clock, and when the base reports the end it loads the next table entry or
 * passes view 0's slot to the orbiting camera. m_finished thus marks the end of a shot, not of the
 * sequence. A skip works through the same path: SetFinished sets the index and starts a fade, and
 * DoUpdate cuts once the screen is black.
 */
#include "game/render/cameras/GM_PunctuationCamLinearMovement.h"

#include "game/effects/GM_LetterboxBars.h"
#include "game/effects/GM_ScreenFader.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/render/cameras/GM_View.h"
#include "game/render/cameras/GM_ViewManager.h"

// One orientation serves both ends of a shot, so the camera slides without turning. The first shot
// climbs 46.78 units in z, about 6.7 a second over 7 s.
const gmPunctuationCamLinearMovement::Shot gmPunctuationCamLinearMovement::c_shots[c_shotCount] = {
    {mlVector3D(-747.06f, -1629.06f, 139.35f), mlVector3D(-747.06f, -1629.06f, 186.13f),
     mlQuaternion(0.95f, -0.03f, 0.11f, 0.28f)},
    {mlVector3D(-513.0f, -1633.0f, 126.72f), mlVector3D(-549.0f, -1483.0f, 126.72f),
     mlQuaternion(0.99f, -0.01f, 0.09f, 0.12f)},
    {mlVector3D(102.0f, -1296.0f, 75.0f), mlVector3D(102.0f, -1296.0f, 34.0f),
     mlQuaternion(0.28f, -0.07f, 0.02f, 0.96f)},
    {mlVector3D(100.0f, -1546.0f, 24.86f), mlVector3D(20.0f, -1528.0f, 24.86f),
     mlQuaternion(0.62f, 0.07f, 0.05f, -0.78f)},
};

namespace gmPunctuationCamLinearMovementImpl {

gmScreenFader* Fader() {
  return gmScreenFader::GetInstance();
}

gmView* View0() {
  const gmViewManager* views = gmViewManager::GetInstance();
  return views != nullptr ? views->GetView(0) : nullptr;
}

}  // namespace gmPunctuationCamLinearMovementImpl

gmPunctuationCamLinearMovement::gmPunctuationCamLinearMovement()
    : gmPunctuationCam(c_flagFadeIn | c_flagFadeOut | c_flagLetterbox, c_defaultDuration) {
  LoadShot(0);
}

void gmPunctuationCamLinearMovement::LoadShot(int shot) {
  m_startPosition = c_shots[shot].start;
  m_endPosition = c_shots[shot].end;
  m_startOrientation = c_shots[shot].orientation;
  m_endOrientation = c_shots[shot].orientation;
}

void gmPunctuationCamLinearMovement::SetActive(bool active) {
  gmPunctuationCam::SetActive(active);
  m_shotIndex = 0;
}

void gmPunctuationCamLinearMovement::SetFinished() {
  if (!(m_flags & c_flagFadeOut)) {
    m_finished = true;
    return;
  }
  gmScreenFader* fader = gmPunctuationCamLinearMovementImpl::Fader();
  // A request is ignored while a fade out runs or the screen is not clear, so asking repeatedly
  // does not restart the fade.
  if (m_fadingOut || (fader != nullptr && fader->GetFadeLevel() != 0.0f)) return;
  // DoUpdate loads the index plus one, so 2 here leads to entry 3, the last.
  m_shotIndex = 2;
  if (fader != nullptr) {
    fader->SetFadeLevel(0.0f);
    fader->SetFadeTarget(1.0f, c_fadeTime);
  }
  m_skipRequested = true;
}

void gmPunctuationCamLinearMovement::DoUpdate(float dt, const mlVector3D&, const mlQuaternion&, float) {
  using namespace gmPunctuationCamLinearMovementImpl;
  const bool started = m_justActivated;
  StartSteps();
  if (started) {
    const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
    if (episode != nullptr && episode->GetEpisode() != 0) {
      if (gmView* view = View0()) view->SetCameraScriptType(c_cutSceneSlot, gmView::PunctuationOrbiting, -1.0f, false);
    }
  }
  // A duration of 0 puts the camera at the end pose instead of dividing by zero.
  const float t = m_duration > 0.0f ? m_elapsed / m_duration : 1.0f;
  m_position = m_startPosition + (m_endPosition - m_startPosition) * t;
  const mlQuaternion orientation = mlQuaternionInterpolate(t, m_startOrientation, m_endOrientation, 0);
  m_focusPoint = m_position + orientation.TransformVector(mlVectorX);
  m_fieldOfView = 55.0f;
  UpdateElapsedTime(dt);
  gmScreenFader* fader = Fader();
  // The cut waits for full black, so the jump between shots is not seen.
  if (fader != nullptr && fader->GetFadeLevel() == 1.0f && m_skipRequested) m_finished = true;
  if (!m_finished) return;
  m_elapsed = 0.0f;
  // Indices 0 to 2 have a successor; 3 takes the other branch. The pose set above still belongs to
  // the old shot, so the new one shows from the next update.
  if (m_shotIndex < c_shotCount - 1) {
    if (m_flags & c_flagLetterbox) {
      if (gmLetterboxBars* bars = gmLetterboxBars::GetInstance()) bars->SetLetterboxLevel(1.0f);
    }
    if (gmView* view = View0()) view->ShowHUD(false, true);
    LoadShot(m_shotIndex + 1);
    ++m_shotIndex;
    // Left set, the flag would make the next update end the new shot at once.
    m_finished = false;
  } else {
    if (fader != nullptr) fader->SetFadeTarget(1.0f, c_fadeTime);
    // The sequence ends by the change of script in the slot, not by this flag.
    m_finished = false;
    m_shotIndex = 0;
    if (gmView* view = View0()) view->SetCameraScriptType(c_cutSceneSlot, gmView::PunctuationOrbiting, -1.0f, false);
  }
}
