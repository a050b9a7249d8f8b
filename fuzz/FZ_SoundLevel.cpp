// Loads the input as a level's sound level file (first byte '1': the binary form "soundlvl.bt", otherwise the
// text form "soundlvl.txt"), then builds every batch's stack and steps through the batches as the level's
// triggers do (the sound library off).
#include "fuzz/FZ_DatabaseHarness.h"
#include "sound/game/GM_SoundList.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct SoundLevelRun {
  ~SoundLevelRun() { gmSoundList::DestroyAllSoundProperties(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string name = data[0] == '1' ? "level/soundlvl.bt" : "level/soundlvl.txt";
  fz::RunWithFiles({{name, fz::Input(data + 1, size - 1)}}, [] {
    SoundLevelRun run;
    gmSoundList::LoadSoundLevel("level/", false);
    for (int batch = 0; batch < gmSoundList::kBatchCount; ++batch) gmSoundList::LoadBatch(batch, true, false);
    gmSoundList::LoadBatch(0, true, false);
    for (int trigger = 0; trigger < gmSoundList::kBatchCount; ++trigger) gmSoundList::LoadNextBatch(true);
  });
  return 0;
}
