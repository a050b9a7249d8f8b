// Loads the input as a text database (".tdb") over the fixed Base and Creature dictionaries, flattened and
// not. The dictionaries are read once and stay loaded, as in the game.
#include "files/data/DB_Database.h"
#include "fuzz/FZ_DatabaseHarness.h"
#include "tests/support/TS_DataFixture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string base = ts::BaseDictionary(false);
  static const std::string creature = ts::CreatureDictionary(false);
  static const bool fixedLoaded = (fz::ServeFixedFiles({{"Base.tmd", base}, {"Creature.tmd", creature}}),
                                   fz::KeepDictionariesLoaded({"Base.tmd", "Creature.tmd"}), true);
  (void)fixedLoaded;
  static const std::vector<std::string> names = {"Fuzz.tdb"};
  for (bool flatten : {false, true}) {
    fz::RunWithInput(names, data, size, [flatten] {
      dbDatabase database;
      database.Open("Fuzz.tdb", flatten);
    });
  }
  return 0;
}
