// The game program.
#include "files/PK_ZipArchive.h"
#include "files/ST_StringTable.h"
#include "files/ST_StringTableString.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_PlatformEnvironment.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "platform/host/HOST_Disc.h"
#include "platform/host/HOST_Options.h"
#include "shell/SH_SystemsStartup.h"

#include <cstdio>

namespace shMainImpl {

// Until the game shell exists, the start-up ends by showing that the data road works: the string table
// comes out of the main archive through the serialiser.
void ShowStringTable() {
  static parlix::stringtable::StringTable s_strings;
  if (!s_strings.SerialiseFromFilename("Strings/English.txt")) {
    qorPlatformOutputDebugString("String table \"Strings/English.txt\" did not load\n");
    return;
  }
  parlix::stringtable::SetDefaultStringTable(s_strings);
  parlix::stringtable::StringTable_String text("KEY_PRESS_START", parlix::stringtable::GetDefaultStringTable());
  char line[256];
  std::snprintf(line, sizeof line, "String table: %d keys; KEY_PRESS_START = \"%s\"\n", s_strings.GetCount(),
                text.c_str());
  qorPlatformOutputDebugString(line);
}

}  // namespace shMainImpl

int main(int argc, char** argv) {
  if (!platform::host::TakeOptions(argc, argv) || !platform::host::InsertDisc()) return 1;
  qorSetProgramArguments(argc, argv);
  SystemsStartup();

  shMainImpl::ShowStringTable();

  delete uberZip;
  uberZip = nullptr;
  qorShutdownPlatformEnvironment();
  qorShutdownRunTimeEnvironment();
  return 0;
}
