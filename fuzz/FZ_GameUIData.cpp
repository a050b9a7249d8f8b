// The game's UI data through the game UI system: the input served as each form of one path (".bdb",
// ".tdb", ".bui", ".tui") and read with every game class registered, then every screen shown, updated and
// drawn on a recording device, and the system shut down.
#include "fuzz/support/FZ_UIHarness.h"
#include "game/ui/frontend/GM_UISystemBase.h"
#include "game/ui/framework/FE_Screen.h"
#include "game/ui/framework/FE_System.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int g_loaded[4] = {};
int g_screensShown = 0;
constexpr int kScreensDriven = 8;

using Shared = fz::UIDevice;

Shared& Common() {
  static Shared shared;
  return shared;
}

void Drive(gmUISystemBase& ui) {
  std::vector<std::string> names;
  for (const auto& entry : ui.GetSystem()->GetScreens()) {
    if (static_cast<int>(names.size()) == kScreensDriven) break;
    names.push_back(entry.first);
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (ui.GoToScreen(names[i], i % 2 == 1)) ++g_screensShown;
    for (int frame = 0; frame < 4; ++frame) {
      ui.Update(0.25f);
      ui.Render();
    }
    ui.SetTransitionOut();
    ui.Update(0.5f);
    ui.Render();
  }
  ui.ShutdownSystem(true);
  Common().device.ClearCalls();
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
  struct Form {
    const char* name;
    gmUISystemBase::DataType type;
  };
  static const Form forms[] = {{"Fuzz.bdb", gmUISystemBase::DataType_Binary},
                               {"Fuzz.tdb", gmUISystemBase::DataType_Text},
                               {"Fuzz.bui", gmUISystemBase::DataType_Binary},
                               {"Fuzz.tui", gmUISystemBase::DataType_Text}};
  for (int i = 0; i < 4; ++i) {
    const std::vector<std::string> names = {forms[i].name};
    fz::RunWithInput(names, data, size, [i] {
      gmUISystemBase ui(gmUISystemBase::c_noPlayer);
      const std::string files[] = {"Fuzz", ""};
      ui.DoStartup(files, forms[i].type, "", true);
      ++g_loaded[i];
      Drive(ui);
    });
    fz::ResetUIFonts();
  }
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("game UI data loaded: %d .bdb, %d .tdb, %d .bui, %d .tui; screens shown: %d\n", g_loaded[0],
              g_loaded[1], g_loaded[2], g_loaded[3], g_screensShown);
}
