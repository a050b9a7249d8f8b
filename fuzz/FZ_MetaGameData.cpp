// Reads the input as the meta game's "MetaGame.tdb" (text) over the sample disc's dictionary, through
// BuildData, then asks every look-up of the static data for every index, in and out of its table.
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/flow/metagame/GM_MetaGameEpisodeStaticData.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "tests/support/TS_MetaGameData.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int g_built = 0;
// Writes to a volatile must be carried out, so the compiler cannot drop the sums, and the reads
// behind them, as unused.
volatile std::uint64_t g_sink = 0;
volatile double g_multipliers = 0.0;

// Folds what each look-up returns into one sum, so the records' strings and vectors are really
// read. The sum is unsigned: a negative value cast into it wraps, which is well defined. A null
// record is skipped.
void fzMetaGameLookUps(const gmMetaGameStaticData& data) {
  std::uint64_t sum = static_cast<std::uint64_t>(data.GetTotalNumberOfGizmitesPlaced());
  sum += static_cast<std::uint64_t>(data.GetGlobalData()->GetDataVersionNumber());
  sum += data.GetGlobalData()->m_crosshairColour;
  for (unsigned short heliant : {0, 1, 2, 3, 0xFFFF}) {
    if (const gmMetaGameHeliantStaticData* record = data.GetHeliantStaticData(heliant)) {
      sum += record->GetToneLibrary().size() + record->m_zoomLevels.size() + record->m_meleeHits.size();
      for (const gmMetaGameHeliantStaticData::MeleeHit& hit : record->m_meleeHits) sum += hit.nodeName.size();
    }
  }
  for (int bit = -1; bit < 64; ++bit) {
    // Bit -1 gives id 0, bit 0 gives 1, and higher bits are paired with the lowest: bit 5 gives
    // 33.
    const std::uint64_t id = bit < 0 ? 0 : (1ull << bit) | (bit > 0 ? 1ull : 0ull);
    if (const gmMetaGameGizmiteStaticData* record = data.GetGizmiteStaticData(id))
      sum += record->GetToneLibrary().size() + record->GetNameKey().size() + record->m_gizmite;
  }
  for (int team = -1; team <= 6; ++team)
    if (const gmMetaGameGizmiteTeamStaticData* record = data.GetGizmiteTeamStaticData(team))
      sum += static_cast<std::uint64_t>(record->m_team);
  for (int episode = -1; episode <= 9; ++episode) {
    if (const gmMetaGameEpisodeStaticData* record = data.GetEpisodeStaticData(episode)) {
      sum += record->GetNameKey().size() + record->m_bossType;
      for (int gate = -1; gate <= 16; ++gate) sum += static_cast<std::uint64_t>(record->GetWarpGateMusicTrack(gate));
    }
  }
  for (int difficulty = -1; difficulty <= 4; ++difficulty) {
    if (const gmMetaGameDifficultyData* record = data.GetDifficultyData(difficulty)) {
      // Kept as a double apart from the integer sum, because converting a NaN or out-of-range
      // value to an integer is undefined. Each difficulty found overwrites the sink.
      double multipliers = 0.0;
      for (int bit = 0; bit < 64; ++bit) multipliers += record->GetHealthMultiplier(1ull << bit);
      g_multipliers = multipliers;
    }
  }
  g_sink = sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The static's initialiser runs once per process, so the dictionary is set up before the first
  // input and not again.
  static const bool fixed = [] {
    fz::ServeFixedFiles({{"MetaGame.tmd", ts::SampleDataFileAt("", ROBOTS_META_GAME_DICTIONARY)}});
    fz::KeepDictionariesLoaded({"MetaGame.tmd"});
    return true;
  }();
  (void)fixed;
  static const std::vector<std::string> names = {"MetaGame.tdb"};
  fz::RunWithInput(names, data, size, [] {
    // Built anew inside the callback, so no record carries over from one input to the next.
    gmMetaGameStaticData staticData;
    staticData.BuildData();
    // Counted only once BuildData has returned; an input that stops inside it is left out of the
    // summary.
    ++g_built;
    fzMetaGameLookUps(staticData);
  });
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("meta game static data built: %d\n", g_built);
}
