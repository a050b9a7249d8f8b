// Loads the input as "soundlst.txt" into a fresh sound list (the sound library off) and draws a tone and a
// pitch of every sound it defined.
#include "fuzz/FZ_DatabaseHarness.h"
#include "sound/game/GM_SoundList.h"

#include <cstddef>
#include <cstdint>

namespace {

// The list is process-wide: it goes at the end of every run, also one that a fatal error unwound.
struct SoundListRun {
  SoundListRun() { gmSoundList::SetAllSoundProperties(); }
  ~SoundListRun() { gmSoundList::DestroyAllSoundProperties(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fz::RunWithFiles({{gmSoundList::c_soundListFileName, fz::Input(data, size)}}, [] {
    SoundListRun run;
    for (int id = 1; id < gmSoundID_Max; ++id) {
      const gmSoundID sound = static_cast<gmSoundID>(id);
      if (!gmSoundList::GetPlaybackParameters(sound)) continue;
      gmSoundList::GetToneName(sound);
      gmSoundList::GetPitchBend(sound);
      gmSoundList::GetSoundStem(sound);
    }
  });
  return 0;
}
