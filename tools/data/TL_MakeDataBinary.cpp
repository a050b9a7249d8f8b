// Writes the binary forms of data-object dictionaries and databases from their text forms:
//   tl_make_data_binary DATA_DIR OUT_DIR NAME...
// Each NAME (a ".tmd" or ".tdb" file below DATA_DIR, with the dictionaries it includes) becomes its binary
// form (".bmd" or ".bdb") under the same name below OUT_DIR.
#include "files/PK_Directory.h"
#include "files/data/DB_DictionaryManager.h"
#include "platform/host/HOST_Options.h"
#include "tools/data/TL_DataBinaryWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: tl_make_data_binary DATA_DIR OUT_DIR NAME...\n");
    return 2;
  }
  platform::host::SetDataRoot(argv[1]);
  pkDirectory::Instance().Reset();
  dbDictionaryManager::Startup(true);
  int result = 0;
  for (int i = 3; i < argc; ++i) {
    const std::string name = argv[i];
    const std::string binaryName = tlDataBinary::BinaryName(name);
    if (binaryName == name) {
      std::fprintf(stderr, "tl_make_data_binary: %s is neither a .tmd nor a .tdb file\n", name.c_str());
      result = 1;
      continue;
    }
    std::string bytes;
    std::string error;
    const bool dictionary = name.size() > 4 && name.compare(name.size() - 4, 4, ".tmd") == 0;
    const bool written = dictionary ? tlDataBinary::WriteDictionary(name, bytes, &error)
                                    : tlDataBinary::WriteDatabase(name, bytes, &error);
    if (!written) {
      std::fprintf(stderr, "tl_make_data_binary: %s\n", error.c_str());
      result = 1;
      continue;
    }
    const std::filesystem::path out = std::filesystem::path(argv[2]) / binaryName;
    std::filesystem::create_directories(out.parent_path());
    std::ofstream file(out, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
      std::fprintf(stderr, "tl_make_data_binary: cannot write %s\n", out.string().c_str());
      result = 1;
    }
  }
  dbDictionaryManager::Shutdown();
  return result;
}
