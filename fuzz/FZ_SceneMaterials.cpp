// Loads the input as the scene material database (first byte '1': the binary form
// "collision/SceneMaterialDescription.bdb", otherwise the text form ".tdb") over the fixed scene material
// dictionary, and gives the sample level's scene materials their surface types, friction and rebound from it.
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionScene.h"
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/flow/collision/GM_SurfaceType.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The dictionary the disc's database includes: a name, friction, rebound and every surface key.
std::string SceneMaterialDictionary() {
  std::string text =
      "3523\n~IncludedFiles\n{\n}\n~Dictionary\n{\n\t~SceneMaterial\n\t{\n"
      "\t\tString \"False\" \"Name\" \"\" \"\"\n"
      "\t\tFloat \"False\" \"Friction\" 1 \"Range(0.000000,10.000000)\"\n"
      "\t\tFloat \"False\" \"Rebound\" 1 \"Range(0.000000,10.000000)\"\n";
  for (const gmSurfaceType::Key& key : gmSurfaceType::c_keys)
    text += std::string("\t\tBool \"False\" \"") + key.name + "\" false \"\"\n";
  return text + "\t}\n}\n";
}

// The collision scene is process-wide: it goes at the end of every run, also one that a fatal error unwound.
struct SceneRun {
  SceneRun() {
    gmCollisionSceneManager::Shutdown();
    gmCollisionSceneManager::Startup();
    // The sample level's materials, and the databases' own as the scene file brings them.
    for (const char* name : {"Ground", "Crate", "Ramp", "CollSceneStrips", "CollSceneHeightGrid"})
      plCollisionScene::CreateSceneMaterial(name);
  }
  ~SceneRun() { gmCollisionSceneManager::Shutdown(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool fixedServed =
      (fz::ServeFixedFiles({{"collision/scenematerial.tmd", SceneMaterialDictionary()}}), true);
  (void)fixedServed;
  if (size == 0) return 0;
  const std::string name =
      data[0] == '1' ? "collision/SceneMaterialDescription.bdb" : "collision/SceneMaterialDescription.tdb";
  fz::RunWithFiles({{name, fz::Input(data + 1, size - 1)}}, [] {
    SceneRun run;
    gmCollisionSceneManager::GetInstance()->InitialiseSerialisedMaterials();
    // What the load gave is usable: every material has its values.
    for (plCollisionMaterial* m = plCollisionScene::GetFirstSceneMaterial(); m != nullptr;
         m = plCollisionScene::GetNextSceneMaterial(m)) {
      if (m->friction != m->friction || m->rebound != m->rebound) __builtin_trap();
    }
  });
  return 0;
}
