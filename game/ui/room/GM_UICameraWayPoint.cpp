/*
 * Registers the way point class under its name and type, with the maker as the function that
 * builds one. One placement function handles both directions: it loads local copies from the node,
 * passes them through the serialiser in a fixed order, and puts them back on the node when the
 * serialiser is reading.
 */
#include "game/ui/room/GM_UICameraWayPoint.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/scene/GX_SceneNodeFactory.h"

#include <typeinfo>

namespace gmUICameraWayPointImpl {
gxSceneNodeClassRegistration s_registration(gmUICameraWayPoint::c_className, typeid(gmUICameraWayPoint),
                                            &gmUICameraWayPointMaker::CreateInstance);
}  // namespace gmUICameraWayPointImpl

gxSceneNode* gmUICameraWayPointMaker::CreateInstance() {
  return new gmUICameraWayPoint;
}

gmUICameraWayPoint::gmUICameraWayPoint() {
  SetName(c_className);
  // Just the renderable bit is cleared; the other flags set by the base class stay.
  SetFlags(GetFlags() & ~kNodeRenderable);
}

void gmUICameraWayPoint::SerialiseData(pkSerialiser& s) {
  gmUICamera_SerialisePlacement(s, *this, m_fieldOfView);
}

void gmUICamera_SerialisePlacement(pkSerialiser& s, gxSceneNode& node, float& fieldOfView) {
  const mlTransform* transform = node.GetLocalToParentTransform();
  mlVector3D position = transform != nullptr ? transform->GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f);
  mlQuaternion orientation = transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity;
  s.TextLabel("Position:");
  s.Serialise(position.x).Serialise(position.y).Serialise(position.z);
  s.TextNewLine();
  s.TextLabel("Orientation:");
  s.Serialise(orientation.w).Serialise(orientation.x).Serialise(orientation.y).Serialise(orientation.z);
  s.TextNewLine();
  s.TextLabel("Field Of View:");
  s.Serialise(fieldOfView);
  // When writing, the node is left untouched. The field of view needs no step here, since it was
  // passed by reference and already holds the value read.
  if (s.Input()) {
    position.spare = 0.0f;
    node.SetPosition(position);
    node.SetOrientation(orientation);
  }
}
