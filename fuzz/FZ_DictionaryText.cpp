// Loads the input as a text dictionary (".tmd"); the input is also reachable as "Self.tmd" so that it can
// include itself, and the fixed "Base.tmd" is there to be included.
#include "files/data/DB_DictionaryManager.h"
#include "fuzz/FZ_DatabaseHarness.h"
#include "tests/support/TS_DataFixture.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = fz::Input(data, size);
  static const std::string base = ts::BaseDictionary(false);
  static const bool fixedServed = (fz::ServeFixedFiles({{"Base.tmd", base}}), true);
  (void)fixedServed;
  const fz::Files files = {{"Fuzz.tmd", input}, {"Self.tmd", input}};
  fz::RunWithFiles(files, [] {
    if (dbDictionary* dictionary = dbDictionaryManager::LoadDictionary("Fuzz.tmd")) {
      dbDictionaryManager::ReleaseDictionary(dictionary);
    }
    dbDictionaryManager::FlushUnusedDictionaries(true);
  });
  return 0;
}
