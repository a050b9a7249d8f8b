// Loads the input as a text dictionary (".tmd"); the input is also reachable as "Self.tmd" so that it can
// include itself, and the fixed "Base.tmd" is there to be included.
#include "files/data/DB_DictionaryManager.h"
#include "fuzz/FZ_DatabaseHarness.h"
#include "tests/support/TS_DataFixture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string base = ts::BaseDictionary(false);
  static const bool fixedServed = (fz::ServeFixedFiles({{"Base.tmd", base}}), true);
  (void)fixedServed;
  // Built in place: an initializer list would copy the input twice more.
  std::string input = fz::Input(data, size);
  fz::Files files;
  files.reserve(2);
  files.emplace_back("Fuzz.tmd", input);
  files.emplace_back("Self.tmd", std::move(input));
  fz::RunWithFiles(std::move(files), [] {
    if (dbDictionary* dictionary = dbDictionaryManager::LoadDictionary("Fuzz.tmd")) {
      dbDictionaryManager::ReleaseDictionary(dictionary);
    }
    dbDictionaryManager::FlushUnusedDictionaries(true);
  });
  return 0;
}
