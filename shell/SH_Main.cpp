// The game program.
#include "files/PK_ZipArchive.h"
#include "foundation/support/QOR_PlatformEnvironment.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "game/flow/level/GM_DemoDiscSegmentManager.h"
#include "platform/host/HOST_Disc.h"
#include "platform/host/HOST_Options.h"
#include "platform/host/HOST_PadSources.h"
#include "platform/pad/PAD_Script.h"
#include "shell/SH_GameShellPS2.h"
#include "shell/SH_SystemsStartup.h"

#include <cstring>

namespace {

// The program's own flags, which "--help" lists beside the host's.
constexpr platform::host::ProgramFlag kGameFlags[] = {
    {"--no-intro", "start at the level: no intro and no front end"},
};
constexpr const char kGameAbout[] =
    "Plays the game from the sample disc: in a window where a display exists, headless otherwise.";

// What the program reads first from its disc, below the disc's top: the IOP's replacement image and its first
// module, then the main archive. A data root or an image without them cannot boot: the program says so in one
// line instead of stopping deep inside the start-up.
constexpr const char* kBootFiles[] = {"GMD/IOP/IOPRP280.IMG", "GMD/IOP/sio2man.irx", "GMD/gmd.zip"};

// "--no-intro" leaves the command line (the rest keeps its order) and keeps the intro off: the runs that
// need the level at once, the tests of the level and its road.
void TakeNoIntro(int& argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-intro") == 0) {
      shGameShell::KeepIntroOff(true);
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const int refused = platform::host::TakeCommandLine(argc, argv, kGameAbout, kGameFlags);
  if (refused != platform::host::kRunProgram) return refused;
  if (!platform::host::InsertDisc() || !platform::host::DiscHolds(kBootFiles)) return 1;
  TakeNoIntro(argc, argv);
  // The pads: a script for headless runs (read whole before the first frame), otherwise the host's game
  // controllers and keyboard.
  if (const char* script = platform::host::PadScript()) {
    platform::pad::Script::Install(script);
  } else {
    platform::host::PadSources::Install();
  }

  qorSetProgramArguments(argc, argv);
  gmDemoDiscSegmentManager::Startup(argc, argv);
  SystemsStartup();
  shGameShell* shell = new shGameShellPS2;
  shell->ExecuteGame();
  delete shell;
  delete uberZip;
  uberZip = nullptr;
  shPlatformPreShutdown();
  qorShutdownPlatformEnvironment();
  shPlatformPostShutdown();
  qorShutdownRunTimeEnvironment();
  gmDemoDiscSegmentManager::Shutdown();
  return 0;
}
