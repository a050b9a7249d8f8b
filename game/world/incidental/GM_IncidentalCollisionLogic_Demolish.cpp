#include "game/world/incidental/GM_IncidentalCollisionLogic_Demolish.h"

#include "collision/PL_CollisionEvent.h"
#include "collision/PL_Physics.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/util/UT_Localisation.h"
#include "game/world/incidental/GM_DestructoTweakers.h"
#include "game/world/incidental/GM_IncidentalDestruction.h"
#include "game/world/incidental/GM_IncidentalScene.h"
#include "game/world/incidental/GM_IncidentalUtil.h"
#include "graphics/scene/GX_SceneNode.h"

gmDestructoTweakers g_destructoTweakers;

using namespace gmIncidentalDestruction;

namespace {

void SayBursts(const gmIncidentalObject& record, const gmIncidentalPrototype* prototype, int pieces) {
  const mlVector3D& at = record.transform.GetTranslation();
  char line[160];
  std::snprintf(line, sizeof line, "gmIncidentalScene: \"%s\" at (%.2f, %.2f, %.2f) bursts into %d pieces\n",
                prototype != nullptr ? prototype->name.c_str() : "", at.x, at.y, at.z, pieces);
  qorPlatformOutputDebugString(line);
}

}  // namespace

void gmIncidentalCollisionLogic_Demolish::Execute(gmIncidentalObject& record, gmIncidentalScene& scene,
                                                  const plCollisionEvent& event) const {
  if (event.GetOtherEntity() == nullptr || !g_destructoTweakers.enabled) return;
  const gmIncidentalPrototype* prototype = scene.Prototype(record.prototypeIndex);
  const int count = prototype != nullptr ? prototype->alternativeSceneCount : 0;
  const int index = DrawBelow(count);
  gxSceneNode* model = prototype != nullptr && index < count ? prototype->alternativeScenes[index] : nullptr;
  const float mass = PieceMass(record, scene);
  if (model == nullptr) {
    const bool launched =
        LaunchDestructoPart(record, scene, event, nullptr, record.transform, mlVector3DZero, true, mass) != nullptr;
    SayBursts(record, prototype, launched ? 1 : 0);
    gmIncidentalUtil::DecommissionObject(record, scene);
    return;
  }
  int budget = c_mainPieces;
  int launched = 0;
  int left = model->GetChildCount();
  for (gxSceneNode* child = model->GetFirstChild(); child != nullptr; child = model->GetNextChild(child), --left) {
    bool main = false;
    if (budget > 0 && DrawBelow(left) < budget) {
      main = true;
      --budget;
    }
    const mlTransform* local = child->GetLocalToParentTransform();
    mlTransform transform;
    mlCombineTransform(transform, local != nullptr ? *local : mlTransformIdentity, record.transform);
    if (LaunchDestructoPart(record, scene, event, child, transform, mlVector3DZero, main, mass) != nullptr) ++launched;
  }
  SayBursts(record, prototype, launched);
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
  const float scale = event.GetImpulse() > 1.0f ? event.GetImpulse() : 1.0f;
  gmIncidentalUtil::ApplyUpdateLogic(*piece, scene, "Gib", true);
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
