/*
 * Fills a scene display's slots with lists. For the main layout, each list is built together with
 * a context of texture group, shader group and depth write, which its behaviour applies when the
 * list draws. For the shadow layout, one target list receives what is added to the other slots
 * through proxies. Both layouts go through Set, which installs a list and records it for deletion
 * by the destructor.
 */
#include "game/render/displaylists/GM_DisplayListManager.h"

#include "game/flow/models/GM_ManagedNodeType.h"
#include "game/render/displaylists/GM_DisplayList.h"
#include "game/render/displaylists/GM_DisplayListContextSwitcher.h"
#include "game/render/displaylists/GM_DisplayListScreenEffectBehaviour.h"
#include "game/render/displaylists/GM_DisplayListIndex.h"
#include "game/render/shadows/GM_DisplayListShadowBehaviour.h"
#include "game/render/displaylists/GM_DisplayListSkyBehaviour.h"
#include "game/render/displaylists/GM_DisplayList_ConstantState.h"
#include "game/render/displaylists/GM_DisplayList_CreatureEffects.h"
#include "game/render/displaylists/GM_DisplayListProxy_CreatureEffects.h"
#include "game/render/displaylists/GM_DisplayList_Dispatch.h"
#include "game/render/displaylists/GM_DisplayList_Proxy.h"
#include "game/render/displaylists/GM_DisplayList_SortPerNode.h"
#include "game/render/displaylists/GM_DisplayList_StaticSceneProxy.h"
#include "game/render/displaylists/GM_DisplayList_StaticSceneWorldSpace.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "game/render/shaders/GM_ShaderManager.h"
#include "graphics/scene/GX_SceneDisplay.h"

namespace {

// Marks a context without a texture group; MakeBehaviour then leaves group and region null and the
// switcher skips its texture steps.
constexpr int kNoGroup = gmManagedNodeType_None;

struct Context {
  int group;
  gmShaderGroup shader;
  bool depthWrite;
};

// Behaviour can be any class with the switcher's five-argument constructor; the sky behaviour, for
// instance, inherits it.
template <class Behaviour = gmDisplayListContextSwitcher>
Behaviour* MakeBehaviour(gxDisplayList* list, const Context& context) {
  gxTextureGroup* group = nullptr;
  gxTextureGroupRegion* region = nullptr;
  // Group and region are looked up once, at build time, so the scene tree manager has to exist
  // before the layout is built. Without it the behaviour is made with no texture group and never
  // picks one up later.
  if (context.group != kNoGroup)
    if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance()) {
      group = tree->GetTextureGroup(context.group);
      region = tree->GetTextureRegion(context.group);
    }
  return new Behaviour(list, group, region, context.shader, context.depthWrite);
}

template <class Behaviour = gmDisplayListContextSwitcher>
gxDisplayList* WithBehaviour(gxDisplayList* list, const Context& context) {
  // The behaviour is given the list it belongs to because its hooks ask that list's node count.
  // For a creature proxy this is the count of its own phase, not of the shared list.
  list->SetRenderBehaviour(MakeBehaviour<Behaviour>(list, context));
  return list;
}

}  // namespace

gmDisplayListManager::gmDisplayListManager(gxSceneDisplay* display, int layout, gxDisplayList* list)
    : m_externalList(list), m_sceneDisplay(display) {
  // Without a display nothing is built, which is what lets Set use m_sceneDisplay unchecked.
  if (!m_sceneDisplay) return;
  if (layout == Layout_Main)
    BuildMain();
  else if (layout == Layout_Shadow)
    BuildShadow();
}

gmDisplayListManager::~gmDisplayListManager() {
  // Lists are deleted in the order Set took them, so the shared creature list goes before the
  // proxies that point to it. A proxy's destructor must therefore not touch the shared list.
  for (gxDisplayList* list : m_ownedLists) delete list;
}

