/*
 * Breaks a struck record into pieces. Execute draws one of the prototype's broken models,
 * LaunchDestructoPart takes a new record for each child and gives it a body, a model, logics and a
 * push, and the struck record is then retired. Where the prototype has no broken model, a single
 * piece shows the whole one.
 */
#include "game/world/incidental/GM_IncidentalCollisionLogic_Crumble.h"

#include "collision/PL_CollisionEvent.h"
#include "collision/PL_Physics.h"
#include "foundation/util/UT_Localisation.h"
#include "game/world/incidental/GM_IncidentalCollisionLogic_Demolish.h"
#include "game/world/incidental/GM_IncidentalDestruction.h"
#include "game/world/incidental/GM_IncidentalScene.h"
#include "game/world/incidental/GM_IncidentalUtil.h"
#include "graphics/scene/GX_SceneNode.h"

using namespace gmIncidentalDestruction;

void gmIncidentalCollisionLogic_Crumble::Execute(gmIncidentalObject& record, gmIncidentalScene& scene,
                                                 const plCollisionEvent& event) const {
  if (event.GetOtherEntity() == nullptr) return;
  const gmIncidentalPrototype* prototype = scene.Prototype(record.prototypeIndex);
  gxSceneNode* model = DrawBrokenModel(prototype);
  // Read once and handed to each piece undivided, however many children there are.
  const float mass = PieceMass(record, scene);
  int launched = 0;
  if (model == nullptr) {
    if (LaunchDestructoPart(record, scene, event, nullptr, record.transform, true, mass) != nullptr) ++launched;
  } else {
    for (gxSceneNode* child = model->GetFirstChild(); child != nullptr; child = model->GetNextChild(child)) {
      const mlTransform transform = PieceTransform(*child, record);
      if (LaunchDestructoPart(record, scene, event, child, transform, true, mass) != nullptr) ++launched;
    }
  }
  SayBroken(record, prototype, "crumbles", launched);
  // Retired last, because the launches read its transform, detail level, cull logic and prototype
  // index.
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
    // The child is used in place, not copied. The piece does not get the record's prototype index,
    // because the normal cull logic prefers a prototype's scene to the node and would draw the
    // whole model.
    piece->node = node;
  } else {
    piece->prototypeIndex = record.prototypeIndex;
  }
  gmIncidentalUtil::ApplyUpdateLogic(*piece, scene, "CrumbleGib", true);
  // Attaching this logic measures the piece by its node or prototype, so one of them must be set
  // first.
  if (main) gmIncidentalUtil::ApplyReactionLogic(*piece, scene, gmIncidentalEvent_Collision, "CrumbleGib", true);
  gmIncidentalUtil::ApplyCullLogic(*piece, scene, record.cullLogic, true);
  // The force is fixed at 400 along negative y, whatever the impulse; only the point of contact
  // varies.
  body.ApplyForceAt(mlVector3D(0.0f, c_push, 0.0f), event.GetPosition());
  body.Integrate(utLocalisation::GetTimeStep());
  return piece;
}
