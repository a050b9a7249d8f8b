// One frame of a 7-row in-game menu drawn the in-game way on the console device: the grid, the frame, the
// title, plain, choice and slider rows' bars, their notches and every text measured and drawn in the menu
// font, built into the display list and run through the DMA, VIF and GS models at the next frame start. The
// median frame prints beside the console's frame budget of 33.4 ms (two display refreshes) as a ratio, and
// beside the same device frame without the menu. The font and the textures are the sample disc's.
#include "bench/BN_MedianRecorder.h"
#include "files/PK_Directory.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/ui/ingame/GM_ScreenInGMenu.h"
#include "game/ui/framework/FE_Factory.h"
#include "game/ui/framework/FE_System.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "platform/host/HOST_Options.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr double kConsoleFrameBudgetMs = 33.4;

// The pause menu's look with the option screens' rows: plain rows, two choices and two sliders.
class BenchMenu : public gmScreenInGMenu {
 public:
  static constexpr char Type[] = "GMScreenBenchMenu";
  const char* GetType() const override { return Type; }
  void Render() override { RenderAsInGame(); }
  void Fill() {
    SetRowCount(7);
    SetTitle("KEY_PAUSE");
    for (int row : {0, 1, 2}) SetRowLabel(row, "KEY_CONTINUE");
    for (int row : {3, 4}) {
      SetChoice(row, true);
      SetChoiceCount(row, 2);
      SetOptionLabel(row, "KEY_OPTIONS");
      SetChoiceText(row, 0, "KEY_YES");
      SetChoiceText(row, 1, "KEY_NO");
    }
    for (int row : {5, 6}) {
      SetSlider(row, true);
      SetOptionLabel(row, "KEY_OPTIONS");
      SetSliderValue(row, 3 + row);
    }
    SetRowSkipped(2, true);
    SetRenderTargets(true, true);
  }
};

// With `drawMenu` false the same frames without the menu: the device's own frame start and end.
void RunFrames(benchmark::State& state, bool drawMenu) {
  platform::host::SetDataRoot(ROBOTS_DISC_FILES);
  pkDirectory::Instance().Reset();
  RemoveInterruptCallbacks();
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_PushBufferExecute, true);
  gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(12), true);
  g_clearVideoMemoryOnStartup = false;
  auto device = std::make_unique<gxRenderDevicePS2>();
  device->Startup();
  gxxFontManager::Startup("/fonts", true);
  {
    gmTextureArchive archive;
    feFactory<feItem> items;
    feFactory<feScreen> screens;
    screens.Register<BenchMenu>();
    feSystem system(&items, &screens);
    system.SetDevice(device.get());
    auto* menu = static_cast<BenchMenu*>(system.CreateScreenType(BenchMenu::Type));
    system.AddScreen("Bench", menu);
    menu->Fill();
    menu->LoadResources();
    if (gxxFontManager::GetFont(gmScreenInGMenu::c_TheFontName) == nullptr) {
      state.SkipWithError("the disc's menu font did not load");
    } else {
      menu->SetSpeeds(4.0f, 4.0f);
      system.GoToScreen("Bench", false);
      for (int i = 0; i < 20; ++i) system.Update(1.0f / 30.0f);
      for (auto _ : state) {
        device->BeginFrame();
        system.Update(1.0f / 30.0f);
        if (drawMenu) menu->Render();
        device->EndFrame();
      }
    }
    menu->UnloadResources();
    system.DeleteAllScreens();
  }
  gxxFontManager::Shutdown();
  device.reset();
  RemoveInterruptCallbacks();
}

void BM_InGameMenuFrame(benchmark::State& state) {
  RunFrames(state, true);
}
void BM_EmptyFrame(benchmark::State& state) {
  RunFrames(state, false);
}

BENCHMARK(BM_InGameMenuFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bnMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();
  const double ms = recorder.Median("BM_InGameMenuFrame");
  const double empty = recorder.Median("BM_EmptyFrame");
  if (ms > 0.0) {
    std::printf("\nOne frame of a 7-row in-game menu: %.2f ms (an empty device frame %.2f ms); console frame budget "
                "%.1f ms; %.2fx the budget\n",
                ms, empty, kConsoleFrameBudgetMs, ms / kConsoleFrameBudgetMs);
  }
  return 0;
}
