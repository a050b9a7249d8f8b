// Shared by the data-object and string-table fuzz targets: serves the input (and fixed companion files)
// from a zip archive in memory, runs a loader that may end in a fatal error, and puts the dictionary
// manager and the directory stack back as they were.
#pragma once
#include "files/PK_Directory.h"
#include "files/PK_EmbeddedZipArchive.h"
#include "files/PK_File.h"
#include "files/PK_ZipFileDirectory.h"
#include "files/PK_ZipFormat.h"
#include "files/data/DB_Dictionary.h"
#include "files/data/DB_DictionaryManager.h"
#include "fuzz/support/FZ_Harness.h"
#include "tests/support/TS_ZipWriter.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fz {

using Files = std::vector<std::pair<std::string, std::string>>;

namespace detail {

// Serves `files` from one archive in memory; while they stay the same the archive stays open, so that the
// loads of one input (and companion files that never change) do not build it again.
class ServedFiles {
 public:
  void Serve(Files files) {
    if (m_archive && files == m_files) return;
    m_archive.reset();
    m_files = std::move(files);
    ts::ZipWriter writer;
    for (const auto& [name, bytes] : m_files) writer.Add(name, bytes);
    m_zip = writer.Build();
    m_archive = std::make_unique<pkxEmbeddedZipArchive>(m_zip.data(), static_cast<int>(m_zip.size()));
  }

 private:
  Files m_files;
  std::string m_zip;
  std::unique_ptr<pkxEmbeddedZipArchive> m_archive;
};

// Serves one input under several names from an archive set up once: its central directory gives each name
// the same stored member, which lies after the end record (where the archive's scan stops) and whose header
// fields and bytes are written over for each input. The loaders open and read the input as a stored member
// of an open archive, as from an archive built for it, without an archive built, scanned and closed per input.
class ServedInput {
 public:
  void Serve(const std::vector<std::string>& names, const std::uint8_t* data, std::size_t size) {
    if (!m_archive || names != m_names || size > m_capacity) SetUp(names, size);
    unsigned char* header = m_bytes.get() + m_memberOffset;
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, data, static_cast<uInt>(size)));
    Put32(header + pkZipFormat::kLocalCrc, crc);
    Put32(header + pkZipFormat::kLocalCompressedSize, static_cast<std::uint32_t>(size));
    Put32(header + pkZipFormat::kLocalUncompressedSize, static_cast<std::uint32_t>(size));
    if (size > 0) std::memcpy(m_bytes.get() + m_dataOffset, data, size);
  }

 private:
  static constexpr std::size_t kSmallestCapacity = 64 * 1024;

  static void Put32(unsigned char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
  }

  // The zip writer lays out the names' headers; the central directory and the end record go first, the first
  // local header after them.
  void SetUp(const std::vector<std::string>& names, std::size_t size) {
    m_archive.reset();
    m_names = names;
    ts::ZipWriter writer;
    for (const std::string& name : names) writer.Add(name, std::string());
    const std::string layout = writer.Build();
    std::size_t directoryStart = 0;
    for (const std::string& name : names) directoryStart += pkZipFormat::kLocalHeaderSize + name.size();
    const std::size_t directoryAndEnd = layout.size() - directoryStart;
    const std::size_t localHeader = pkZipFormat::kLocalHeaderSize + names.front().size();
    m_capacity = size > kSmallestCapacity ? size : kSmallestCapacity;
    m_memberOffset = directoryAndEnd;
    m_dataOffset = m_memberOffset + localHeader;
    const std::size_t total = m_dataOffset + m_capacity;
    m_bytes.reset(new unsigned char[total]());
    std::memcpy(m_bytes.get(), layout.data() + directoryStart, directoryAndEnd);
    std::memcpy(m_bytes.get() + m_memberOffset, layout.data(), localHeader);
    std::size_t record = 0;
    for (const std::string& name : names) {
      Put32(m_bytes.get() + record + pkZipFormat::kCentralLocalHeaderOffset,
            static_cast<std::uint32_t>(m_memberOffset));
      record += pkZipFormat::kCentralHeaderSize + name.size();
    }
    Put32(m_bytes.get() + record + pkZipFormat::kEndDirectoryOffset, 0);
    m_archive = std::make_unique<pkxEmbeddedZipArchive>(m_bytes.get(), static_cast<int>(total));
  }

  std::vector<std::string> m_names;
  std::unique_ptr<unsigned char[]> m_bytes;
  std::size_t m_capacity = 0;
  std::size_t m_memberOffset = 0;
  std::size_t m_dataOffset = 0;
  std::unique_ptr<pkxEmbeddedZipArchive> m_archive;
};

