// Any bytes as a level's vegetation configuration: the text forms of "EcoSystemConfig.tdb" and
// "EcoAlphaDistances.txt", parted by a line "~~~~" (without it the whole input is the database and the level
// has no distances file), served in "Levels/Fuzz/EcoSystem/" beside the types' dictionary, and read by a
// collection's Initialise: the types' settings, their palettes and the promotion distances.
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/environment/eco/ECO_PromotionAlphaDistance.h"
#include "tests/support/TS_SampleDataFile.h"

#include <cstdio>
#include <string>

namespace {

int g_loaded = 0;
int g_enabled = 0;

void fzEcoConfig_Run() {
  ecoCollection collection;
  if (!collection.Initialise("Levels/Fuzz/EcoSystem/EcoSystemConfig.tdb", nullptr, false)) return;
  ++g_loaded;
  for (int type = 0; type < ecoCollection::c_typeCount; ++type) g_enabled += collection.GetType(type).enabled ? 1 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = fz::Input(data, size);
  const std::string separator = "\n~~~~\n";
  const std::size_t at = input.find(separator);
  const std::string database = at == std::string::npos ? input : input.substr(0, at);
  const std::string distances = at == std::string::npos ? std::string() : input.substr(at + separator.size());
  static const bool served = [] {
    fz::ServeFixedFiles({{"ecoObjectType.tmd", ts::SampleDataFileAt(ROBOTS_SAMPLE_DATA, "ecoObjectType.tmd")}});
    return true;
  }();
  (void)served;
  fz::Files files = {{"Levels/Fuzz/EcoSystem/EcoSystemConfig.tdb", database}};
  if (at != std::string::npos) files.push_back({"Levels/Fuzz/EcoSystem/EcoAlphaDistances.txt", distances});
  fz::RunWithFiles(files, [] { fzEcoConfig_Run(); });
  g_promotionAlphaDistance = ecoPromotionAlphaDistance();
  return 0;
}

extern "C" void fzReplaySummary() { std::printf("configurations loaded: %d, types enabled: %d\n", g_loaded, g_enabled); }
