// The sound runs of the sample disc as a program of their own, for the tests that listen to them:
//   sound_run walk|demo [platform flags]
// It starts the run-time and the platform from the disc's folder GMD/ as the game does, then the sound
// driver and the game's sound system, and plays the sample level's walk (30 s) or the front end's sound demo
// (10 s) at two display refreshes a frame; "--audio-out FILE.wav" keeps the mix.
#include "files/PK_Directory.h"
#include "files/PK_ZipArchive.h"
#include "files/PK_ZipFileDirectory.h"
#include "foundation/support/QOR_PlatformEnvironment.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "platform/host/HOST_Disc.h"
#include "platform/host/HOST_Options.h"
#include "sound/AU_GameSound.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (!platform::host::TakeOptions(argc, argv) || !platform::host::InsertDisc()) return 1;
  const bool walk = argc == 2 && std::strcmp(argv[1], "walk") == 0;
  const bool demo = argc == 2 && std::strcmp(argv[1], "demo") == 0;
  if (!walk && !demo) {
    std::fprintf(stderr, "usage: %s walk|demo [platform flags]\n", argv[0]);
    return 2;
  }
  qorSetProgramArguments(argc, argv);
  g_qorUseFinalMedia = true;
  qorStartupRunTimeEnvironment();
  pkDirectory::Instance().SetRoot("\\GMD\\");
  qorStartupPlatformEnvironment();
  auto* archive = new pkZipArchive("gmd.zip", "");
  pkZipFileDirectory::GetDirectory().UseCurrentPath(true);

  auGameSoundStartup();
  if (walk) {
    auGameSoundLevelWalk();
  } else {
    auGameSoundDemo();
  }
  auGameSoundShutdown();

  delete archive;
  qorShutdownPlatformEnvironment();
  qorShutdownRunTimeEnvironment();
  return 0;
}
