// Loads the input as a text dictionary (".tmd"); the input is also reachable as "Self.tmd" so that it can
// include itself, and the fixed "Base.tmd" is there to be included.
#include "files/data/DB_DictionaryManager.h"
#include "fuzz/FZ_DatabaseHarness.h"
#include "tests/support/TS_DataFixture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string base = ts::BaseDictionary(false);
  static const bool fixedServed = (fz::ServeFixedFiles({{"Base.tmd", base}}), true);
  (void)fixedServed;
  static const std::vector<std::string> names = {"Fuzz.tmd", "Self.tmd"};
  fz::RunWithInput(names, data, size, [] {
    if (dbDictionary* dictionary = dbDictionaryManager::LoadDictionary("Fuzz.tmd")) {
      dbDictionaryManager::ReleaseDictionary(dictionary);
    }
    dbDictionaryManager::FlushUnusedDictionaries(true);
  });
  return 0;
}
