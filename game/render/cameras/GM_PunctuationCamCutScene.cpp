/*
 * Plays camera poses handed in from outside and has no path of its own. UpdateKeyframeData stores
 * the poses and the duration, and DoUpdate blends between them by the base's clock. The clock
 * advances after the pose is set, so an update shows the time reached before it.
 */
#include "game/render/cameras/GM_PunctuationCamCutScene.h"

#include "game/effects/GM_ScreenFader.h"

gmPunctuationCamCutScene::gmPunctuationCamCutScene() : gmPunctuationCam(0, 0.0f) {}

void gmPunctuationCamCutScene::SetActive(bool active) {
  gmPunctuationCam::SetActive(active);
}

void gmPunctuationCamCutScene::SetFinished() {
  m_finished = true;
  m_previousPosition = m_nextPosition;
  m_previousOrientation = m_nextOrientation;
  m_previousFieldOfView = m_nextFieldOfView;
}

void gmPunctuationCamCutScene::UpdateKeyframeData(const mlVector3D& position, const mlQuaternion& orientation,
                                                  float fieldOfView, float duration) {
  // Only a keyframe of duration 0 replaces the start pose and resets the clock here, so feeding
  // the same timed keyframe every frame does not restart the move.
  if (duration == 0.0f) {
    m_previousPosition = position;
    m_previousOrientation = orientation;
    m_previousFieldOfView = fieldOfView;
    m_elapsed = 0.0f;
  }
  m_nextPosition = position;
  m_nextOrientation = orientation;
  m_nextFieldOfView = fieldOfView;
  m_duration = duration;
}

void gmPunctuationCamCutScene::DoUpdate(float dt, const mlVector3D&, const mlQuaternion&, float) {
  StartSteps();
  mlQuaternion orientation = m_nextOrientation;
  // A duration of 0 fails this test, which also keeps the division off zero. Half a second into a
  // 2 s move gives t = 0.25.
  if (m_elapsed < m_duration) {
    const float t = m_elapsed / m_duration;
    m_position = m_previousPosition + (m_nextPosition - m_previousPosition) * t;
    m_fieldOfView = m_previousFieldOfView + t * (m_nextFieldOfView - m_previousFieldOfView);
    orientation = mlQuaternionInterpolate(t, m_previousOrientation, m_nextOrientation, 0);
  } else {
    m_position = m_nextPosition;
    m_fieldOfView = m_nextFieldOfView;
  }
  m_focusPoint = m_position + orientation.TransformVector(mlVectorX);
  UpdateElapsedTime(dt);
  const gmScreenFader* fader = gmScreenFader::GetInstance();
  if (m_fadingOut && (fader == nullptr || fader->GetFadeDuration() == 0.0f)) m_finished = true;
}
