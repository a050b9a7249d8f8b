// One front-end frame of the room's effect controllers: the six that the front-end effect system runs (depth
// of field, rings, warp gate with its three tunnel layers, companion console, television wall, character
// bars and hub) updated once over a room made in memory with every node they drive, while the rings drop
// and spin, the main ring turns, the gate opens, the console's two symbol rings turn and the bars drop.
// Then the whole frame on the console device: the same six updated over the disc's own room ("RingWorld",
// loaded through the model archive from the disc's generated files, with its warp tunnels and companion
// models) and the room drawn from where the main menu's camera stands through the scene display, built into
// the display list and run through the DMA, VIF and GS models at the next frame start. Each median frame
// prints beside the console's frame of 33.4 ms as a ratio, and the drawn frame beside the same device frame
// with nothing drawn.
#include "bench/BN_MedianRecorder.h"
#include "files/PK_Directory.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/flow/models/GM_ModelDescription.h"
#include "game/render/displaylists/GM_DisplayListManager.h"
#include "game/render/displaylists/GM_DisplayListMemoryManager.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/ui/room/GM_UICharacterScreensEffects.h"
#include "game/ui/room/GM_UIEffectSystem.h"
#include "game/ui/room/GM_UIGizmiteEffects.h"
#include "game/ui/room/GM_UIOptionsScreensEffects.h"
#include "game/ui/room/GM_UIRingEffects.h"
#include "game/ui/room/GM_UIRoomModelAccess.h"
#include "game/ui/room/GM_UIWarpGateEffects.h"
#include "graphics/device/ps2/GX_PS2GeometryLibrary.h"
#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "platform/host/HOST_Options.h"
#include "tests/support/TS_FrontEndRoom.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_RecordingMeshDevice.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr double kConsoleFrameBudgetMs = 33.4;
constexpr float kFrame = 1.0f / 30.0f;

void BM_FrontEndEffectsFrame(benchmark::State& state) {
  ts::GraphicsLibrary library;
  tsRecordingMeshDevice device;
  gmTextureArchive archive;
  ts::FrontEndRoom room(device);
  gmUIEffectSystem effects;
  effects.StartUp();
  // Everything moving at once: the rings dropping and spinning, the gate opening, the bars dropping, both
  // symbol rings laid out, the wall idling.
  for (gmMovingObjectState& ring : effects.m_RingEffects->m_Rings) ring.SlideRingDown(0.0f);
  effects.m_RingEffects->SpinMainMenuRing(4);
  effects.m_WarpGateEffects->SetState(1);
  effects.m_CharacterScreensEffects->SetCharacterFacingCamera(2);
  effects.m_OptionsScreensEffects->SetState(0);
  effects.m_GizmiteEffects->SetGizmiteSelectSymbolsState(0, ~0ull, ~0ull, 0, 0);
  effects.m_GizmiteEffects->SetGizmiteSelectSymbolsState(0, ~0ull, ~0ull, 0, 1);
  int frame = 0;
  for (auto _ : state) {
    effects.Update(kFrame);
    // Keep the symbol ring turning and the hub moving for the whole run.
    if (++frame % 15 == 0) {
      effects.m_GizmiteEffects->SetGizmiteSelectSymbolsSelection(true, false);
      effects.m_CharacterScreensEffects->SetCharacterFacingCamera(static_cast<unsigned short>(frame / 15 % 3));
    }
  }
  effects.Shutdown();
}

// Ten seconds of the front end, as the motions run in it.
BENCHMARK(BM_FrontEndEffectsFrame)->Unit(benchmark::kMillisecond)->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true);

// The disc's room, its warp tunnels and its companion models, as the front end's model list loads them, for
// the effect controllers' look-ups.
std::map<std::string, gxSceneNode*> g_benchRoomModels;
gxSceneNode* BenchRoomModel(const std::string& name) {
  auto it = g_benchRoomModels.find(name);
  return it != g_benchRoomModels.end() ? it->second : nullptr;
}
void BenchRoomTexture(const std::string&, gxTexture*, const std::string&) {}

