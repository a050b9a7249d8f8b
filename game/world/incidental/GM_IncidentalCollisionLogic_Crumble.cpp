#include "game/world/incidental/GM_IncidentalCollisionLogic_Crumble.h"

#include "collision/PL_CollisionEvent.h"
#include "collision/PL_Physics.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/util/UT_Localisation.h"
#include "game/world/incidental/GM_IncidentalCollisionLogic_Demolish.h"
#include "game/world/incidental/GM_IncidentalDestruction.h"
#include "game/world/incidental/GM_IncidentalScene.h"
#include "game/world/incidental/GM_IncidentalUtil.h"
#include "graphics/scene/GX_SceneNode.h"

using namespace gmIncidentalDestruction;

namespace {

void SayCrumbles(const gmIncidentalObject& record, const gmIncidentalPrototype* prototype, int pieces) {
  const mlVector3D& at = record.transform.GetTranslation();
  char line[160];
  std::snprintf(line, sizeof line, "gmIncidentalScene: \"%s\" at (%.2f, %.2f, %.2f) crumbles into %d pieces\n",
                prototype != nullptr ? prototype->name.c_str() : "", at.x, at.y, at.z, pieces);
  qorPlatformOutputDebugString(line);
}

}  // namespace

void gmIncidentalCollisionLogic_Crumble::Execute(gmIncidentalObject& record, gmIncidentalScene& scene,
                                                 const plCollisionEvent& event) const {
  if (event.GetOtherEntity() == nullptr) return;
  const gmIncidentalPrototype* prototype = scene.Prototype(record.prototypeIndex);
  const int count = prototype != nullptr ? prototype->alternativeSceneCount : 0;
  const int index = DrawBelow(count);
  gxSceneNode* model = prototype != nullptr && index < count ? prototype->alternativeScenes[index] : nullptr;
  const float mass = PieceMass(record, scene);
  int launched = 0;
  if (model == nullptr) {
    if (LaunchDestructoPart(record, scene, event, nullptr, record.transform, true, mass) != nullptr) ++launched;
  } else {
    for (gxSceneNode* child = model->GetFirstChild(); child != nullptr; child = model->GetNextChild(child)) {
      const mlTransform* local = child->GetLocalToParentTransform();
      mlTransform transform;
      mlCombineTransform(transform, local != nullptr ? *local : mlTransformIdentity, record.transform);
      if (LaunchDestructoPart(record, scene, event, child, transform, true, mass) != nullptr) ++launched;
    }
  }
  SayCrumbles(record, prototype, launched);
  gmIncidentalUtil::DecommissionObject(record, scene);
}

gmIncidentalObject* gmIncidentalCollisionLogic_Crumble::LaunchDestructoPart(gmIncidentalObject& record,
                                                                          gmIncidentalScene& scene,
                                                                          const plCollisionEvent& event,
                                                                          gxSceneNode* node,
                                                                          const mlTransform& transform, bool main,
                                                                          float mass) const {
  gmIncidentalObject* piece = scene.CreateObject(true, false);
  if (piece == nullptr) return nullptr;
  plPhysics& body = *piece->physics;
  piece->transform = transform;
  body.SetPosition(transform.GetTranslation());
  body.SetOrientation(transform.GetRotation());
  body.SetInertiaAsSphere(c_density / mass, c_radius);
  body.SetMaxSpeed(gmIncidentalCollisionLogic_Demolish::c_maxLinearSpeed);
  piece->lodIndex = record.lodIndex;
  if (node != nullptr) {
    piece->node = node;
  } else {
    piece->prototypeIndex = record.prototypeIndex;
  }
  gmIncidentalUtil::ApplyUpdateLogic(*piece, scene, "CrumbleGib", true);
  if (main) gmIncidentalUtil::ApplyReactionLogic(*piece, scene, gmIncidentalEvent_Collision, "CrumbleGib", true);
  gmIncidentalUtil::ApplyCullLogic(*piece, scene, record.cullLogic, true);
  body.ApplyForceAt(mlVector3D(0.0f, c_push, 0.0f), event.GetPosition());
  body.Integrate(utLocalisation::GetTimeStep());
  return piece;
}