void gmDisplayListManager::Set(int index, gxDisplayList* list) {
  m_sceneDisplay->SetDisplayList(index, list);
  // The display's default list and the caller's list belong to others and are not recorded. Any
  // other list may be passed here only once, as a second entry would be deleted twice.
  if (list != gxSceneDisplay::GetDefaultDisplayList() && list != m_externalList) m_ownedLists.push_back(list);
}

void gmDisplayListManager::BuildMain() {
  // Made first because the proxies for slots 5 to 9, 25 and 26 all hold a pointer to it. It gets
  // no behaviour here; the context is switched by each proxy around its own phase.
  auto* creatures = new gmDisplayList_CreatureEffects(200);
  Set(4, creatures);
  // Here the phase is the slot less 5. Slots 5 and 6 share the creature textures and differ in
  // shader group, while 7, 8 and 9 share a shader group and differ in textures, so each row needs
  // a context of its own.
  const struct {
    int index;
    int phase;
    int group;
    gmShaderGroup shader;
  } phases[] = {{5, 0, gmManagedNodeType_Creature, gmShaderGroup_Creatures_Opaque0},
                {6, 1, gmManagedNodeType_Creature, gmShaderGroup_Creatures_Opaque1},
                {7, 2, gmManagedNodeType_Boss0, gmShaderGroup_Creatures_Opaque1},
                {8, 3, gmManagedNodeType_Boss1, gmShaderGroup_Creatures_Opaque1},
                {9, 4, gmManagedNodeType_Boss2, gmShaderGroup_Creatures_Opaque1}};
  for (const auto& p : phases)
    Set(p.index, WithBehaviour(new gmDisplayListProxy_CreatureEffects(creatures, p.phase),
                               {p.group, p.shader, true}));
  Set(10, WithBehaviour(new gmDisplayList, {gmManagedNodeType_GizmitePickup, gmShaderGroup_Creatures_Opaque1, true}));
  // Kept in a local, like the world-space list below, because the slot 0 proxy at the end needs
  // both.
  gxDisplayList* staticScene = WithBehaviour(new gmDisplayList_StaticScene(true),
                                             {gmManagedNodeType_StaticScene, gmShaderGroup_StaticScene, true});
  Set(11, staticScene);
  gxDisplayList* worldSpace = WithBehaviour(new gmDisplayList_StaticSceneWorldSpace,
                                            {gmManagedNodeType_StaticScene, gmShaderGroup_StaticScene, true});
  Set(12, worldSpace);
  Set(14, WithBehaviour(new gmDisplayList_StaticScene(false),
                        {gmManagedNodeType_IncidentalScene, gmShaderGroup_StaticScene, true}));
  auto* sky = new gmDisplayList_ConstantState;
  sky->SetConstantStateEnabled(false);
  // Without a shader manager the list is left without this block being set.
  if (gmShaderManager* shaders = gmShaderManager::GetInstance())
    sky->SetShaderBlock(shaders->GetShaderBlock(gmShaderGroup_StaticScene, "ShaderConstantMaterial"));
  // The true here does not decide the sky's depth write: the sky behaviour sets it again after the
  // shared context. It does keep the switcher's PostRender from turning depth write on before the
  // sky behaviour turns it off.
  Set(15, WithBehaviour<gmDisplayListSkyBehaviour>(sky, {gmManagedNodeType_Sky, gmShaderGroup_StaticScene, true}));
  Set(13, WithBehaviour<gmDisplayListShadowBehaviour>(
              new gmDisplayList_SortPerNode(100),
              {gmManagedNodeType_TranslucentWithFog, gmShaderGroup_StaticScene, true}));
  Set(16, WithBehaviour(new gmDisplayList, {gmManagedNodeType_Grass, gmShaderGroup_EcosystemGrass, true}));
  Set(17, WithBehaviour(new gmDisplayList, {gmManagedNodeType_Translucent, gmShaderGroup_WorldEffects, true}));
  Set(18, WithBehaviour(new gmDisplayList, {gmManagedNodeType_Translucent, gmShaderGroup_WorldEffects, true}));
  Set(19, WithBehaviour(new gmDisplayList, {gmManagedNodeType_Ecosystem, gmShaderGroup_Ecosystem, true}));
  // The globe's partition has no texture group of its own.
  Set(20, WithBehaviour(new gmDisplayList, {kNoGroup, gmShaderGroup_EcoGlobe, true}));
  Set(23, WithBehaviour(new gmDisplayList, {gmManagedNodeType_Effects, gmShaderGroup_Effects, true}));
  // The one context in this layout with depth write off. The switcher turns it on again after the
  // list, so the following lists are not affected.
  Set(21, WithBehaviour(new gmDisplayList_SortPerNode(250),
                        {gmManagedNodeType_Translucent, gmShaderGroup_WorldEffects, false}));
  Set(22, WithBehaviour(new gmDisplayList, {gmManagedNodeType_Translucent, gmShaderGroup_WorldEffects, true}));
  // The screen effects copy the picture so far and load their own shader group.
  auto* screenEffects = new gmDisplayList;
  // Takes the display rather than a context, since it reads the display's camera each time the
  // list draws.
  screenEffects->SetRenderBehaviour(new gmDisplayListScreenEffectBehaviour(m_sceneDisplay));
  Set(24, screenEffects);
  // The same shared list again, now phases 5 and 6, so slots 25 and 26 are 20 above their phase
  // and not 5 as in the table.
  Set(25, WithBehaviour(new gmDisplayListProxy_CreatureEffects(creatures, 5),
                        {gmManagedNodeType_Creature, gmShaderGroup_Creatures_Translucent0, true}));
  Set(26, WithBehaviour(new gmDisplayListProxy_CreatureEffects(creatures, 6),
                        {gmManagedNodeType_Creature, gmShaderGroup_Creatures_Translucent1, true}));
  Set(27, WithBehaviour(new gmDisplayList, {gmManagedNodeType_Creature, gmShaderGroup_Effects, true}));
  // The three UI lists name no texture group, so their behaviour sets only depth, clamp mode and
  // shaders.
  Set(1, WithBehaviour(new gmDisplayList_StaticScene(true), {kNoGroup, gmShaderGroup_UI, true}));
  Set(2, WithBehaviour(new gmDisplayList_SortPerNode(10), {kNoGroup, gmShaderGroup_UI, true}));
  Set(3, WithBehaviour(new gmDisplayList_StaticScene(true), {kNoGroup, gmShaderGroup_UI, true}));
  // Nodes left at index 0 are level geometry, in model or in world space.
  Set(0, new gmDisplayList_StaticSceneProxy(staticScene, worldSpace));
  // The two dispatch lists are each told the index of the slot they sit in (28 and 29) and get no
  // render behaviour here.
  Set(28, new gmDisplayList_Dispatch(gmDisplayListIndex_DispatchAll));
  Set(29, new gmDisplayList_Dispatch(gmDisplayListIndex_DispatchEffects));
}

void gmDisplayListManager::BuildShadow() {
  gxDisplayList* target = m_externalList ? m_externalList : gxSceneDisplay::GetDefaultDisplayList();
  static constexpr int kOrder[] = {5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 13, 16, 17, 18, 19,
                                   23, 21, 22, 24, 25, 26, 27, 1, 2, 3, 0, 4, 28, 29};
  // Slot 11 holds the target itself, and each other index in kOrder gets a new proxy to it: with a
  // caller's list X, slot 11 is X and slot 5 forwards to X. The proxies are recorded as owned, the
  // target is not. No behaviours are attached, so no per-list context is set from here.
  for (int index : kOrder) Set(index, index == gmDisplayListIndex_StaticScene ? target : new gmDisplayList_Proxy(target));
}
