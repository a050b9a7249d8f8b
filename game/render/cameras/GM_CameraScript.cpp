/*
 * Runs the life of a camera script: activation, the weight tween and the per-update hooks. Update
 * advances the tween, which may set the weight or deactivate the script, then calls both DoUpdate
 * overloads, whose base versions do nothing.
 */
#include "game/render/cameras/GM_CameraScript.h"

#include "foundation/util/UT_Localisation.h"
#include "game/flow/executor/GM_Game.h"

void gmCameraScript::DoUpdate(float, const mlVector3D&, const mlQuaternion&, float) {}

void gmCameraScript::DoUpdate(float, const mlVector3D&, const mlVector3D&, float) {}

void gmCameraScript::UpdateCameraBookmarks(float) {}

void gmCameraScript::SetActive(bool active) {
  // True only on a change from inactive to active, and Update clears it after the hooks, so they
  // see it for one update.
  m_justActivated = active && !m_active;
  m_active = active;
}

void gmCameraScript::SetTarget(gmCreatureBase*, gxSceneNode*) {}

void gmCameraScript::SetOffsetFromTarget(const mlVector3D&) {}

mlVector3D gmCameraScript::GetOffsetFromTarget() const {
  return mlVector3D(-6.0f, 0.0f, 3.5f);
}

void gmCameraScript::SetWeight(float weight) {
  m_weight = weight;
  m_tweening = false;
}

void gmCameraScript::Tween(float targetWeight, float duration) {
  m_tweenDuration = duration;
  m_tweenElapsed = 0.0f;
  m_tweenStartWeight = m_weight;
  m_tweenTargetWeight = targetWeight;
  m_tweening = true;
}

void gmCameraScript::SeamlessScriptSwitch(gmCameraScript* from) {
  if (from != nullptr) {
    m_position = from->m_position;
    m_focusPoint = from->m_focusPoint;
    m_fieldOfView = from->m_fieldOfView;
    m_upVector = from->m_upVector;
    from->Tween(0.0f, 0.0f);
  }
  // Update runs a tween only while the script is active. The zero durations make both weights jump
  // when each script is next updated, and the old script then deactivates itself.
  SetActive(true);
  Tween(1.0f, 0.0f);
}

float gmCameraScript::CameraClockStep() {
  if (const gmGame* game = gmGame::GetInstance()) {
    if (game->GetPauseState() != gmGame::PauseState_None) return 0.0f;
    return game->GetTimeStep() * game->GetSoundTimeScale();
  }
  return utLocalisation::GetTimeStep();
}

void gmCameraScript::Update(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                            const mlVector3D& lastBlendedFocus, float cameraFieldOfView) {
  if (m_active && m_tweening) {
    m_tweenElapsed += CameraClockStep();
    // The negated test also ends a tween of zero duration, even while the clock stands still, so
    // the division below never sees zero.
    if (!(m_tweenElapsed < m_tweenDuration)) {
      m_tweening = false;
      m_tweenElapsed = 0.0f;
      m_tweenDuration = 0.0f;
      m_weight = m_tweenTargetWeight;
      if (m_tweenTargetWeight < 0.00001f) SetActive(false);
    } else {
      const float t = m_tweenElapsed / m_tweenDuration;
      // Smoothstep starts and ends with no slope: from weight 0 to 1, a quarter of the way in time
      // gives 0.1875 - 0.03125 = 0.15625.
      m_weight = m_tweenStartWeight + (m_tweenTargetWeight - m_tweenStartWeight) * (3.0f * t * t - 2.0f * t * t * t);
    }
  }
  DoUpdate(dt, cameraPosition, cameraOrientation, cameraFieldOfView);
  DoUpdate(dt, cameraPosition, lastBlendedFocus, cameraFieldOfView);
  m_justActivated = false;
}
