// Loads the input as a binary dictionary (".bmd"); the input is also reachable as "Self.bmd" so that it can
// include itself, and the fixed "Base" dictionaries are there to be included.
#include "files/data/DB_DictionaryManager.h"
#include "fuzz/FZ_DatabaseHarness.h"
#include "tests/support/TS_DataFixture.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = fz::Input(data, size);
  static const std::string baseText = ts::BaseDictionary(false);
  static const std::string baseBinary = ts::BaseDictionary(true);
  static const bool fixedServed = (fz::ServeFixedFiles({{"Base.tmd", baseText}, {"Base.bmd", baseBinary}}), true);
  (void)fixedServed;
  const fz::Files files = {{"Fuzz.bmd", input}, {"Self.bmd", input}};
  fz::RunWithFiles(files, [] {
    if (dbDictionary* dictionary = dbDictionaryManager::LoadDictionary("Fuzz.bmd")) {
      dbDictionaryManager::ReleaseDictionary(dictionary);
    }
    dbDictionaryManager::FlushUnusedDictionaries(true);
  });
  return 0;
}
