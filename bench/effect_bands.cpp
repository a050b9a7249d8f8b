// 40 ribbons of 100 points, 40 zaps and 40 motion strips of 64 pairs, each recorded and drawn every frame
// through the console device's primitive batcher, DMA, VIF1, the VU1 renderer, GIF and the GS with a one-pixel
// scissor (so that nearly nothing is filled). The ribbons take a key a frame into their full rings, the zaps
// take a new arc and the strips a new pair. Prints the median and worst time per frame beside the console's
// frame of 33.4 ms.
#include "bench/BN_EffectView.h"
#include "bench/BN_FrameTimes.h"
#include "foundation/maths/ML_Matrix4x4.h"
#include "game/effects/components/GM_Component_Ribbon.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponent.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentType.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/render/renderstates/GM_RegulatedRenderStateEnvironment.h"
#include "game/render/GM_RenderingInfo.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "platform/gs/GS_Registers.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kEach = 40;
constexpr int kFrames = 500;
// Simulated time passed to every update. It doesn't depend on how long a frame really takes, so
// each run steps the bands alike on a fast or a slow machine.
constexpr float kFrameTime = 1.0f / 30.0f;
constexpr double kConsoleFrameMs = 33.4;

// One effect with a component of its own, because the setters write constants into the component
// and bands sharing one would overwrite each other's values. The instance is declared last, so it
// is destroyed before the component that created it.
struct Band {
  std::unique_ptr<gmDataDrivenEffectComponent> component;
  std::unique_ptr<gmDataDrivenEffectComponentInstance> instance;
  int Index(const char* name) const { return component->FindFormalIndex(name); }
  void I(const char* name, int v) { component->SetIntConstant(Index(name), v); }
  void F(const char* name, float v) { component->SetFloatConstant(Index(name), v); }
  void V(const char* name, const mlVector3D& v) {
    const float f[4] = {v.x, v.y, v.z, 0.0f};
    component->SetVector3DConstant(Index(name), f);
  }
};

// Goes through the effect system's instance, so main creates the system and runs StartupPhase1
// before the first call.
Band Make(const char* type) {
  Band band;
  band.component.reset(gmDataDrivenEffectSystem::GetInstance()->GetComponentType(type)->CreateComponent(nullptr, true));
  return band;
}

// Called once the fixed constants are set; the constants that change per frame are written later,
// by record.
void Begin(Band& band) {
  band.instance.reset(band.component->CreateInstance());
  band.component->BeginComponent(band.instance.get());
}

// A point on a slow spiral ahead of the camera, `step` along it, for band `i`.
mlVector3D Along(int i, float step) {
  const float a = 0.05f * step + static_cast<float>(i);
  return mlVector3D(12.0f + static_cast<float>(i % 5) + 0.5f * std::sin(a),
                    static_cast<float>(i % 8) - 3.5f + 0.5f * std::cos(a),
                    static_cast<float>(i / 8) - 2.0f + 0.01f * step);
}

}  // namespace

