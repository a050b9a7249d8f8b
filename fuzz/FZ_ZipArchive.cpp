// Any bytes as a zip archive in memory: the scan, then every member the central directory names, opened
// and read in binary and in text mode.
#include "files/PK_File.h"
#include "files/PK_FileRepMemory.h"
#include "files/PK_FileRepZip.h"
#include "files/PK_ZipArchive.h"
#include "files/PK_ZipFileDirectory.h"
#include "fuzz/support/FZ_Harness.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kFzMaximumMembers = 64;

// Member names found the way a zip reader would, independently of the archive's own scan.
std::vector<std::string> fzZipArchive_FindNames(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> names;
  for (std::size_t at = 0; at + 46 <= size && names.size() < kFzMaximumMembers; ++at) {
    if (std::memcmp(data + at, "PK\x01\x02", 4) != 0) continue;
    std::size_t length = data[at + 28] | data[at + 29] << 8;
    if (at + 46 + length > size) break;
    names.emplace_back(reinterpret_cast<const char*>(data + at + 46), length);
  }
  return names;
}

// The archive, built in place: a scan cut short by a fatal error leaves no archive to destroy, but its
// members must not outlive the input.
struct fzArchiveInPlace {
  ~fzArchiveInPlace() {
    if (constructed) {
      reinterpret_cast<pkZipArchive*>(storage)->~pkZipArchive();
    } else if (file) {
      pkZipFileDirectory::GetDirectory().DeleteArchive(reinterpret_cast<pkZipArchive*>(storage));
      delete file;
    }
  }
  alignas(pkZipArchive) unsigned char storage[sizeof(pkZipArchive)];
  pkFile* file = nullptr;
  bool constructed = false;
};

void fzZipArchive_ReadMember(const std::string& name, const char* mode) {
  pkFile file;
  if (!file.Open(name.c_str(), mode)) return;
  char buffer[1024];
  long size = file.Size();
  for (int guard = 0; guard < 4096 && file.Read(buffer, 7, sizeof buffer / 7) > 0; ++guard) {
  }
  file.Seek(size / 2, pkSeekType_Start);
  file.Read(buffer, 1, sizeof buffer);
  file.Seek(3, pkSeekType_End);
  file.Read(buffer, 4, 8);
}

void fzZipArchive_Run(const std::uint8_t* data, std::size_t size) {
  pkSetFileSources(0);  // names come from the archive only, never from the disk
  const std::vector<std::string> names = fzZipArchive_FindNames(data, size);
  fzArchiveInPlace archive;
  archive.file = new pkFile(new pkFileRep_Memory(data, static_cast<int>(size)));
  new (archive.storage) pkZipArchive(archive.file);
  archive.constructed = true;
  for (const std::string& name : names) {
    fzZipArchive_ReadMember(name, "rb");
    fzZipArchive_ReadMember(name, "r");
    pkFileRepZip rep;
    if (rep.Open(name.c_str(), "rb")) {
      for (int i = 0; i < 64 && rep.Getc() >= 0; ++i) {
      }
      rep.Gets();
      rep.Getwc();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzRunSurvivingFatalErrors(fzZipArchive_Run, data, size);
  return 0;
}
