/*
 * Changes which logics a record runs, returns records to their blank state, and builds collision
 * models and animation actors for incidentals. The name versions of the Apply methods look up an
 * index and pass it to the index versions, which all end in Switch, where the old logic is
 * detached and the new one attached. A logic is held in the record only as an index into the
 * scene's logic set, so both are needed for each change.
 */
#include "game/world/incidental/GM_IncidentalUtil.h"

#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelBoxAA.h"
#include "collision/PL_CollisionModelCylinder.h"
#include "collision/PL_CollisionModelMesh.h"
#include "collision/PL_CollisionModelSphere.h"
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationPrototype.h"
#include "animation/AN_AnimationSourceSet.h"
#include "game/flow/lod/GM_SwitcherAnimationActor.h"
#include "game/flow/models/GM_ManagedNodeType.h"
#include "game/render/displaylists/GM_PreciseColorBlendAndDepthWriteClearBehaviour.h"
#include "game/render/scenes/GM_SceneNodeUtil.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "game/render/textures/GM_TextureGroupUtil.h"
#include "game/world/incidental/GM_IncidentalDrawAt.h"
#include "game/world/incidental/GM_IncidentalObjectStreamlined.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "game/world/incidental/GM_IncidentalLogicSet.h"
#include "game/world/incidental/GM_IncidentalScene.h"

#include <memory>
#include <string>

namespace {

constexpr int kActorStateBlockDisplayList = 28;
constexpr int kActorDisplayList = 14;
// The actor parent is left out of the tree's own drawing: the object draws its actor in its cull.
constexpr unsigned int kActorParentDrawnFlag = 0x2;

// The first node of `root`'s tree, in traversal order, of type T.
template <typename T>
T* FindFirst(gxSceneNode* root) {
  // The root itself is tested first, and a null root gives null. The cast also accepts types
  // derived from T.
  for (gxSceneNode* n = root; n != nullptr; n = gxSceneUtil::GetNextInTreeTraversal(root, n, false))
    if (T* found = dynamic_cast<T*>(n)) return found;
  return nullptr;
}

// Each kind has its own table, so the same index means different logics for different kinds.
const gmIncidentalLogic* Logic(const gmIncidentalLogicSet& set, int kind, int index) {
  if (kind == -1) return set.CullLogic(index);
  if (kind == -2) return set.UpdateLogic(index);
  return set.ReactionLogic(static_cast<gmIncidentalEvent>(kind), index);
}

// Returns a reference so that Switch can write the index back. Any kind other than -1 and -2 is
// used directly as an array index, so callers must check the event first.
int& Field(gmIncidentalObject& r, int kind) {
  if (kind == -1) return r.cullLogic;
  if (kind == -2) return r.updateLogic;
  return r.reactionLogic[kind];
}

// kind: -1 cull, -2 update, else the reaction event.
void Switch(gmIncidentalObject& r, gmIncidentalScene& s, int kind, int index, bool attach) {
  int& field = Field(r, kind);
  // Applying the logic a record already has does nothing, so it is not detached and attached
  // afresh.
  if (index == field) return;
  const gmIncidentalLogicSet& set = s.LogicSet();
  if (const gmIncidentalLogic* old = Logic(set, kind, field)) old->DetachFrom(r, s);
  // Going from 2 to 5 detaches logic 2, stores 5, then attaches logic 5, which therefore finds its
  // own index in the record. With attach false the old logic is still detached, but the new one is
  // only recorded.
  field = index;
  if (attach) {
    if (const gmIncidentalLogic* logic = Logic(set, kind, index)) logic->AttachTo(r, s);
  }
}

}  // namespace

void gmIncidentalUtil::ApplyCullLogic(gmIncidentalObject& r, gmIncidentalScene& s, const char* name, bool attach) {
  ApplyCullLogic(r, s, s.LogicSet().FindCuller(name), attach);
}

void gmIncidentalUtil::ApplyCullLogic(gmIncidentalObject& r, gmIncidentalScene& s, int index, bool attach) {
  Switch(r, s, -1, index, attach);
}

void gmIncidentalUtil::ApplyUpdateLogic(gmIncidentalObject& r, gmIncidentalScene& s, const char* name, bool attach) {
  ApplyUpdateLogic(r, s, s.LogicSet().FindUpdater(name), attach);
}

void gmIncidentalUtil::ApplyUpdateLogic(gmIncidentalObject& r, gmIncidentalScene& s, int index, bool attach) {
  Switch(r, s, -2, index, attach);
}

void gmIncidentalUtil::ApplyReactionLogic(gmIncidentalObject& r, gmIncidentalScene& s, gmIncidentalEvent e,
                                          const char* name, bool attach) {
  if (e < gmIncidentalEvent_Collision || e >= gmIncidentalEvent_Count) return;
  const std::string value = name != nullptr ? name : "";
  // Only the message handler's value carries a second part, the message type; for other events the
  // whole value is the logic's name.
  if (e != gmIncidentalEvent_MessageHandler) {
    ApplyReactionLogic(r, s, e, s.LogicSet().FindReactor(e, value.c_str()), attach);
    return;
  }
  // "Open  DoorBell" gives logic "Open" and parameter "DoorBell", as the extra spaces are skipped.
  // With no space, or nothing after it, the parameter stays empty.
  const std::size_t space = value.find(' ');
  const std::string logicName = value.substr(0, space);
  std::string parameter;
  if (space != std::string::npos) {
    const std::size_t start = value.find_first_not_of(' ', space);
    if (start != std::string::npos) parameter = value.substr(start);
  }
  ApplyReactionLogic(r, s, e, s.LogicSet().FindReactor(e, logicName.c_str()), attach);
  // Set after the logic is applied, so AttachTo still sees the previous message type. It is set
  // even when the logic itself did not change.
  r.messageType = s.ReactToMessageType(parameter.c_str());
}

