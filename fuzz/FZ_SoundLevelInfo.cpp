// Loads the input as a level's sound database (first byte '1': the binary form "level/soundinf.bdb",
// otherwise the text form "level/soundinf.tdb") over the fixed sound dictionary and sound list, then hands
// its objects to the loaders that read them: the sound zones and the looping player (the sound library
// off), and runs a few frames with listener 0 walking through the level.
#include "foundation/maths/ML_Transform.h"
#include "fuzz/FZ_DatabaseHarness.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_SoundLevelInfo.h"
#include "sound/game/GM_SoundList.h"
#include "sound/game/GM_SoundZoneManager_PS2.h"
#include "tests/sound/TS_SoundDataWriter.h"
#include "tests/sound/TS_SoundLevelWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The sounds the seeds name, looping and not.
std::string FixedSoundList() {
  std::vector<tsSoundDefinition> sounds;
  for (const char* name :
       {"ElectricalArc", "Lava", "TractorBeam_Low", "Waterfall", "Wind_Cold", "Ambience_Jungle", "River", "Rain"})
    sounds.push_back({name, 4.0f, 0.7f, 1.0f, 1.0f, 8 | 2, {"Tone"}});
  sounds.push_back({"Bird", 4.0f, 0.7f, 0.9f, 1.1f, 2, {"Chirp"}});
  return tsSoundListFile(sounds);
}

// The level's sub-systems are process-wide: they go at the end of every run, also one that a fatal error
// unwound.
struct LevelRun {
  LevelRun() {
    Down();
    gmSoundList::SetAllSoundProperties();
    gmSoundLevelInfo::Startup();
    gmSoundZoneManager_PS2::Startup();
    gmLoopingSoundPlayer::Startup();
  }
  ~LevelRun() { Down(); }
  static void Down() {
    if (gmLoopingSoundPlayer::Instance()) gmLoopingSoundPlayer::Shutdown();
    gmSoundZoneManager_PS2::Shutdown();
    if (gmSoundLevelInfo::Instance()) gmSoundLevelInfo::Shutdown();
    gmSoundList::DestroyAllSoundProperties();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dictionary = tsSoundDictionary(false);
  static const std::string soundList = FixedSoundList();
  static const bool fixedServed =
      (fz::ServeFixedFiles({{"sound.tmd", dictionary}, {gmSoundList::c_soundListFileName, soundList}}), true);
  (void)fixedServed;
  if (size == 0) return 0;
  const std::string name = data[0] == '1' ? "level/soundinf.bdb" : "level/soundinf.tdb";
  fz::RunWithFiles({{name, fz::Input(data + 1, size - 1)}}, [] {
    LevelRun run;
    gmSoundLevelInfo::Instance()->LoadSoundLevelInfo("level/");
    gmSoundZoneManager_PS2* zones = gmSoundZoneManager_PS2::Instance();
    zones->Initialise();
    gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
    player->Initialise();
    // Listener 0 is not created with the library off: the zones see it at the origin.
    for (int frame = 0; frame < 4; ++frame) {
      zones->Update(0.5f);
      player->Update(0.5f);
    }
    bool inBand = false;
    for (int i = 0; i < zones->GetZoneCount(); ++i) {
      const gmSoundZone_PS2& zone = *zones->FindZoneFromID(i);
      zones->GetZoneIDFromPosition(zone.m_centre, inBand, gmSoundZoneManager_PS2::kAnyZone);
      zones->OcclusionFromListener(zone.m_centre);
    }
  });
  return 0;
}
