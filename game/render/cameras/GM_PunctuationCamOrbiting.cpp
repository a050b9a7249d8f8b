/*
 * Circles a target that may move: the focus is worked out from its pose on every update, while the
 * angle comes from the base's clock alone. When the clock passes the duration, the camera releases
 * its slot itself, whatever m_finished says. The target is a plain pointer read on each update, so
 * it must outlive its use here.
 */
#include "game/render/cameras/GM_PunctuationCamOrbiting.h"

#include "foundation/maths/ML_Scalar.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "game/render/cameras/GM_CameraScriptUtil.h"
#include "game/render/cameras/GM_View.h"
#include "game/render/cameras/GM_ViewManager.h"

gmPunctuationCamOrbiting::gmPunctuationCamOrbiting() : gmPunctuationCam(0, c_defaultDuration) {}

void gmPunctuationCamOrbiting::SetTarget(gmCreatureBase* creature, gxSceneNode*) {
  m_target = creature;
}

void gmPunctuationCamOrbiting::SetActive(bool active) {
  gmPunctuationCam::SetActive(active);
  if (!active) return;
  BlackBeforeFadeIn();
  // The creature taken here stays the target for later activations too, until SetTarget changes
  // it.
  if (m_target == nullptr) m_target = gmPlayerManager::GetPlayerCreature(0);
}

void gmPunctuationCamOrbiting::SetFinished() {
  FinishOrSkipTo(c_skipTo);
}

void gmPunctuationCamOrbiting::DoUpdate(float dt, const mlVector3D&, const mlQuaternion&, float) {
  if (m_justActivated) {
    m_elapsed = 0.0f;
    m_fadingOut = false;
  }
  StartSteps();
  if (m_target != nullptr) {
    m_focusPoint = m_target->GetPosition() + m_target->GetOrientation().TransformVector(m_offsetFromTarget);
    m_clipOrigin = m_focusPoint;
    // The angle follows the clock, so a skip to 6.2 s also jumps the camera, to about 319 degrees.
    const float angle = mlAngleNormalise(mlTwoPi * m_elapsed / m_duration);
    // The orbit offset is turned about z only and not by the target's orientation, so a turning
    // target does not swing the camera round with it.
    m_position = m_focusPoint + gmCameraScriptUtil::RotationZ(angle).TransformVector(m_orbitOffset);
  }
  UpdateElapsedTime(dt);
  if (m_elapsed > m_duration) {
    const gmViewManager* views = gmViewManager::GetInstance();
    if (gmView* view = views != nullptr ? views->GetView(0) : nullptr) view->DisableViewController(c_cutSceneSlot);
  }
}
