/*
 * Ties a creature to a view and answers questions about that view's camera. The constructor
 * registers the player, and Initialise then uses the view index in the registration to give the
 * creature to the view. The camera is looked up afresh on each call, so a view or camera that
 * appears later is picked up without further setup.
 */
#include "game/player/GM_Player.h"

#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Transform.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "game/render/cameras/GM_View.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "graphics/scene/GX_Camera.h"

namespace gmPlayerImpl {
// Null when the view manager or the camera is absent; the callers turn that into a zero position
// or an identity rotation.
const mlTransform* CameraTransform(int viewIndex) {
  const gmViewManager* views = gmViewManager::GetInstance();
  const gxCamera* camera = views != nullptr ? views->GetCamera(viewIndex) : nullptr;
  return camera != nullptr ? camera->GetLocalToParentTransform() : nullptr;
}
}  // namespace gmPlayerImpl

gmPlayer::gmPlayer(gmMorphonCreature* creature) : m_creature(creature) {
  gmPlayerManager::RegisterPlayer(this, m_registration);
}

gmPlayer::~gmPlayer() { gmPlayerManager::DeregisterPlayer(this); }

void gmPlayer::Initialise() {
  gmViewManager* views = gmViewManager::GetInstance();
  gmView* view = views != nullptr ? views->GetView(m_registration.viewIndex) : nullptr;
  // The view is given the creature, not this player object.
  if (view != nullptr) view->RegisterPlayer(m_creature);
}

unsigned short gmPlayer::GetHeliantID() const {
  return m_creature != nullptr ? m_creature->GetCharacterId() : static_cast<unsigned short>(0xFFFF);
}

mlVector3D gmPlayer::GetCameraPosition() const {
  const mlTransform* transform = gmPlayerImpl::CameraTransform(m_registration.viewIndex);
  return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

mlQuaternion gmPlayer::GetCameraOrientation() const {
  const mlTransform* transform = gmPlayerImpl::CameraTransform(m_registration.viewIndex);
  return transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity;
}

mlVector3D gmPlayer::TransformCameraToWorld3D(const mlVector3D& v, const mlVector3D&, const mlQuaternion&,
                                              const mlQuaternion& reference) const {
  // Only the heading is kept, so the camera's pitch does not tip stick input into the ground: a
  // camera that looks down with heading 0 leaves v unchanged. Without a camera the orientation is
  // identity and the heading of `reference` alone turns v.
  const mlEulerAngles angles = mlEulerAnglesFromQuaternion(reference * GetCameraOrientation());
  return mlQuaternion(mlAxis::Z, angles.z).TransformVector(v);
}