void gmIncidentalUtil::ApplyReactionLogic(gmIncidentalObject& r, gmIncidentalScene& s, gmIncidentalEvent e, int index,
                                          bool attach) {
  // Switch would take a negative event for the cull or update kind, and one past the end would
  // index outside the reaction array.
  if (e < gmIncidentalEvent_Collision || e >= gmIncidentalEvent_Count) return;
  Switch(r, s, e, index, attach);
}

// Logics are detached first, while the collision entity, model and body they may use still exist.
// The final assignment resets every field, so it must follow the releases, and callers must not
// rely on the record's old contents afterwards.
void gmIncidentalUtil::DecommissionObject(gmIncidentalObject& r, gmIncidentalScene& s) {
  const gmIncidentalLogicSet& set = s.LogicSet();
  for (int e = 0; e < gmIncidentalEvent_Count; ++e) {
    if (const gmIncidentalLogic* logic = set.ReactionLogic(static_cast<gmIncidentalEvent>(e), r.reactionLogic[e]))
      logic->DetachFrom(r, s);
  }
  if (const gmIncidentalLogic* logic = set.CullLogic(r.cullLogic)) logic->DetachFrom(r, s);
  if (const gmIncidentalLogic* logic = set.UpdateLogic(r.updateLogic)) logic->DetachFrom(r, s);
  if (r.collisionEntity != nullptr || r.collisionModelPath != nullptr) r.ReleaseCollisionEntity();
  r.ReleaseCollisionModel();
  r.ReleasePhysicsObject();
  r = gmIncidentalObject();
}

plCollisionModel* gmIncidentalUtil::CreateCollisionModelFromSerialiser(int type, pkSerialiser& s) {
  // Held until its read is done: a model whose data stops the game on the way is freed with the stack.
  std::unique_ptr<plCollisionModel> model;
  switch (type) {
    case plCollisionModel::kTypeSphere:
      model = std::make_unique<plCollisionModelSphere>();
      break;
    case plCollisionModel::kTypeMesh:
      model = std::make_unique<plCollisionModelMesh>();
      break;
    case plCollisionModel::kTypeBox:
      model = std::make_unique<plCollisionModelBox>();
      break;
    case plCollisionModel::kTypeCylinder:
      model = std::make_unique<plCollisionModelCylinder>();
      break;
    case plCollisionModel::kTypeBoxAA:
      model = std::make_unique<plCollisionModelBoxAA>();
      break;
    // An unknown type returns null without reading anything from the serialiser.
    default:
      return nullptr;
  }
  model->Serialise(s);
  // The caller owns the returned model.
  return model.release();
}

void gmIncidentalUtil::CreateAnimationActor(gmIncidentalObjectStreamlined& o, const gmIncidentalScene&, bool switcher) {
  // An object keeps the actor it has. These checks come before anything is made, so a node tree
  // lacking a prototype or a source set leaves the object unchanged.
  if (o.actor != nullptr || o.node == nullptr) return;
  anAnimationPrototype* prototype = FindFirst<anAnimationPrototype>(o.node);
  anAnimationSourceSet* sources = FindFirst<anAnimationSourceSet>(o.node);
  if (prototype == nullptr || sources == nullptr) return;
  anAnimationActor* actor =
      switcher ? new gmSwitcherAnimationActor(prototype, false) : new anAnimationActor(prototype, false);
  actor->RegisterAnimation(sources);
  InitialiseIncidentalActor(*actor);
  // The parent is made once and kept on the object, so a later actor for the same object reuses
  // it.
  if (o.actorParent == nullptr) {
    auto* parent = new gxSceneNode;
    parent->SetFlags(parent->GetFlags() & ~kActorParentDrawnFlag);
    gxSceneOptimiser::Optimise(parent, gxOptimise_KeepTransform, nullptr);
    // Without a tree manager the parent is attached to no tree, but the object still stores it and
    // the actor still hangs from it.
    if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance())
      tree->AttachNode(parent, gmManagedNodeType_NonRendering);
    o.actorParent = parent;
  }
  actor->SetParent(o.actorParent, 0);
  actor->SetLocalToParentTransform(o.transform);
  o.actor = actor;
}

// Gives an actor the render set-up that prototype models get when resolved, then applies the blend
// behaviour and strips its bounding-volume trees.
void gmIncidentalUtil::InitialiseIncidentalActor(anAnimationActor& actor) {
  gmTextureGroupUtil::CompileStateBlocks(&actor, gmManagedNodeType_IncidentalScene, true, kActorStateBlockDisplayList);
  gmIncidentalSetDisplayListTree(actor, kActorDisplayList);
  gmPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToEffectGroups(actor);
  gmSceneNodeUtil::RemoveBoundingVolumeTrees(actor);
}
