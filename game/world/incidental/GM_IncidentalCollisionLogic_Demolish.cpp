/*
 * Bursts a struck record into pieces thrown by random forces. Execute draws a broken model and
 * chooses which children keep colliding, LaunchDestructoPart sets up and throws each one, and the
 * struck record is retired once the last launch has read it. The random numbers come from a shared
 * generator, so the order of the draws is part of the result.
 */
#include "game/world/incidental/GM_IncidentalCollisionLogic_Demolish.h"

#include "collision/PL_CollisionEvent.h"
#include "collision/PL_Physics.h"
#include "foundation/util/UT_Localisation.h"
#include "game/world/incidental/GM_DestructoTweakers.h"
#include "game/world/incidental/GM_IncidentalDestruction.h"
#include "game/world/incidental/GM_IncidentalScene.h"
#include "game/world/incidental/GM_IncidentalUtil.h"
#include "graphics/scene/GX_SceneNode.h"

gmDestructoTweakers g_destructoTweakers;

using namespace gmIncidentalDestruction;

void gmIncidentalCollisionLogic_Demolish::Execute(gmIncidentalObject& record, gmIncidentalScene& scene,
                                                  const plCollisionEvent& event) const {
  // With the tuning disabled the record is left whole.
  if (event.GetOtherEntity() == nullptr || !g_destructoTweakers.enabled) return;
  const gmIncidentalPrototype* prototype = scene.Prototype(record.prototypeIndex);
  gxSceneNode* model = DrawBrokenModel(prototype);
  const float mass = PieceMass(record, scene);
  if (model == nullptr) {
    const bool launched =
        LaunchDestructoPart(record, scene, event, nullptr, record.transform, mlVector3DZero, true, mass) != nullptr;
    SayBroken(record, prototype, "bursts", launched ? 1 : 0);
    gmIncidentalUtil::DecommissionObject(record, scene);
    return;
  }
  int budget = c_mainPieces;
  int launched = 0;
  int left = model->GetChildCount();
  for (gxSceneNode* child = model->GetFirstChild(); child != nullptr; child = model->GetNextChild(child), --left) {
    bool main = false;
    // Gives each child an equal chance and still fills the budget. With 8 children the first is
    // taken at 5 in 8: a 16-bit draw of 40000 gives 4, below 5, leaving 4 places for 7 children. A
    // draw of 50000 then gives 5 and passes the second over. Once the children left equal the
    // budget, each is taken.
    if (budget > 0 && DrawBelow(left) < budget) {
      main = true;
      --budget;
    }
    const mlTransform transform = PieceTransform(*child, record);
    if (LaunchDestructoPart(record, scene, event, child, transform, mlVector3DZero, main, mass) != nullptr) ++launched;
  }
  SayBroken(record, prototype, "bursts", launched);
  gmIncidentalUtil::DecommissionObject(record, scene);
}

gmIncidentalObject* gmIncidentalCollisionLogic_Demolish::LaunchDestructoPart(
    gmIncidentalObject& record, gmIncidentalScene& scene, const plCollisionEvent& event, gxSceneNode* node,
    const mlTransform& transform, const mlVector3D&, bool main, float mass) const {
  gmIncidentalObject* piece = scene.CreateObject(true, false);
  if (piece == nullptr) return nullptr;
  plPhysics& body = *piece->physics;
  piece->transform = transform;
  body.SetPosition(transform.GetTranslation());
  body.SetOrientation(transform.GetRotation());
  body.SetMass(mass);
  body.SetMaxSpeed(c_maxLinearSpeed);
  piece->lodIndex = record.lodIndex;
  if (node != nullptr) {
    piece->node = node;
  } else {
    piece->prototypeIndex = record.prototypeIndex;
  }
  // A weak hit still throws with the full drawn force, 0.3 counting as 1, while an impulse of 4
  // multiplies it by 4. The bias is not scaled.
  const float scale = event.GetImpulse() > 1.0f ? event.GetImpulse() : 1.0f;
  gmIncidentalUtil::ApplyUpdateLogic(*piece, scene, "Gib", true);
  // This gives the piece its collision box, sized from the node or prototype set above; the other
  // pieces fly without one.
  if (main) gmIncidentalUtil::ApplyReactionLogic(*piece, scene, gmIncidentalEvent_Collision, "Gib", true);
  body.AddForce(g_destructoTweakers.launchForceBias);
  const mlVector3D force = DrawBetween(g_destructoTweakers.launchForceMin, g_destructoTweakers.launchForceMax) * scale;
  const mlVector3D point = DrawBetween(g_destructoTweakers.forcePointMin, g_destructoTweakers.forcePointMax);
  // The point is drawn about the piece: its own centre, not the world's origin, is what it turns about.
  body.ApplyForceAt(force, body.GetCenterOfMass() + point);
  body.Integrate(utLocalisation::GetTimeStep());
  gmIncidentalUtil::ApplyCullLogic(*piece, scene, record.cullLogic, true);
  return piece;
}