// With `drawRoom` false the same device frames with nothing drawn: the device's own frame start and end.
void RunRoomFrames(benchmark::State& state, bool drawRoom) {
  platform::host::SetDataRoot(ROBOTS_DISC_FILES);
  pkDirectory::Instance().Reset();
  RemoveInterruptCallbacks();
  gxPerformanceManager::Startup();
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_PushBufferExecute, true);
  gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(12), true);
  g_clearVideoMemoryOnStartup = false;
  gxPS2_RegisterGeometryOperations();
  gmDisplayListMemoryManager::Startup(307200);
  ts::GraphicsLibrary library;
  auto device = std::make_unique<gxRenderDevicePS2>();
  device->Startup();
  {
    gmTextureArchive textures;
    gmModelArchive models;
    gxScene scene;
    gxViewport viewport(gxDeviceRect(0.0f, 0.0f, 640.0f, 512.0f));
    gxSceneDisplay display;
    display.SetViewport(&viewport);
    gmDisplayListManager lists(&display, gmDisplayListManager::Layout_Main, nullptr);
    // As the main menu's camera stands: 14 units back from the room's middle along -x, 3 up, looking 10 degrees
    // down over the rings.
    auto* camera = new gxCamera;
    camera->SetFieldOfView(60.0f);
    camera->SetClipRange(0.5f, 200.0f);
    camera->SetPosition(mlVector3D(-14.0f, 0.0f, 3.0f));
    camera->SetOrientation(mlQuaternion(mlAxis::Y, 10.0f * 3.14159265f / 180.0f));
    camera->SetParent(&scene, gxSceneNode::kLastChild);
    display.SetCamera(camera);
    // The model list's settings for each model.
    const auto load = [&models, &scene](const std::string& name, const char* directory) {
      const gmModelDescription description(name.c_str(), directory, 0x98, static_cast<gmManagedNodeType>(6),
                                           gmModelDescription::c_fileTypeBinary, 2, 4);
      gxSceneNode* node = models.Load(description);
      if (node != nullptr) {
        node->SetParent(&scene, gxSceneNode::kLastChild);
        g_benchRoomModels[name] = node;
      }
      return node != nullptr;
    };
    bool loaded = load("RingWorld", "Scenes/");
    for (const char* tunnel : {"WarpTunnel", "WarpTunnel2", "WarpTunnel3"}) {
      loaded = load(tunnel, "Scenes/UIModels/") && loaded;
    }
    for (int g = 0; g < gmUIGizmiteEffects::c_modelCount; ++g) {
      loaded = load(gmUIGizmiteEffects::GetModelName(g), "Scenes/UIModels/") && loaded;
    }
    if (!loaded) {
      state.SkipWithError("the disc's room or one of its models did not load");
    } else {
      gmUIRoomModelAccess::Hooks hooks;
      hooks.getDisplayModel = &BenchRoomModel;
      hooks.applyTextureToMeshSurface = &BenchRoomTexture;
      gmUIRoomModelAccess::SetHooks(hooks);
      gmUIEffectSystem effects;
      effects.StartUp();
      for (gmMovingObjectState& ring : effects.m_RingEffects->m_Rings) ring.SlideRingDown(0.0f);
      effects.m_RingEffects->SpinMainMenuRing(4);
      effects.m_WarpGateEffects->SetState(1);
      effects.m_CharacterScreensEffects->SetCharacterFacingCamera(2);
      effects.m_OptionsScreensEffects->SetState(0);
      int frame = 0;
      for (auto _ : state) {
        device->BeginFrame();
        if (drawRoom) {
          effects.Update(kFrame);
          if (++frame % 15 == 0) {
            effects.m_CharacterScreensEffects->SetCharacterFacingCamera(static_cast<unsigned short>(frame / 15 % 3));
          }
          display.Render();
        }
        device->EndFrame();
      }
      effects.Shutdown();
      gmUIRoomModelAccess::ClearHooks();
    }
    for (auto& [name, node] : g_benchRoomModels) {
      node->SetParent(nullptr, gxSceneNode::kLastChild);
      models.ReleaseAndRemoveFromCache(*node);
    }
    g_benchRoomModels.clear();
  }
  device.reset();
  gmDisplayListMemoryManager::Shutdown();
  RemoveInterruptCallbacks();
}

void BM_FrontEndRoomFrame(benchmark::State& state) {
  RunRoomFrames(state, true);
}
void BM_FrontEndEmptyFrame(benchmark::State& state) {
  RunRoomFrames(state, false);
}

// Five seconds of the front end each.
BENCHMARK(BM_FrontEndRoomFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(150)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FrontEndEmptyFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(150)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bnMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();
  const double ms = recorder.Median("BM_FrontEndEffectsFrame");
  if (ms > 0.0) {
    std::printf("\nOne front-end frame of the room's six effect controllers: %.3f ms; console frame %.1f ms; "
                "%.4fx the frame\n",
                ms, kConsoleFrameBudgetMs, ms / kConsoleFrameBudgetMs);
  }
  const double drawn = recorder.Median("BM_FrontEndRoomFrame");
  const double empty = recorder.Median("BM_FrontEndEmptyFrame");
  if (drawn > 0.0) {
    std::printf("One front-end frame with the disc's room drawn through the device and the GS: %.2f ms (an empty "
                "device frame %.2f ms); console frame %.1f ms; %.2fx the frame\n",
                drawn, empty, kConsoleFrameBudgetMs, drawn / kConsoleFrameBudgetMs);
  }
  return 0;
}
