// Any bytes as a level's fauna database (the text form of "Levels/Fuzz/Fauna.tdb" over the disc's fauna
// dictionary), with the disc's bird beside it: the level's birds start up from it and fly 100 frames of a
// 30 Hz game clock (each flock, then its birds, as the scene's walk renders them), then shut down.
#include "animation/AN_AnimationManager.h"
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/environment/GM_Birdie.h"
#include "game/environment/GM_BirdieManager.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "graphics/scene/GX_Scene.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tools/animation/TL_WalkerScene.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

int g_startups = 0;
int g_withBirds = 0;
int g_birdFrames = 0;

std::string fzFauna_ReadData(const char* name) {
  std::ifstream in(std::string(ROBOTS_SAMPLE_DATA) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The disc's bird with plain nodes for its meshes: there is no render device here to prepare them.
std::string fzFauna_BirdZip() {
  std::string error;
  std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(fzFauna_ReadData("Anim/Bird.figure"), error);
  for (tl::SceneDescriptionNode& node : nodes) {
    if (node.className != "Mesh") continue;
    node.className = "SceneNode";
    node.shape.clear();
    node.shapeValues.clear();
  }
  return ts::ZipWriter().Add("Bird.gbin", tl::WalkerScene(nodes).Write(true)).Build();
}

void fzFauna_Fly(gxSceneNode* node) {
  for (gxSceneNode* child = node->GetFirstChild(); child != nullptr; child = node->GetNextChild(child)) {
    child->Render();
    if (dynamic_cast<gmBirdie*>(child) != nullptr) ++g_birdFrames;
    if (dynamic_cast<gmBirdie*>(child) == nullptr) fzFauna_Fly(child);
  }
}

void fzFauna_Run() {
  ++g_startups;
  gmGameTime clock;
  clock.SetTickDuration(1.0f / 30.0f);
  gmBirdies_Startup("Levels/Fuzz/");
  gmBirdieManager* manager = gmBirdieManager::GetInstance();
  if (manager == nullptr) return;
  ++g_withBirds;
  for (int frame = 0; frame < 100; ++frame) {
    clock.Tick();
    fzFauna_Fly(manager);
  }
  gmBirdies_Shutdown();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dictionary = fzFauna_ReadData("fauna.tmd");
  static const std::string bird = fzFauna_BirdZip();
  const std::string input = fz::Input(data, size);
  ts::GraphicsLibrary library;
  anAnimationManager::Startup(500, 50, 50);
  {
    gmModelArchive archive;
    gxScene scene;
    gmSceneTreeManager tree(&scene, true, false);
    fz::RunWithFiles(
        {{"fauna.tmd", dictionary}, {"Levels/Fuzz/Fauna.tdb", input}, {"animation/miscellaneous/birds/Bird.zip", bird}},
        [] { fzFauna_Run(); });
    // A fatal error may leave the birds started.
    gmBirdies_Shutdown();
  }
  anAnimationManager::Shutdown();
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("fauna read: %d, with birds: %d, bird frames flown: %d\n", g_startups, g_withBirds, g_birdFrames);
}
