// Any bytes as a zip archive in memory: the scan, then every member the central directory names, opened
// and read in binary and in text mode. Bytes the scan survives are then the loading screens' "gmd2.zip": read
// by the memory-resident archives' manager into a borrowed block, opened there, every member read, and given
// back.
#include "files/PK_File.h"
#include "files/PK_FileRepMemory.h"
#include "files/PK_FileRepZip.h"
#include "files/PK_ZipArchive.h"
#include "files/PK_ZipFileDirectory.h"
#include "fuzz/support/FZ_Harness.h"
#include "game/flow/level/GM_UberZipCommonManager.h"
#include "game/flow/level/GM_UberZipCommonManager_Testing.h"
#include "tests/support/TS_ZipWriter.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kFzMaximumMembers = 64;

constexpr int kFzMethodDeflated = 8;

struct fzMember {
  std::string name;
  bool deflated;
};

// Members opened over the whole run, and how many of them went through the inflater: the corpus replay
// reports them, so that a corpus that never reaches the inflater shows.
int g_fzOpened = 0;
int g_fzInflated = 0;
// Inputs the manager held in borrowed memory.
int g_fzMemoryResident = 0;

// The borrowed block: the arena and room for an input of up to 1 MiB.
constexpr int kFzLoanBytes = uberZipCommonManager::c_arenaBytes + (1 << 20);

// Member names found the way a zip reader would, independently of the archive's own scan.
std::vector<fzMember> fzZipArchive_FindMembers(const std::uint8_t* data, std::size_t size) {
  std::vector<fzMember> members;
  for (std::size_t at = 0; at + 46 <= size && members.size() < kFzMaximumMembers; ++at) {
    if (std::memcmp(data + at, "PK\x01\x02", 4) != 0) continue;
    std::size_t length = data[at + 28] | data[at + 29] << 8;
    if (at + 46 + length > size) break;
    const int method = data[at + 10] | data[at + 11] << 8;
    members.push_back(
        {std::string(reinterpret_cast<const char*>(data + at + 46), length), method == kFzMethodDeflated});
  }
  return members;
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
  const std::vector<fzMember> members = fzZipArchive_FindMembers(data, size);
  fzArchiveInPlace archive;
  archive.file = new pkFile(new pkFileRep_Memory(data, static_cast<int>(size)));
  new (archive.storage) pkZipArchive(archive.file);
  archive.constructed = true;
  for (const fzMember& member : members) {
    const std::string& name = member.name;
    fzZipArchive_ReadMember(name, "rb");
    fzZipArchive_ReadMember(name, "r");
    pkFileRepZip rep;
    if (rep.Open(name.c_str(), "rb")) {
      ++g_fzOpened;
      if (member.deflated) ++g_fzInflated;
      for (int i = 0; i < 64 && rep.Getc() >= 0; ++i) {
      }
      rep.Gets();
      rep.Getwc();
    }
  }
}

// The manager started over a borrowed block, given back and stopped however the run ends.
struct fzMemoryResident {
  fzMemoryResident() : loan(static_cast<std::size_t>(kFzLoanBytes)) {
    uberZipCommonManager::Startup();
    uberZipCommonManager_LendBuffer(loan.data(), kFzLoanBytes);
  }
  ~fzMemoryResident() {
    uberZipCommonManager::RestoreDMABuffers();
    uberZipCommonManager::Shutdown();
  }
  std::vector<std::uint8_t> loan;
};

void fzZipArchive_RunMemoryResident(const std::uint8_t* data, std::size_t size) {
  pkSetFileSources(0);
  // The input reaches the manager as the file "gmd2.zip", a stored member of an archive in memory.
  const std::string outer =
      ts::ZipWriter()
          .Add(uberZipCommonManager::c_archiveName, std::string(reinterpret_cast<const char*>(data), size))
          .Build();
  fzArchiveInPlace disc;
  disc.file = new pkFile(new pkFileRep_Memory(outer.data(), static_cast<int>(outer.size())));
  new (disc.storage) pkZipArchive(disc.file);
  disc.constructed = true;
  fzMemoryResident manager;
  uberZipCommonManager::LoadMemoryZips();
  if (!uberZipCommonManager::IsZipLoaded()) return;
  ++g_fzMemoryResident;
  for (const fzMember& member : fzZipArchive_FindMembers(data, size)) {
    fzZipArchive_ReadMember(member.name, "rb");
    fzZipArchive_ReadMember(member.name, "r");
  }
}

}  // namespace

extern "C" void fzReplaySummary() {
  std::printf("zip members opened: %d, inflated: %d, memory-resident archives: %d\n", g_fzOpened, g_fzInflated,
              g_fzMemoryResident);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The scan is the same for both: a fatal one stops the first run, and the second is not tried.
  if (fzRunSurvivingFatalErrors(fzZipArchive_Run, data, size)) {
    fzRunSurvivingFatalErrors(fzZipArchive_RunMemoryResident, data, size);
  }
  return 0;
}
