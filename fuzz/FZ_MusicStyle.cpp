// Loads the input as the front end's music style (first byte '1': the binary form
// "userinterface/musicstyle.bt", otherwise the text form "userinterface/musicstyle.txt") into a fresh music
// manager (the sound library off), then plays with its tracks and layers for a few frames.
#include "fuzz/FZ_DatabaseHarness.h"
#include "sound/game/GM_MusicManager.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The manager is process-wide: it goes at the end of every run, also one that a fatal error unwound.
struct MusicRun {
  MusicRun() {
    if (gmMusicManager::Instance()) gmMusicManager::Shutdown();
    gmMusicManager::Startup();
  }
  ~MusicRun() {
    if (gmMusicManager::Instance()) gmMusicManager::Shutdown();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string name = std::string(gmMusicManager::c_frontEndDirectory) +
                           (data[0] == '1' ? gmMusicManager::c_styleBinaryName : gmMusicManager::c_styleTextName);
  fz::RunWithFiles({{name, fz::Input(data + 1, size - 1)}}, [] {
    MusicRun run;
    gmMusicManager* music = gmMusicManager::Instance();
    music->Initialise(gmMusicManager::kFrontEndState);
    const int tracks = music->GetTrackCount();
    for (int frame = 0; frame < 24; ++frame) {
      if (frame == 2) music->Switch(gmMusicManager::Level_4, -1.0f);
      if (frame == 4) music->Switch(gmMusicManager::Level_2, 0.1f);
      if (frame == 6) music->SwitchToTrack(tracks - 1);
      if (frame == 8) music->SetMusicMode(gmMusicManager::Auto);
      music->Update(0.25f);
    }
    music->CloseMusicForEEAccess();
    music->RestoreMusicAfterFMV();
    music->Update(0.25f);
    music->Uninitialise();
  });
  return 0;
}
