// Loads the input as a character's engine-sound tuning file, alone and through the engine-sound database.
#include "fuzz/FZ_DatabaseHarness.h"
#include "sound/game/GM_EngineSoundData.h"
#include "sound/game/GM_EngineSoundDatabase.h"

#include <cstddef>
#include <cstdint>

namespace {

// The database is process-wide: it goes at the end of every run, also one that a fatal error unwound.
struct DatabaseRun {
  DatabaseRun() { gmEngineSoundDatabase::Startup(); }
  ~DatabaseRun() { gmEngineSoundDatabase::Shutdown(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fz::RunWithFiles({{gmEngineSoundDatabase::c_fileNames[0], fz::Input(data, size)}}, [] {
    DatabaseRun run;
    gmEngineSoundDatabase::GetInstance()->LoadAllEngineSoundStaticData();
    const gmEngineSoundData* data = gmEngineSoundDatabase::GetInstance()->GetEngineSoundData(0);
    volatile float sum = 0.0f;
    for (int channel = 0; channel < gmEngineSoundData::Channel_Count; ++channel) {
      const gmEngineSoundData::Ramps& ramps = data->GetRamps(static_cast<gmEngineSoundData::Channel>(channel));
      sum =
          sum + ramps.xMaxFreq + static_cast<float>(data->GetSoundID(static_cast<gmEngineSoundData::Channel>(channel)));
    }
  });
  return 0;
}
