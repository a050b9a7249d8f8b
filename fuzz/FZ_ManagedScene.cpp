// Any bytes as a model's scene stream, binary when they start with "PAKL" and text otherwise, as the game
// takes a model into its managed tree: the node read from the stream's first block, its display lists given
// (the nodes' own indices kept, translucency to the sorted lists), attached to the static scene's partition,
// its textures gathered and its state blocks compiled, and one frame culled and drawn through the view's
// display-list layout on the recording device, with the level's placement walk run over it first (its "WPE_"
// nodes become world-placed effects, culled between the placements' brackets). The placements, the node and
// any sky container it gave the Sky partition go after each input.
#include "files/PK_Directory.h"
#include "fuzz/support/FZ_Harness.h"
#include "fuzz/support/FZ_SerialiserInPlace.h"
#include "game/effects/worldplaced/GM_WorldPlacedEffects.h"
#include "game/render/displaylists/GM_DisplayListManager.h"
#include "game/render/displaylists/GM_DisplayListMemoryManager.h"
#include "game/render/displaylists/GM_InitialiseDisplayLists.h"
#include "game/render/scenes/GM_SceneNodeUtil.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "game/render/textures/GM_TextureGroupUtil.h"
#include "graphics/device/GX_TextureArchiveSimple.h"
#include "graphics/device/GX_TextureGroup.h"
#include "graphics/device/GX_TextureGroupRegion.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/scene/GX_DisplayList.h"
#include "graphics/scene/GX_PrototypeArchive.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "graphics/scene/GX_SceneNodeSerialisationState.h"
#include "tests/support/TS_EffectScene.h"
#include "platform/host/HOST_Options.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

fzSerialiserInPlace g_fzManagedSceneInput;
gxSceneNode* g_fzManagedSceneNode = nullptr;
int g_fzManagedSceneRead = 0;
int g_fzManagedSceneDrawn = 0;
long g_fzManagedSceneListed = 0;
int g_fzManagedScenePlacements = 0;

constexpr unsigned int kFzManagedSceneListMemory = 512000;

struct fzManagedSceneWorld {
  fzManagedSceneWorld() {
    // Instances find their prototypes where the disc builder wrote the sample scene's ("Props/Crate").
    platform::host::SetDataRoot(ROBOTS_FZ_PROTOTYPE_ROOT);
    pkDirectory::Instance().Reset();
    new gxPrototypeArchive;
    world.camera->SetPosition(-12.0f, 0.0f, 4.0f);
    // Console textures named as asked (the texture regions take every texture for a console one).
    new gxTextureArchiveSimple;
    gmDisplayListMemoryManager::Startup(kFzManagedSceneListMemory);
    tree = new gmSceneTreeManager(world.scene, true, false);
    lists = new gmDisplayListManager(&world.display, gmDisplayListManager::Layout_Main, nullptr);
    placed.Startup();
  }
  ts::EffectScene world;
  // Without a level the start-up places nothing; it installs the instances' cull notify.
  gmWorldPlacedEffects placed;
  gmSceneTreeManager* tree;
  gmDisplayListManager* lists;
};

fzManagedSceneWorld& fzManagedScene_World() {
  static fzManagedSceneWorld* const made = new fzManagedSceneWorld;
  return *made;
}

// The bytes after a first one that says which form they are in.
pkSerialiser& fzManagedScene_Open(const std::uint8_t* data, std::size_t size) {
  static std::uint8_t* framed = nullptr;
  static std::size_t capacity = 0;
  if (capacity < size + 1) {
    delete[] framed;
    capacity = size + 1;
    framed = new std::uint8_t[capacity];
  }
  framed[0] = size >= 4 && std::memcmp(data, "PAKL", 4) == 0 ? 1 : 0;
  if (size > 0) std::memcpy(framed + 1, data, size);
  return g_fzManagedSceneInput.Open(framed, size + 1);
}

// What the input left in the tree: its node, and a sky container it gave the Sky partition.
void fzManagedScene_Clear() {
  fzManagedScene_World().placed.Shutdown();
  fzManagedScene_World().placed.Startup();
  delete g_fzManagedSceneNode;
  g_fzManagedSceneNode = nullptr;
  gxSceneNode* sky = fzManagedScene_World().tree->GetPartition(gmManagedNodeType_Sky);
  while (gxSceneNode* child = sky->GetFirstChild()) delete child;
}

void fzManagedScene_Run(const std::uint8_t* data, std::size_t size) {
  fzManagedSceneWorld& world = fzManagedScene_World();
  world.world.device.ClearCalls();
  pkSerialiser& s = fzManagedScene_Open(data, size);
  g_fzManagedSceneNode = gmSceneNodeUtil::CreateSceneNodeFromSerialiser(s);
  if (!g_fzManagedSceneNode) return;
  ++g_fzManagedSceneRead;
  gmInitialiseDisplayLists(*g_fzManagedSceneNode, 30, true);
  world.tree->AttachNode(g_fzManagedSceneNode, gmManagedNodeType_StaticScene);
  // A group of the input's own: the tree's groups outlive the textures the input brings.
  gxTextureGroup group;
  gmTextureGroupUtil::AddTexturesToTextureGroup(g_fzManagedSceneNode, &group, true, gmTextureGroupUtil::kEveryDisplayList);
  gxTextureGroupRegion region(gmSceneTreeManager::c_textureRegionSize, gxVideoObjectAllocationContext{nullptr, 0, 0});
  gmTextureGroupUtil::CompileStateBlocks(g_fzManagedSceneNode, &group, &region, true, gmTextureGroupUtil::kEveryDisplayList);
  world.placed.LoadWorldPlacedEffectPlacements("Levels/Fuzz/", g_fzManagedSceneNode);
  g_fzManagedScenePlacements += static_cast<int>(world.placed.GetNodes().size());
  world.world.scene.Update();
  world.placed.SceneCullStart();
  world.world.display.Render();
  world.placed.SceneCullEnd();
  ++g_fzManagedSceneDrawn;
  // The entries the cull made in the lists that store them (proxies and dispatch lists count none).
  for (int i = 0; i < 32; ++i)
    if (gxDisplayList* list = world.world.display.GetDisplayList(i)) g_fzManagedSceneListed += list->GetNodeCount();
}

void fzManagedScene_Guarded(const std::uint8_t* data, std::size_t size) {
  g_fzManagedSceneInput.Clear();
  fzManagedScene_Run(data, size);
}

}  // namespace

extern "C" void fzReplaySummary() {
  std::printf("read: %d nodes, drawn: %d, entries listed: %ld, placements: %d\n", g_fzManagedSceneRead,
              g_fzManagedSceneDrawn, g_fzManagedSceneListed, g_fzManagedScenePlacements);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzManagedScene_World();
  if (!fzRunSurvivingFatalErrors(fzManagedScene_Guarded, data, size)) {
    gxSceneNodeSerialisationState::isSceneStreamConnectionInProgress = false;
    g_currentSceneDisplay = nullptr;
  }
  fzManagedScene_Clear();
  g_fzManagedSceneInput.Close();
  return 0;
}