int main() {
  g_clearVideoMemoryOnStartup = false;
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_PushBufferExecute, true);
  // Waiting for the blank would add idle time to the measured frames.
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_WaitForVerticalBlank, false);
  gxShaderManager::Startup();
  auto device = std::make_unique<gxRenderDevicePS2>();
  device->Startup();
  g_hackDisableClear = true;
  gmRegulatedRenderStateEnvironment environment;

  auto view = std::make_unique<bnEffectView>();
  gxSceneDisplay* display = view->display.get();

  auto effects = std::make_unique<gmDataDrivenEffectSystem>();
  effects->StartupPhase1();

  std::vector<Band> ribbons, zaps, strips;
  for (int i = 0; i < kEach; ++i) {
    Band ribbon = Make("Ribbon");
    ribbon.I("MaxPointCount", 100);
    ribbon.I("Step Count", 4);
    ribbon.I("ValidUpdate", 1);
    ribbon.I("RepeatPerUnitLength", 1);
    ribbon.I("Color", static_cast<int>(0xC0FFFFFFu));
    ribbon.F("Radius", 0.1f);
    ribbon.F("Speed", 1.0f);
    ribbon.F("TextureRepeats", 1.0f);
    // A point moves only about 0.027 between frames (0.5 * 0.05 round the circle, 0.01 up), so the
    // minimums are zero to let such short steps through.
    ribbon.F("MinPositionDelta", 0.0f);
    ribbon.F("MinDirectionDelta", 0.0f);
    Begin(ribbon);
    // Moving a band hands over its two pointers while the objects stay where they are, so the
    // vector may grow after Begin.
    ribbons.push_back(std::move(ribbon));

    Band zap = Make("Zap");
    zap.V("Position", Along(i, 0.0f));
    zap.V("End Position", Along(i, 0.0f) + mlVector3D(0.0f, 2.0f, 1.0f));
    zap.F("Variation", 0.4f);
    zap.F("Dampening", 0.6f);
    zap.F("Radius", 0.05f);
    zap.I("Color", -1);
    Begin(zap);
    zaps.push_back(std::move(zap));

    Band strip = Make("Motion Strip");
    strip.I("NumberOfPoints", 64);
    strip.I("Color", static_cast<int>(0xC0FFFFFFu));
    strip.F("Texture Tile U", 1.0f);
    strip.F("Texture Tile V", 1.0f);
    Begin(strip);
    strips.push_back(std::move(strip));
  }

  float step = 0.0f;
  // Ribbons get constants only and no UpdateComponent, so their new point has to be set before
  // draw calls RenderComponent. Strips need their pair written before their update.
  const auto record = [&] {
    for (int i = 0; i < kEach; ++i) {
      Band& ribbon = ribbons[static_cast<std::size_t>(i)];
      ribbon.V("New Curve Point Position", Along(i, step));
      ribbon.V("New Curve Point Direction", Along(i, step + 1.0f) - Along(i, step));
      Band& strip = strips[static_cast<std::size_t>(i)];
      strip.V("New Position 1", Along(i, step) + mlVector3D(0.0f, 0.0f, 0.3f));
      strip.V("New Position 2", Along(i, step));
      strip.component->UpdateComponent(kFrameTime, 0.0f, strip.instance.get());
      Band& zap = zaps[static_cast<std::size_t>(i)];
      zap.component->UpdateComponent(kFrameTime, 0.0f, zap.instance.get());
    }
    // Advances once all bands have used the same step, and is never reset, so the timed frames
    // carry on the curves begun while filling the rings.
    step += 1.0f;
  };
  const auto draw = [&] {
    for (std::vector<Band>* bands : {&ribbons, &zaps, &strips})
      for (Band& band : *bands) band.component->RenderComponent(0.0f, band.instance.get(), nullptr);
  };
  const auto frame = [&] {
    record();
    device->BeginFrame();
    // A zero scissor has both inclusive corners at 0, which leaves the single pixel (0, 0).
    SetGSRegister(platform::gs::SCISSOR_1, 0);
    {
      gmRenderingInfo info(*display, nullptr, 0);
      SetupSonyCameraContext();
      const mlMatrix4x4 worldToCamera(info.GetWorldToCameraFrustumSpace());
      // The bands' points are already in world space, so world-to-camera also serves as the
      // model's matrix.
      gxPS2Internal_SetModelToCamera(worldToCamera, worldToCamera);
      LoadMicrocodeContext();
      draw();
    }
    device->EndFrame();
  };
  // Fill the rings before timing: 25 keys of four points fill a ribbon, 64 pairs a strip.
  for (int i = 0; i < 64; ++i) frame();
  const std::vector<double> times = bnSortedFrameTimes(frame, 30, kFrames);
  // Read after the last frame: 40 full rings of 100 give 4000, and a lower sum shows that some
  // were not full.
  int ribbonPoints = 0;
  for (const Band& ribbon : ribbons)
    ribbonPoints += static_cast<const gmComponent_RibbonInstance*>(ribbon.instance.get())->m_count;
  std::printf(
      "bands: %d ribbons of 100 points, %d zaps of 33, %d strips of 64 pairs, recorded and drawn %d frames (%d ribbon "
      "points drawn a frame)\n",
      kEach, kEach, kEach, kFrames, ribbonPoints);
  // The times are in ascending order, so the middle one is the median and the last the worst.
  std::printf("frame: median %.3f ms, worst %.3f ms; the console's frame: %.1f ms (median %.1f%% of it)\n",
              times[times.size() / 2], times.back(), kConsoleFrameMs,
              100.0 * times[times.size() / 2] / kConsoleFrameMs);
  // Bands go before the effect system whose types made their components, and the device shuts down
  // last.
  ribbons.clear();
  zaps.clear();
  strips.clear();
  effects->Shutdown();
  effects.reset();
  view.reset();
  device->Shutdown();
  return 0;
}
