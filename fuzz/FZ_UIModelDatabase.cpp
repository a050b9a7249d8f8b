// Reads the input as the front end's model list "UIModels_Heliants.tdb" (text) over the sample disc's
// dictionary, through gmUIModelHandler::Startup into a fixture scene, with a fixture archive holding one
// room ("Models/Room", its heroes' attachment nodes); then looks every model up by name, plays an animation
// on it, puts a texture on its panels, updates the handler and shuts it down.
#include "animation/AN_AnimationManager.h"
#include "fuzz/FZ_DatabaseHarness.h"
#include "fuzz/support/FZ_SceneHarness.h"
#include "game/flow/level/GM_LevelStream.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/ui/room/GM_UIModel.h"
#include "game/ui/room/GM_UIModelHandler.h"
#include "graphics/scene/GX_SceneNode.h"
#include "tests/support/TS_TextScene.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

int g_started = 0;
int g_models = 0;

std::string RoomScene() {
  gxSceneNode room;
  room.SetName("Room");
  for (const char* name : {"Valcor", "Brisko", "Medrix", "Panel"}) ts::AddNode(&room, name);
  return ts::TextScene(room);
}

std::string Dictionary() {
  std::ifstream in(ROBOTS_UI_MODEL_DICTIONARY, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzStartSceneLibraryOnce();
  static const bool fixed = [] {
    gmLevelStream::Startup();
    anAnimationManager::Startup(0, 0, 0);
    fz::ServeFixedFiles({{"UserInterface/UIData/PreGame/UIModels.tmd", Dictionary()},
                         {"Models/Room.gtxt", RoomScene()}});
    fz::KeepDictionariesLoaded({"UserInterface/UIData/PreGame/UIModels.tmd"});
    return true;
  }();
  (void)fixed;
  static const std::vector<std::string> names = {"UserInterface/UIData/PreGame/UIModels_Heliants.tdb"};
  fz::RunWithInput(names, data, size, [] {
    auto archive = std::make_unique<gmModelArchive>();
    gxSceneNode scene;
    // A fatal stop unwinds this input's archive and scene: the handler it leaves behind goes before them,
    // since its models give their nodes back to that archive.
    struct HandlerGoesFirst {
      ~HandlerGoesFirst() {
        if (gmUIModelHandler::GetInstance() != nullptr) gmUIModelHandler::Shutdown(false);
      }
    } handlerGoesFirst;
    gmUIModelHandler::Startup(&scene);
    ++g_started;
    gmUIModelHandler* handler = gmUIModelHandler::GetInstance();
    for (gmUIModel* model : handler->GetModels()) {
      ++g_models;
      handler->GetModel(model->GetName());
      handler->GetModelAnimController(model->GetName(), "UIIdle01");
      model->PlayAnim("UIIdle02", true);
      model->ApplyTextureToMeshSurface(nullptr, "Panel");
      model->SetVisible(false);
    }
    handler->Update(0.1f);
    gmUIModelHandler::Shutdown(false);
  });
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("model handlers started: %d; models listed: %d\n", g_started, g_models);
}
