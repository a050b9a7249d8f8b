/*
 * Fills the base scene with what a running level needs, then readies its props for drawing.
 * Startup puts the named logics in the logic set and the class makers in the object factory, so
 * both must be there before records or level objects are looked up by name. The drawing half runs
 * in steps: AddPrototypeTexturesToGroup collects the textures, ResolveTextureGroup resolves the
 * group, and ResolvePrototypes and ResolveObjects compile state blocks. The steps share one
 * texture group, and collecting has no effect once that group is resolved.
 */
#include "game/world/incidental/GM_IncidentalSceneInGame.h"

#include "game/flow/models/GM_ManagedNodeType.h"
#include "game/render/displaylists/GM_InitialiseDisplayLists.h"
#include "game/world/GM_IncidentalObjectAutomaticHingedDoor.h"
#include "game/world/GM_IncidentalObjectBunker.h"
#include "game/world/GM_IncidentalObjectCrater.h"
#include "game/world/GM_IncidentalObjectLiftDoor.h"
#include "game/world/GM_IncidentalObjectPillar.h"
#include "game/world/GM_IncidentalObjectRicketyBridge.h"
#include "game/world/GM_IncidentalObjectSwitch.h"
#include "game/world/GM_IncidentalObjectToggleSwitch.h"
#include "game/world/GM_IncidentalObjectTriggeredHingedDoor.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "game/render/textures/GM_TextureGroupUtil.h"
#include "game/world/incidental/GM_IncidentalCollisionLogic_BuildingRubble.h"
#include "game/world/incidental/GM_IncidentalCollisionLogic_Crumble.h"
#include "game/world/incidental/GM_IncidentalCollisionLogic_CrumbleGib.h"
#include "game/world/incidental/GM_IncidentalCollisionLogic_Demolish.h"
#include "game/world/incidental/GM_IncidentalCullLogic_Normal.h"
#include "game/world/incidental/GM_IncidentalDrawAt.h"
#include "game/world/incidental/GM_IncidentalObjectFactory.h"
#include "game/world/incidental/GM_IncidentalObjectMakerTemplate.h"
#include "game/world/incidental/GM_IncidentalObjectStreamlined.h"
#include "game/world/incidental/GM_IncidentalUpdateLogic_BuildingRubble.h"
#include "game/world/incidental/GM_IncidentalUpdateLogic_Gib.h"
#include "game/world/incidental/GM_VisitorIncidentalSurfaceBlend.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "sound/game/GM_EventSystem.h"

namespace {

constexpr int kIncidentals = gmManagedNodeType_IncidentalScene;
constexpr int kPrototypeDisplayLists = 30;
// Used both to collect textures and to compile state blocks, so the two passes must keep naming
// the same list.
constexpr int kStateBlockDisplayList = 28;
constexpr int kDrawnDisplayList = 14;

// The prototype's main model, then its alternatives.
template <typename Visit>
void ForEachModel(const gmIncidentalPrototype& p, Visit visit) {
  // A missing main model does not stop the visit: the alternatives are still tried, and empty
  // slots among them are skipped.
  if (p.scene != nullptr) visit(*p.scene);
  for (int i = 0; i < p.alternativeSceneCount; ++i)
    if (p.alternativeScenes[i] != nullptr) visit(*p.alternativeScenes[i]);
}

// Ties a class name to the template's creation function for T. Several names may share one T,
// since the name is only the lookup key.
template <typename T>
void RegisterMaker(const char* name) {
  gmIncidentalObjectFactory::RegisterClass(name, &gmIncidentalObjectMakerTemplate<T>::CreateInstance);
}

}  // namespace

gmIncidentalSceneInGame::gmIncidentalSceneInGame() : gmIncidentalScene(false) {}

