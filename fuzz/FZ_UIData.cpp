// UI data in its three forms: the input read as a serialised text file (".tui") and binary file (".bui")
// through the system's serialiser loader, and as a data-object database (".tdb") over the UI's common
// dictionary through the data-object loader. Each system loaded is then driven: every screen shown, every
// input given while it updates, drawn on a recording device, and all screens deleted.
#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "fuzz/support/FZ_UIHarness.h"
#include "game/ui/framework/FE_Factory.h"
#include "game/ui/framework/FE_ItemActiveText.h"
#include "game/ui/framework/FE_ItemImage.h"
#include "game/ui/framework/FE_ItemText.h"
#include "game/ui/framework/FE_Screen.h"
#include "game/ui/framework/FE_System.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int g_loaded[3] = {};
int g_screensShown = 0;

// Shown and driven: at most this many screens of one input.
constexpr int kScreensDriven = 8;

struct Shared : fz::UIDevice {
  Shared() {
    items.Register<feItemImage>();
    items.Register<feItemText>();
    items.Register<feItemActiveText>();
    screens.Register<feScreen>();
  }
  feFactory<feItem> items;
  feFactory<feScreen> screens;
};

Shared& Common() {
  static Shared shared;
  return shared;
}

void Drive(feSystem& system) {
  std::vector<std::string> names;
  for (const auto& entry : system.GetScreens()) {
    if (static_cast<int>(names.size()) == kScreensDriven) break;
    names.push_back(entry.first);
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (system.GoToScreen(names[i], i % 2 == 1)) ++g_screensShown;
    for (feInput input = 0; input <= 7; ++input) {
      system.ProcessInput(input, 0);
      system.Update(0.25f);
      system.Render();
    }
    system.PushCurrentUIState();
  }
  system.PopState();
  system.Shutdown(false);
  system.Update(0.5f);
  system.Render();
  system.Shutdown(true);
  Common().device.ClearCalls();
  system.DeleteAllScreens();
}

const std::uint8_t* g_data = nullptr;
std::size_t g_size = 0;

void ReadSerialised(bool binary) {
  Shared& shared = Common();
  feSystem system(&shared.items, &shared.screens);
  system.SetDevice(&shared.device);
  std::unique_ptr<pkStream> stream;
  const char* bytes = reinterpret_cast<const char*>(g_data);
  if (binary) {
    stream = std::make_unique<pkBinaryMemoryInputStream>(bytes, static_cast<int>(g_size));
  } else {
    stream = std::make_unique<pkTextMemoryInputStream>(bytes, static_cast<int>(g_size), false);
  }
  pkSerialiser serialiser(*stream);
  system.LoadFromSerialiser(serialiser);
  ++g_loaded[binary ? 1 : 0];
  Drive(system);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool fixed = [] {
    fz::KeepUICommonDictionary();
    Common();
    fz::ResetUIFonts();
    return true;
  }();
  (void)fixed;
  g_data = data;
  g_size = size;
  fzRunSurvivingFatalErrors([](const std::uint8_t*, std::size_t) { ReadSerialised(false); }, nullptr, 0);
  fz::ResetUIFonts();
  fzRunSurvivingFatalErrors([](const std::uint8_t*, std::size_t) { ReadSerialised(true); }, nullptr, 0);
  fz::ResetUIFonts();
  static const std::vector<std::string> names = {"UI.tdb"};
  fz::RunWithInput(names, data, size, [] {
    Shared& shared = Common();
    feSystem system(&shared.items, &shared.screens);
    system.SetDevice(&shared.device);
    if (!system.LoadBrindleDBFile("UI.tdb", true)) return;
    ++g_loaded[2];
    Drive(system);
  });
  fz::ResetUIFonts();
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("UI data loaded: %d text, %d binary, %d data-object; screens shown: %d\n", g_loaded[0], g_loaded[1],
              g_loaded[2], g_screensShown);
}
