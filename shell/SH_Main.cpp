// The game program.
#include "files/PK_ZipArchive.h"
#include "files/ST_StringTable.h"
#include "files/ST_StringTableString.h"
#include "foundation/input/IL_ButtonInput.h"
#include "foundation/input/IL_Peripheral.h"
#include "foundation/input/IL_Port.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_PlatformEnvironment.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "platform/host/HOST_Disc.h"
#include "platform/host/HOST_Display.h"
#include "platform/host/HOST_Options.h"
#include "platform/host/HOST_PadSources.h"
#include "platform/pad/PAD_Library.h"
#include "platform/pad/PAD_Script.h"
#include "shell/SH_SystemsStartup.h"
#include "sound/AU_GameSound.h"

#include <cstdio>
#include <set>
#include <string>

namespace shMainImpl {

// Until the game shell exists, the start-up ends by showing that the data road works: the string table
// comes out of the main archive through the serialiser.
void ShowStringTable() {
  static parlix::stringtable::StringTable s_strings;
  if (!s_strings.SerialiseFromFilename("Strings/English.txt")) {
    qorPlatformOutputDebugString("String table \"Strings/English.txt\" did not load\n");
    return;
  }
  parlix::stringtable::SetDefaultStringTable(s_strings);
  parlix::stringtable::StringTable_String text("KEY_PRESS_START", parlix::stringtable::GetDefaultStringTable());
  char line[256];
  std::snprintf(line, sizeof line, "String table: %d keys; KEY_PRESS_START = \"%s\"\n", s_strings.GetCount(),
                text.c_str());
  qorPlatformOutputDebugString(line);
}

// Until the game shell runs the frames, a headless run with a pad script plays the script through both
// console ports, one frame per display refresh, and reports what arrives there: a line for each controller
// plugged in or out and for each button pressed or released, with its frame.
void PlayPadScript(const char* path) {
  const platform::pad::Script& script = platform::pad::Script::Install(path);
  ilPort* ports[platform::pad::kPortCount] = {ilPort::Open(0, ilPeripheralType_DualShock2),
                                              ilPort::Open(1, ilPeripheralType_DualShock2)};
  ilPeripheral* attached[platform::pad::kPortCount] = {};
  std::set<std::string> held[platform::pad::kPortCount];
  char line[256];
  for (unsigned frame = 0; frame <= script.LastFrame() + 1; ++frame) {
    auGameSoundBeginFrame();
    gxPerformanceManager::CountDisplayRefresh();
    platform::pad::SetFrame(frame);
    ilPort::UpdateAll(false);
    for (int p = 0; p < platform::pad::kPortCount; ++p) {
      ilPeripheral* peripheral = ports[p] ? ports[p]->PrimaryPeripheral() : nullptr;
      if (peripheral != attached[p]) {
        attached[p] = peripheral;
        held[p].clear();
        std::snprintf(line, sizeof line, "Frame %u: port %d: %s\n", frame, p,
                      peripheral ? ("\"" + std::string(peripheral->Name().c_str()) + "\" plugged in").c_str()
                                 : "nothing plugged in");
        qorPlatformOutputDebugString(line);
      }
      if (!peripheral) continue;
      for (int b = 0; b < peripheral->ButtonCount(); ++b) {
        const ilButtonInput* button = peripheral->Button(b);
        const std::string name = button->Name().c_str();
        const bool down = button->IsDown();
        if (down == (held[p].count(name) != 0)) continue;
        if (down)
          held[p].insert(name);
        else
          held[p].erase(name);
        std::snprintf(line, sizeof line, "Frame %u: port %d: \"%s\" %s\n", frame, p, name.c_str(),
                      down ? "down" : "up");
        qorPlatformOutputDebugString(line);
      }
    }
    auGameSoundEndFrame();
  }
  for (ilPort* port : ports) delete port;
  platform::pad::SetSource(nullptr);
}

}  // namespace shMainImpl

int main(int argc, char** argv) {
  if (!platform::host::TakeOptions(argc, argv) || !platform::host::InsertDisc()) return 1;
  // The pads: a script for headless runs, otherwise the host's game controllers and keyboard.
  if (!platform::host::PadScript()) platform::host::PadSources::Install();
  qorSetProgramArguments(argc, argv);
  SystemsStartup();
  auGameSoundStartup();

  shMainImpl::ShowStringTable();
  auGameSoundDemo();
  if (platform::host::PadScript()) shMainImpl::PlayPadScript(platform::host::PadScript());
  // "--frames N": the display shows its N frames before the program ends.
  platform::host::Display::RunFrames();

  auGameSoundShutdown();
  delete uberZip;
  uberZip = nullptr;
  qorShutdownPlatformEnvironment();
  qorShutdownRunTimeEnvironment();
  return 0;
}