// The factory is started before any maker is registered with it, and waiting on the event comes
// last, when the scene is set up.
void gmIncidentalSceneInGame::Startup() {
  gmIncidentalObjectFactory::Startup();
  gmIncidentalScene::Startup();
  gmIncidentalLogicSet& logics = LogicSet();
  logics.AddCullLogic(*new gmIncidentalCullLogic_Normal("Normal"));
  logics.AddCollisionLogic(*new gmIncidentalCollisionLogic_Demolish("Demolish"));
  logics.AddCollisionLogic(*new gmIncidentalCollisionLogic_Crumble("Crumble"));
  logics.AddCollisionLogic(*new gmIncidentalCollisionLogic_CrumbleGib("CrumbleGib"));
  // The same name is used again for an update logic below. The two do not clash, because reactions
  // and updates are looked up by separate finders.
  logics.AddCollisionLogic(*new gmIncidentalCollisionLogic_BuildingRubble("BuildingRubble"));
  logics.AddUpdateLogic(*new gmIncidentalUpdateLogic_Gib("Gib"));
  logics.AddUpdateLogic(*new gmIncidentalUpdateLogic_BuildingRubble("BuildingRubble"));
  // The logics the launched pieces ask for: the demolished prop's colliding pieces ("Gib") and the crumbled
  // prop's falling ones ("CrumbleGib", a gib's update).
  logics.AddCollisionLogic(*new gmIncidentalCollisionLogic_CrumbleGib("Gib"));
  logics.AddUpdateLogic(*new gmIncidentalUpdateLogic_Gib("CrumbleGib"));
  AllocateSpareObjects(c_spareObjects);
  // The makers of the streamlined classes, in the level database's class names.
  RegisterMaker<gmIncidentalObjectBuilding>("IncidentalObjectBuilding");
  // Huts have no class of their own: this name makes the same type as a building.
  RegisterMaker<gmIncidentalObjectBuilding>("IncidentalObjectHut");
  RegisterMaker<gmIncidentalObjectPillar>("IncidentalObjectPillar");
  RegisterMaker<gmIncidentalObjectBunker>("IncidentalObjectBunker");
  RegisterMaker<gmIncidentalObjectLift>("IncidentalObjectLift");
  RegisterMaker<gmIncidentalObjectLiftDoor>("IncidentalObjectLiftDoor");
  RegisterMaker<gmIncidentalObjectCrater>("IncidentalObjectCrater");
  RegisterMaker<gmIncidentalObjectSwitch>("IncidentalObjectSwitch");
  RegisterMaker<gmIncidentalObjectToggleSwitch>("IncidentalObjectToggleSwitch");
  RegisterMaker<gmIncidentalObjectAutomaticDoor>("IncidentalObjectAutomaticDoor");
  RegisterMaker<gmIncidentalObjectAutomaticHingedDoor>("IncidentalObjectAutomaticHingedDoor");
  RegisterMaker<gmIncidentalObjectTriggeredDoor>("IncidentalObjectTriggeredDoor");
  RegisterMaker<gmIncidentalObjectTriggeredHingedDoor>("IncidentalObjectTriggeredHingedDoor");
  RegisterMaker<gmIncidentalObjectRicketyBridge>("IncidentalObjectRicketyBridge");
  // Without the game's event system (a level started on its own) there is no event to wait on.
  if (gmEventSystem::IsStarted())
    m_callback.Initialise(qorString(s_incidentalEventName), this, &gmIncidentalSceneInGame::IncidentalEventCallBack);
}

// Undoes Startup from the end: the event wait stops first, while the scene is still marked as
// started, and the factory goes last.
void gmIncidentalSceneInGame::Shutdown() {
  m_callback.UnInitialise();
  gmIncidentalScene::Shutdown();
  gmIncidentalObjectFactory::Shutdown();
}

// Must run before ResolveTextureGroup. The early return skips the display-list set-up and the
// surface-blend visit as well as the textures, so a prototype added after the group is resolved
// gets none of the three here.
void gmIncidentalSceneInGame::AddPrototypeTexturesToGroup() const {
  gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance();
  if (tree == nullptr || tree->IsTextureGroupResolved(kIncidentals)) return;
  for (int i = 0; i < PrototypeCount(); ++i) {
    ForEachModel(*Prototype(i), [](gxSceneNode& model) {
      gmInitialiseDisplayLists(model, kPrototypeDisplayLists, false);
      gmTextureGroupUtil::AddTexturesToTextureGroup(&model, kIncidentals, true, kStateBlockDisplayList);
      gmVisitorIncidentalSurfaceBlend::VisitTree(model);
    });
  }
}

// Does nothing without a scene tree manager or when the group is already resolved, so a repeated
// call does not resolve it again.
void gmIncidentalSceneInGame::ResolveTextureGroup() {
  gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance();
  if (tree != nullptr && !tree->IsTextureGroupResolved(kIncidentals)) tree->ResolveTextureGroup(kIncidentals);
}

void gmIncidentalSceneInGame::ResolvePrototypes() {
  for (int i = 0; i < PrototypeCount(); ++i) {
    gmIncidentalSetDisplayListTree(*this, kDrawnDisplayList);
    ForEachModel(*Prototype(i), [](gxSceneNode& model) {
      // State blocks are compiled from one display list and the model is then set to another for
      // drawing. Animation actors get the same pair, 28 then 14, in
      // gmIncidentalUtil::InitialiseIncidentalActor, so change both together.
      gmTextureGroupUtil::CompileStateBlocks(&model, kIncidentals, true, kStateBlockDisplayList);
      gmIncidentalSetDisplayListTree(model, kDrawnDisplayList);
    });
  }
}

void gmIncidentalSceneInGame::ResolveObjects() {
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    // The clamp state passes through 3 and ends at 0, which is the value in force when the objects
    // below compile their state blocks. Without a device this is skipped, but the objects are
    // still asked to compile.
    device->SetRenderState(gxRenderState_TextureClamp, 3);
    device->SetRenderState(gxRenderState_TextureClamp, 0);
  }
  for (int i = 0; i < StreamlinedObjectCount(); ++i) StreamlinedObject(i)->CompileStateBlocks();
}
