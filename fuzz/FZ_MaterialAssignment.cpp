// Any bytes as the text of a material assignment database, read by each of the three archives (static scene,
// creatures, effects) from its own place with the disc's dictionary beside it, and their rules applied to a
// fixture scene: material properties, then shaders, for the models "Level" and "Robot"; then a frame drawn:
// every node between its render behaviour's hooks (the water kinds animate there) at a running game clock.
// The detail-texture kind appends its entries to a detail-texture manager of the run (a 33rd is the fatal
// stop that names the database); the grass kind registers its types with an ecosystem manager of the run.
// The dictionary is the sample level's, whose grass kind has the keys the village's rule gives.
#include "files/PK_Directory.h"
#include "files/data/DB_DictionaryManager.h"
#include "fuzz/support/FZ_Harness.h"
#include "game/effects/GM_DetailTextureManager.h"
#include "game/environment/GM_EcosystemManager.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/flow/models/GM_MaterialAssignmentArchive.h"
#include "game/render/GM_CreatureEffectsManager.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"
#include "platform/host/HOST_Options.h"
#include "tests/support/TS_GeometryContainer.h"
#include "tests/support/TS_SampleScene.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const char* const kDatabases[] = {"LEVELS/SAMPLE/MATERIALS/STATICSCENEMATERIALASSIGNMENT.TDB",
                                  "LEVELS/EPISODES/01_AMAZON_1/MATERIALS/CREATUREMATERIALASSIGNMENT.TDB",
                                  "LEVELS/SAMPLE/MATERIALS/EFFECTSMATERIALASSIGNMENT.TDB"};

std::string g_fzMaterialFolder;

void fzMaterialAssignment_Write(const std::string& name, const std::string& bytes) {
  if (g_fzMaterialFolder.empty()) {
    char pattern[] = "/tmp/robots-fz-materials-XXXXXX";
    const char* made = mkdtemp(pattern);
    g_fzMaterialFolder = made != nullptr ? made : "/tmp/robots-fz-materials";
    platform::host::SetDataRoot(g_fzMaterialFolder.c_str());
    pkDirectory::Instance().Reset();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(g_fzMaterialFolder, ignored);
    });
  }
  const std::filesystem::path path = std::filesystem::path(g_fzMaterialFolder) / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ts::GeometryContainerDevice* g_fzMaterialDevice = nullptr;
gxSceneNode* g_fzMaterialScene = nullptr;

void fzMaterialAssignment_Draw(gxSceneNode& node) {
  gxSceneNodeRenderBehaviour* behaviour = node.GetRenderBehaviour();
  if (behaviour != nullptr) behaviour->PreRender();
  node.Render();
  if (behaviour != nullptr) behaviour->PostRender();
  for (gxSceneNode* child = node.GetFirstChild(); child != nullptr; child = node.GetNextChild(child))
    fzMaterialAssignment_Draw(*child);
}

void fzMaterialAssignment_Run(const std::uint8_t*, std::size_t) {
  // The textures the rules name, and the effects' screen copies that some read.
  gmTextureArchive textures;
  gmCreatureEffectsManager::Startup();
  gmDetailTextureManager details;
  gmEcosystemManager ecosystem;
  gmGameTime clock;
  clock.SetTickDuration(1.3f);
  clock.Tick();
  clock.Tick();
  gmMaterialAssignmentArchive staticScene, creatures, effects;
  gmInitialiseMaterialAssignmentArchiveForStaticScene(staticScene);
  gmInitialiseMaterialAssignmentArchiveForCreatures(creatures);
  gmInitialiseMaterialAssignmentArchiveForEffects(effects);
  for (gmMaterialAssignmentArchive* archive : {&staticScene, &creatures, &effects}) {
    for (const char* model : {"Level", "Robot"}) {
      archive->AssignMaterialProperties(*g_fzMaterialScene, model);
      archive->ApplyMaterialShaders(*g_fzMaterialScene, model);
    }
  }
  fzMaterialAssignment_Draw(*g_fzMaterialScene);
  // The behaviours refer to the rules: they go with the scene before the archives end.
  delete g_fzMaterialScene;
  g_fzMaterialScene = nullptr;
  gmCreatureEffectsManager::Shutdown();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dictionary = ts::SampleDataFile("Levels/Sample/Materials/materials.tmd");
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const char* name : kDatabases) {
    fzMaterialAssignment_Write(name, bytes);
    const std::string folder(name, std::string(name).rfind('/') + 1);
    fzMaterialAssignment_Write(folder + "MATERIALS.TMD", dictionary);
  }
  static ts::GeometryContainerDevice* const device = new ts::GeometryContainerDevice;
  g_fzMaterialDevice = device;
  // The level fixture, with nodes the sample's rules and the kinds' usual fields pick.
  g_fzMaterialScene = ts::MakeLevelFixture(*device);
  for (const char* name : {"CrateA", "SeaSurface", "ArmLeft", "Bubble"})
    ts::AddMesh(*device, g_fzMaterialScene, name, 1);
  auto* grass = new gxSceneNode;
  grass->SetName("Tuft");
  grass->SetFlags(grass->GetFlags() | 0x80000);
  grass->SetParent(g_fzMaterialScene, gxSceneNode::kLastChild);
  dbDictionaryManager::Startup(true);
  fzRunSurvivingFatalErrors(fzMaterialAssignment_Run, data, size);
  dbDictionaryManager::Shutdown();
  gmCreatureEffectsManager::Shutdown();
  delete g_fzMaterialScene;
  g_fzMaterialScene = nullptr;
  return 0;
}
