// Culling a level of 300 braziers, each an instance of one prototype whose torch is a world-placed effect with
// a mesh colour and texture animation on its bowl, against the same level whose torch node is not a placement.
// With the placements each frame's cull runs between the brackets: every instance path is followed, each torch
// is placed at its own world transform and shown, and its bowl's mesh record is linked for the draw. The
// summary prints the median time per frame of each beside the 33.4 ms frame budget, and the ratio.
#include "bench/BN_AnimationLibrary.h"
#include "bench/BN_CullComparison.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/effects/worldplaced/GM_WorldPlacedEffects.h"
#include "graphics/scene/GX_PrototypeArchive.h"
#include "graphics/scene/GX_SceneManager.h"
#include "platform/host/HOST_Options.h"
#include "files/PK_Directory.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_DisplayListPerNode.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"
#include "tools/TL_SceneDescription.h"
#include "tools/effects/TL_EffectFiles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBraziers = 300;

std::string Scene(const std::string& description) {
  std::string error;
  return tl::SceneWriter(tl::ParseSceneDescription(description, error), true).Write();
}

// The torch's effect: its bowl tinted and its texture scrolled.
std::string TorchEffect() {
  const char* const mesh = "\t\t{\n\t\t\tParameterName     \"Mesh\"\n\t\t\tMetaType          2\n\t\t\tType              10\n"
                           "\t\t\tMeshConstant      \"Bowl\"\n\t\t}\n";
  auto component = [&](const char* type, const std::string& records, int count) {
    return std::string("\t{\n\t\tTypeName          \"") + type +
           "\"\n\t\tName              \"c\"\n\t\tStartTime         0\n\t\tEndTime           1\n"
           "\t\tEnabled           true\n\t\tLooping           true\n\t\tLODNearClip       0\n"
           "\t\tLODFarClip        1000\n\t\tVersion           5\n\t\tParameterCount    " +
           std::to_string(count) + "\n" + mesh + records + "\t}\n";
  };
  const std::string colour =
      "\t\t{\n\t\t\tParameterName     \"RGB Factor\"\n\t\t\tMetaType          2\n\t\t\tType              5\n"
      "\t\t\tVector3DConstant  ( 1 0.5 0.25 )\n\t\t}\n";
  const std::string uv =
      "\t\t{\n\t\t\tParameterName     \"UV Offset\"\n\t\t\tMetaType          2\n\t\t\tType              4\n"
      "\t\t\tVector2DConstant  ( 0.25 0.5 )\n\t\t}\n";
  return "Version           5\nParameterCount    2\n{\n\tName              \"Position\"\n\tType              5\n"
         "\tDefault           ( 0 0 0 )\n\tName              \"Orientation\"\n\tType              6\n"
         "\tDefault           ( 1 0 0 0 )\n}\nConfigCount       1\n{\n\tDefaultBoundingRadius 3\n"
         "\tName              \"Default\"\n\tCreatedDateTime   26 12 19 12 0 0\n\tModifiedDateTime  26 12 19 12 0 0\n"
         "\tLifeTime          1\n\tComponentCount    2\n" +
         component("Mesh Color Anim", colour, 2) + component("Mesh Texture Amin", uv, 2) + "}\n";
}

// A folder of its own that stands in for the disc while the benchmark runs.
struct Folder {
  Folder() {
    char pattern[] = "/tmp/robots-bench-XXXXXX";
    path = mkdtemp(pattern);
    platform::host::SetDataRoot(path.c_str());
    pkDirectory::Instance().Reset();
  }
  ~Folder() { std::filesystem::remove_all(path); }
  void Write(const std::string& name, const std::string& content) const {
    const std::filesystem::path file = std::filesystem::path(path) / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }
  std::string path;
};

// The level: 300 braziers on a 30 x 10 grid ahead of the walk's camera (which looks along +z), each holding a
// torch node over a bowl mesh; `placed` names the torch "WPE_Torch_1".
struct Level {
  explicit Level(bool placed) {
    root.Write("Levels/B/Brazier.gbin",
               Scene(std::string("SceneNode Brazier - 0 0 0 0 1\nSceneNode ") + (placed ? "WPE_Torch_1" : "Torch_1") +
                     " Brazier 0 0 1 0 1\nMesh Bowl " + (placed ? "WPE_Torch_1" : "Torch_1") +
                     " 0 0 -0.3 0 1 box 0.2\n"));
    std::string level = "Scene Level - 0 0 40 0 1\n";
    for (int i = 0; i < kBraziers; ++i)
      level += "Instance B" + std::to_string(i) + " Level " + std::to_string(2 * (i % 30) - 29) + " " +
               std::to_string(2 * (i / 30) - 9) + " 0 0 1 Brazier\n";
    root.Write("Levels/B/Level.gbin", Scene(level));
    std::string binary, error;
    if (tlEffectFiles::ConvertTextToBinary(TorchEffect(), binary, error)) root.Write("effects/WPE_Torch.fxb", binary);
    else std::fprintf(stderr, "the torch's effect: %s\n", error.c_str());
    scene.reset(gxSceneManager::LoadSceneNode("Levels/B/Level", gxSceneFileFormat_Binary));
    system.system.GetWorldPlacedEffects()->Startup();
    if (placed) {
      system.system.GetWorldPlacedEffects()->LoadWorldPlacedEffectPlacements("Levels/B/", scene.get());
      system.system.Update(1.0f / 30.0f);
    }
  }
  ~Level() {
    system.system.Shutdown();
    scene.reset();
  }

  void Cull() {
    gmWorldPlacedEffects* placed = system.system.GetWorldPlacedEffects();
    gxDisplayList* lists[] = {&list};
    list.Clear();
    gxSceneTraversalInfo walk(lists, 1, viewport, 0u, 0u, camera);
    *walk.PushMatrix() = mlMatrix3x4Identity;
    gxSceneTraversalInfo::SetTraversalInfo(&walk);
    if (placed != nullptr) placed->SceneCullStart();
    scene->Cull();
    if (placed != nullptr) placed->SceneCullEnd();
    gxSceneTraversalInfo::SetTraversalInfo(nullptr);
  }

  struct System {
    System() { system.StartupPhase1(); }
    gmDataDrivenEffectSystem system;
  };

  Folder root;
  gxPrototypeArchive prototypes;
  System system;
  std::unique_ptr<gxSceneNode> scene;
  gxCamera camera;
  gxViewport viewport{gxDeviceRect(0, 0, 640, 448)};
  gxDisplayListPerNode list{4 * kBraziers + 8};
};

// Argument: 1 with the placements, 0 without.
void BM_LevelCull(benchmark::State& state) {
  Level level(state.range(0) != 0);
  for (auto _ : state) {
    level.Cull();
    benchmark::DoNotOptimize(level.list.GetNodeCount());
  }
  state.counters["placements"] = static_cast<double>(level.system.system.GetWorldPlacedEffects()->GetNodes().size());
}
BENCHMARK(BM_LevelCull)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return bnRunCullComparison(argc, argv,
                             {"BM_LevelCull", std::to_string(kBraziers) + " instanced braziers, cull per frame (median):",
                              "without", "placed", 14});
}
