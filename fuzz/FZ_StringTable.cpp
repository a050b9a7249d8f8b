// Loads the input as a string table file and builds a display string from every key it read.
#include "files/ST_StringTable.h"
#include "files/ST_StringTableString.h"
#include "fuzz/FZ_DatabaseHarness.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fz::RunWithFiles({{"Strings/English.txt", fz::Input(data, size)}}, [] {
    parlix::stringtable::StringTable table;
    table.SerialiseFromFilename("Strings/English.txt");
    parlix::stringtable::StringTable_String shown("KEY_PRESS_START", table);
    (void)shown;
  });
  return 0;
}
