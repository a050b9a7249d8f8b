/*
 * Gives a streamlined prop its place, model and body from its database object, then moves and
 * draws it from the one transform it holds. The constructor looks the prototype up by name once,
 * so the scene must have read its prototypes before such an object is built. Update carries the
 * transform to the actor's parent, and Cull draws the actor or else the shared prototype model
 * after a range test. The portal functions are static and work through the current cell manager.
 */
#include "game/world/incidental/GM_IncidentalObjectStreamlined.h"

#include "animation/AN_AnimationActor.h"
#include "collision/PL_CollisionManager.h"
#include "files/data/DB_Object.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/flow/UT_Gather.h"
#include "game/render/GM_RenderingInfo.h"
#include "game/world/incidental/GM_AnimationNodeMotionInterpolator.h"
#include "game/world/incidental/GM_IncidentalDrawAt.h"
#include "game/world/incidental/GM_IncidentalScene.h"
#include "graphics/scene/GX_Cell.h"
#include "graphics/scene/GX_CellManager.h"
#include "graphics/scene/GX_Portal.h"

namespace {

constexpr int kStreamlinedDisplayList = 14;

}  // namespace

gmIncidentalObjectStreamlined::gmIncidentalObjectStreamlined(dbObject& object, gmIncidentalScene& owner)
    : transform(utGatherLocalToWorld(object)), scene(&owner) {
  body.Initialise();
  body.SetPosition(transform.GetTranslation());
  body.SetOrientation(transform.GetRotation());
  body.SetMass(1.0f);
  prototypeIndex = owner.PrototypeIndex(utGather(object, qorString("Prototype"), qorString()).c_str());
  lodIndex = utGather(object, qorString("LodIndex"), 0);
  objectIdentifier = utGather(object, qorString("ObjectIdentifier"), -1);
  // An unknown prototype gives index -1 and leaves the node null; the object still exists, but
  // Cull draws nothing for it unless an actor is set.
  if (const gmIncidentalPrototype* prototype = owner.Prototype(prototypeIndex)) node = prototype->scene;
}

gmIncidentalObjectStreamlined::~gmIncidentalObjectStreamlined() {
  delete actor;
  actor = nullptr;
  delete actorParent;
  actorParent = nullptr;
  // Destroyed here, while the body member still exists: members go only after this destructor's
  // own statements have run.
  if (collisionEntity != nullptr) plCollisionManager::DestroyCollisionEntity(collisionEntity);
  collisionEntity = nullptr;
}

void gmIncidentalObjectStreamlined::Initialise(dbObject&) {
  if (node != nullptr) gmIncidentalSetDisplayListTree(*node, kStreamlinedDisplayList);
}

void gmIncidentalObjectStreamlined::Update(float) {
  if (actorParent != nullptr) actorParent->SetLocalToParentTransform(transform);
}

void gmIncidentalObjectStreamlined::Cull() {
  gxSceneNode* drawn = GetVisualRepresentation_Internal();
  if (drawn == nullptr) return;
  if (distanceCull) {
    if (const gmRenderingInfo* info = gmRenderingInfo::GetInstance()) {
      // A range factor of 0.5 stretches the 750 to 1500 and a factor of 2 cuts it to 375. Squares
      // are compared to spare the square root. Without a rendering info the test is skipped and
      // the object goes on to be drawn.
      const float range = c_cullRange / GetRangeFactorFromCameraFOV(info->GetTanHalfFieldOfView());
      const mlVector3D offset = GetPosition() - info->GetCameraToWorld().GetTranslation();
      if (offset * offset > range * range) return;
    }
  }
  gmIncidentalDrawAt(*drawn, GetLocalToWorldTransform(), lodIndex, [this] { PreCull(); });
}

void gmIncidentalObjectStreamlined::AddMotionInterpolatorForTranslatingNode(dbObject& object) {
  const qorString name = utGather(object, qorString("TranslatingNode"), qorString());
  auto* animated = dynamic_cast<anAnimationActor*>(actor);
  // The cast also yields null when there is no actor, so this one test covers both a missing actor
  // and one of another class.
  if (name.empty() || animated == nullptr) return;
  const anAnimationActorNodeData* followed = animated->GetNodeData(name);
  if (followed == nullptr) return;
  auto* interpolator = new gmAnimationNodeMotionInterpolator(*animated, *followed);
  interpolator->SetDisplayListIndex(kStreamlinedDisplayList);
}

gxPortal* gmIncidentalObjectStreamlined::FindAssociatedPortal(const dbObject& object) {
  gxCellManager* cells = gxCellManager::GetCurrentInstance();
  if (cells == nullptr) return nullptr;
  const qorString first = utGather(object, qorString("AdjoiningCell0"), qorString());
  const qorString second = utGather(object, qorString("AdjoiningCell1"), qorString());
  if (first.empty() || second.empty()) return nullptr;
  gxCell* a = cells->FindCell(first.c_str());
  gxCell* b = cells->FindCell(second.c_str());
  if (a == nullptr || b == nullptr) return nullptr;
  return cells->FindPortal(a->GetIndex(), b->GetIndex());
}

void gmIncidentalObjectStreamlined::SetPortalIsOpen(gxPortal* portal, bool open) {
  if (portal == nullptr) return;
  portal->open = open;
  gxCellManager* cells = gxCellManager::GetCurrentInstance();
  if (cells == nullptr) return;
  std::vector<gxPortal>& portals = cells->GetPortals();
  // The bounds test lets a portal without a valid twin index change alone.
  if (portal->oppositeIndex < portals.size()) portals[portal->oppositeIndex].open = open;
}
