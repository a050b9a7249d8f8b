// Shared by the data-object and string-table fuzz targets: serves the input (and fixed companion files)
// from a zip archive in memory, runs a loader that may end in a fatal error, and puts the dictionary
// manager and the directory stack back as they were.
#pragma once
#include "files/PK_Directory.h"
#include "files/PK_EmbeddedZipArchive.h"
#include "files/PK_File.h"
#include "files/PK_ZipFileDirectory.h"
#include "files/data/DB_DictionaryManager.h"
#include "fuzz/support/FZ_Harness.h"
#include "tests/support/TS_ZipWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fz {

using Files = std::vector<std::pair<std::string, std::string>>;

// Runs `load` with the files readable by name, surviving a fatal error (which unwinds the load, so what it
// holds is freed); everything the next run relies on is reset.
template <class Load>
void RunWithFiles(const Files& files, Load load) {
  static const bool ready = [] {
    pkSetFileSources(0);                                      // the archive only: nothing comes from the disk
    pkZipFileDirectory::GetDirectory().UseCurrentPath(true);  // as the game's start-up leaves it
    dbDictionaryManager::Startup(true);
    return true;
  }();
  (void)ready;
  static std::string zip;
  static pkxEmbeddedZipArchive* archive = nullptr;
  static Load* current = nullptr;
  ts::ZipWriter writer;
  for (const auto& [name, bytes] : files) writer.Add(name, bytes);
  zip = writer.Build();
  archive = new pkxEmbeddedZipArchive(zip.data(), static_cast<int>(zip.size()));
  current = &load;
  fzRunSurvivingFatalErrors([](const std::uint8_t*, std::size_t) { (*current)(); }, nullptr, 0);
  dbDictionaryManager::Shutdown();
  dbDictionaryManager::Startup(true);
  pkDirectory::Instance().Reset();
  delete archive;
  archive = nullptr;
}

inline std::string Input(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fz