inline ServedInput& SharedInput() {
  static ServedInput served;
  return served;
}

inline ServedFiles& InputFiles() {
  static ServedFiles served;
  return served;
}

inline void Prepare() {
  static const bool ready = [] {
    pkSetFileSources(0);                                      // the archive only: nothing comes from the disk
    pkZipFileDirectory::GetDirectory().UseCurrentPath(true);  // as the game's start-up leaves it
    dbDictionaryManager::Startup(true);
    return true;
  }();
  (void)ready;
}

}  // namespace detail

// Companion files that are the same for every input (fixed dictionaries), readable by name from the first
// call on; their archive is built once. Names must differ from those RunWithFiles serves.
inline void ServeFixedFiles(const Files& files) {
  detail::Prepare();
  static detail::ServedFiles fixed;
  fixed.Serve(files);
}

namespace detail {

// Dictionaries loaded once and kept loaded for every run, as the game keeps the dictionaries its data needs
// while databases come and go; with each, the references it holds when nothing else runs.
class ResidentDictionaries {
 public:
  void Load(const std::vector<std::string>& names) {
    m_names = names;
    Reload();
  }
  // Back to the state every run starts from. Cheap when the run left nothing behind; otherwise (a fatal
  // error mid-load can leave references held) everything goes and the resident dictionaries are read again.
  void Restore() {
    dbDictionaryManager::FlushUnusedDictionaries(true);
    if (AtRest()) return;
    dbDictionaryManager::Shutdown();
    dbDictionaryManager::Startup(true);
    Reload();
  }

 private:
  void Reload() {
    // The reference each load takes is never given back.
    for (const std::string& name : m_names) dbDictionaryManager::LoadDictionary(name.c_str());
    m_counts.clear();
    for (dbDictionary* dictionary : dbDictionaryManager::GetDictionaries()) {
      m_counts.emplace_back(dictionary, dictionary->GetReferenceCount());
    }
  }
  bool AtRest() const {
    const std::set<dbDictionary*>& loaded = dbDictionaryManager::GetDictionaries();
    if (!dbDictionaryManager::GetDatabases().empty() || loaded.size() != m_counts.size()) return false;
    for (const auto& [dictionary, count] : m_counts) {
      if (loaded.count(dictionary) == 0 || dictionary->GetReferenceCount() != count) return false;
    }
    return true;
  }

  std::vector<std::string> m_names;
  std::vector<std::pair<dbDictionary*, int>> m_counts;
};

inline ResidentDictionaries& Resident() {
  static ResidentDictionaries resident;
  return resident;
}

// Runs the load with its files served, then resets what the next run relies on.
template <class Load>
void Run(Load& load) {
  static Load* current = nullptr;
  current = &load;
  fzRunSurvivingFatalErrors([](const std::uint8_t*, std::size_t) { (*current)(); }, nullptr, 0);
  Resident().Restore();
  pkDirectory::Instance().Reset();
}

}  // namespace detail

// Loads the named dictionaries (served by ServeFixedFiles) once; they stay loaded across runs. Call once.
inline void KeepDictionariesLoaded(const std::vector<std::string>& names) {
  detail::Prepare();
  detail::Resident().Load(names);
}

// Runs `load` with the files readable by name, surviving a fatal error (which unwinds the load, so what it
// holds is freed); everything the next run relies on is reset: every dictionary the load left goes, but
// those kept loaded.
template <class Load>
void RunWithFiles(Files files, Load load) {
  detail::Prepare();
  detail::InputFiles().Serve(std::move(files));
  detail::Run(load);
}

// RunWithFiles for one input readable under each of `names` (which never change from run to run).
template <class Load>
void RunWithInput(const std::vector<std::string>& names, const std::uint8_t* data, std::size_t size, Load load) {
  detail::Prepare();
  detail::SharedInput().Serve(names, data, size);
  detail::Run(load);
}

inline std::string Input(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fz
