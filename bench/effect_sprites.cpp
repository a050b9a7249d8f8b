// 500 instances of one data-driven effect stepped by the effect system and drawn by its default effect scene
// node through the console device's primitive batcher, DMA, VIF1, the VU1 renderer, GIF and the GS with a
// one-pixel scissor (so that nearly nothing is filled). Prints the median and worst time per frame beside
// the console's frame of 33.4 ms.
//
//   effect_sprites                      two "Quad" components of an effect written for the run
//   effect_sprites NAME [FOLDER]        the effect NAME from the disc's files (or FOLDER), e.g. "Player Ripple"
//
// The instances' parameter block is laid out by c_benchParameters: an effect of the disc is asked for with
// that list, so it must be the list its kind is started with.
#include "bench/BN_EffectView.h"
#include "bench/BN_FrameTimes.h"
#include "foundation/maths/ML_Matrix4x4.h"
#include "game/effects/components/GM_Component_Quad.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentSingleStateBlock.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/effects/GM_EffectSceneNode.h"
#include "game/render/GM_RenderingInfo.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "platform/gs/GS_Registers.h"
#include "platform/host/HOST_Options.h"
#include "tests/game/effects/TS_EffectFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kInstances = 500;
constexpr int kFrames = 1000;
constexpr float kFrameTime = 1.0f / 30.0f;
constexpr double kConsoleFrameMs = 33.4;

// The instances' actual parameters.
const gmParameterDescription c_benchParameters[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_None, nullptr, nullptr},
};

// The run's own effect: two looping quads round the instance's position, facing the camera.
std::string SpriteQuadsFile() {
  const auto quad = [](float size, std::uint32_t colour) {
    return [size, colour](pkSerialiser& s) {
      gmComponentType<gmComponent_Quad> type("Quad");
      gmComponent_Quad c(&type);
      c.SetParameterMapping(c.FindFormalIndex("Position"), 0);
      const float facing[4] = {0.70710677f, 0.0f, -0.70710677f, 0.0f};
      c.SetVector4DConstant(c.FindFormalIndex("Orientation"), facing);
      const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      c.SetVector3DConstant(c.FindFormalIndex("Offset"), none);
      c.SetFloatConstant(c.FindFormalIndex("USize"), size);
      c.SetFloatConstant(c.FindFormalIndex("VSize"), size);
      c.SetIntConstant(c.FindFormalIndex("Color"), static_cast<int>(colour));
      c.SetIntConstant(c.FindFormalIndex("Pixel Blend Mode"), 2);
      c.Serialise(s, c_benchParameters, nullptr);
    };
  };
  return tsEffects::EffectFile(
      5, true,
      {{.type = "Quad", .name = "inner", .end = 2.0f, .looping = true, .records = quad(0.5f, 0xC0FFFFFFu)},
       {.type = "Quad", .name = "outer", .end = 2.0f, .looping = true, .records = quad(1.0f, 0x60FFFFFFu)}});
}

}  // namespace

int main(int argc, char** argv) {
  const bool own = argc < 2;
  const std::string name = own ? "Sprite Quads" : argv[1];
  // The run's own effect goes into a folder of its own, which stands in for the disc.
  std::filesystem::path folder;
  if (own) {
    char pattern[] = "/tmp/effect_sprites.XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    folder = pattern;
    std::filesystem::create_directories(folder / "effects");
    platform::host::SetDataRoot(folder.c_str());
  } else {
#ifdef ROBOTS_DISC_FILES
    platform::host::SetDataRoot(argc > 2 ? argv[2] : ROBOTS_DISC_FILES);
#else
    if (argc > 2) platform::host::SetDataRoot(argv[2]);
#endif
  }

  g_clearVideoMemoryOnStartup = false;
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_PushBufferExecute, true);
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_WaitForVerticalBlank, false);
  gxShaderManager::Startup();
  auto device = std::make_unique<gxRenderDevicePS2>();
  device->Startup();
  g_hackDisableClear = true;

  // The camera's view current while the node draws.
  auto view = std::make_unique<bnEffectView>();
  gxSceneDisplay* display = view->display.get();

  auto effects = std::make_unique<gmDataDrivenEffectSystem>();
  effects->StartupPhase1();
  if (own) {
    const std::string bytes = SpriteQuadsFile();
    std::ofstream(folder / "effects" / "SpriteQuads.fxb", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const gmDataDrivenEffectHandle* handle = gmDataDrivenEffectArchive::GetInstance()->GetEffect(name, c_benchParameters);
  if (handle->GetEffect() == nullptr) {
    std::printf("effect \"%s\" not found\n", name.c_str());
    return 1;
  }
  gmEffectSceneNode* node = effects->GetDefaultEffectSceneNode();
  unsigned int flags = gmDataDrivenEffectComponentSingleStateBlock::c_stateBlockCompilation;
  node->Optimise(flags);

  // A grid of instances 10 to 20 ahead, across the view.
  std::vector<mlVector3D> positions(kInstances);
  std::vector<gmParameterSlot> blocks(kInstances * static_cast<std::size_t>(gmCountParameters(c_benchParameters)));
  std::vector<std::unique_ptr<gmDataDrivenEffectInstance>> instances;
  const std::size_t stride = blocks.size() / kInstances;
  for (int i = 0; i < kInstances; ++i) {
    positions[i] = mlVector3D(10.0f + static_cast<float>(i % 5) * 2.5f, static_cast<float>(i / 5 % 10) - 4.5f,
                              static_cast<float>(i / 50) - 4.5f);
    gmParameterSlot* block = &blocks[i * stride];
    instances.push_back(std::unique_ptr<gmDataDrivenEffectInstance>(handle->CreateInstance_Internal(block, node)));
    block[0] = gmPointerSlot(&positions[i]);
    instances.back()->StartEffect();
  }

  int restarted = 0;
  const auto frame = [&] {
    for (auto& instance : instances) {
      if (instance->GetState() == gmDataDrivenEffectInstance::State_Stopped) {
        instance->StartEffect();
        ++restarted;
      }
    }
    effects->Update(kFrameTime);
    device->BeginFrame();
    SetGSRegister(platform::gs::SCISSOR_1, 0);
    {
      gmRenderingInfo info(*display, nullptr, 0);
      SetupSonyCameraContext();
      const mlMatrix4x4 worldToCamera(info.GetWorldToCameraFrustumSpace());
      gxPS2Internal_SetModelToCamera(worldToCamera, worldToCamera);
      LoadMicrocodeContext();
      node->Render();
    }
    device->EndFrame();
  };
  const std::vector<double> times = bnSortedFrameTimes(frame, 30, kFrames);
  int components = 0;
  for (auto& instance : instances) components += instance->GetComponentInstanceCount();
  std::printf("effect \"%s\": %d instances, %d component instances, stepped and drawn %d frames (%d restarts)\n",
              name.c_str(), kInstances, components, kFrames, restarted);
  std::printf("frame: median %.3f ms, worst %.3f ms; the console's frame: %.1f ms (median %.1f%% of it)\n",
              times[times.size() / 2], times.back(), kConsoleFrameMs,
              100.0 * times[times.size() / 2] / kConsoleFrameMs);
  instances.clear();
  effects->Shutdown();
  effects.reset();
  view.reset();
  device->Shutdown();
  platform::host::SetDataRoot(nullptr);
  if (own) std::filesystem::remove_all(folder);
  return 0;
}
