// Any bytes as the episode's recorded input "InputData_0.bcd": started by StartPlayback(0, false) the way
// attract mode starts it, then 600 playback updates, each followed by every query on every command; the
// answers must stay those a pad can give (axes finite, within -1 to 1).
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/flow/input/GM_InputConfigUtil.h"
#include "game/flow/input/GM_InputPortData.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int g_runs = 0;
int g_backToLive = 0;
long g_pressed = 0;

void fzInputRecording_Play() {
  static const bool ready = [] {
    gmInputConfigUtil::InitConfigMaps();
    return true;
  }();
  (void)ready;
  gmInputPortData::Setup();
  gmInputPortData port;
  port.m_configuration = 0;
  port.StartPlayback(0, false);
  for (int frame = 0; frame < 600; ++frame) {
    port.Update();
    for (int command = 0; command < c_gmInputConfigCommands; ++command) {
      const float axis = port.GetAxis(command);
      if (!std::isfinite(axis) || axis < -1.0f || axis > 1.0f) std::abort();
      if (port.WasPressed(command)) {
        ++g_pressed;
        if (!port.IsDown(command) || port.WasReleased(command)) std::abort();
      }
    }
  }
  ++g_runs;
  if (port.m_mode == gmInputPortData::Mode_Live) ++g_backToLive;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The file in the episode's directory, its doubled separators single as the archive names it.
  static const std::vector<std::string> names = [] {
    std::string name = std::string(gmMetaGame::GetEpisodeData()->GetEpisodeDirectoryName()) + "InputData_0.bcd";
    for (std::size_t at = name.find("//"); at != std::string::npos; at = name.find("//")) name.erase(at, 1);
    return std::vector<std::string>{name};
  }();
  fz::RunWithInput(names, data, size, [] { fzInputRecording_Play(); });
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("recordings played: %d (%d back to live input), presses: %ld\n", g_runs, g_backToLive, g_pressed);
}
