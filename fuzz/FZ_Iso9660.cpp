// Any bytes as the disc in the drive, walked into the disc reader's directory database; then every file the
// database found is looked up by its path and read, buffered and unbuffered. The first byte chooses the
// disc: 0 to 2 are generated images whose bytes the rest of the input patches (records of a 3-byte
// big-endian offset, a length byte and that many bytes); 3 takes the rest of the input as the image from
// sector 16 on.
#include "files/PK_CDVDDirectory.h"
#include "files/PK_CDVDReader.h"
#include "files/PK_CDVDReader_Testing.h"
#include "files/PK_FileRepCDVD.h"
#include "foundation/iop/OS_IRXManager_PS2.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "fuzz/support/FZ_Harness.h"
#include "platform/cdvd/CD_FileSystem.h"
#include "platform/cdvd/CD_Image.h"
#include "platform/cdvd/CD_Image_Testing.h"
#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Poll_Testing.h"
#include "platform/host/HOST_Options.h"
#include "platform/iop/IOP_Loader.h"
#include "tests/support/TS_IsoImage.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kFzIsoBaseImages = 3;
constexpr std::size_t kFzIsoMaximumImage = 8u << 20;
constexpr int kFzIsoMaximumFiles = 64;
constexpr int kFzIsoReadBytes = 40000;

std::vector<std::uint8_t> g_fzIsoBases[kFzIsoBaseImages];
std::vector<std::uint8_t> g_fzIsoImage;

std::vector<std::uint8_t> fzIso9660_Base(int which) {
  tsIsoImage iso;
  if (which == 0) {
    iso.AddFile("FILE.TXT", tsIsoImage::Pattern(100, 1));
    iso.AddFile("IOP/IOPRP280.IMG", tsIsoImage::Pattern(3000, 2));
    iso.AddFile("IOP/TWOPAKKE.IRX", tsIsoImage::Pattern(64, 3));
    iso.AddFile("LEVELS/ONE.BIN", tsIsoImage::Pattern(40000, 4));
    iso.AddFile("DEEP/ER/STILL/X.BIN", tsIsoImage::Pattern(1, 5));
  } else if (which == 1) {
    for (int i = 0; i < 60; ++i) iso.AddFile("MANY/FILENAME" + std::to_string(i % 10) + "." + std::to_string(i), {7});
    iso.AddFile("ABCDEFGH.TXT", tsIsoImage::Pattern(2049, 6));
  } else {
    iso.AddDirectory("EMPTY");
  }
  return iso.Build();
}

// The reader, started once: the module comes from a data root of its own; the drive is empty at first.
void fzIso9660_StartOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  qorMemoryManager_Startup();
  std::string folder = "/tmp/robots-fuzz-iso-" + std::to_string(getpid());
  std::filesystem::create_directories(folder + "/IOP");
  std::FILE* module = std::fopen((folder + "/IOP/TwoPakkel.irx").c_str(), "wb");
  std::fputs("host-irx TwoPakkel.irx\n", module);
  std::fclose(module);
  platform::host::SetDataRoot(folder.c_str());
  platform::cdvd::EjectImage();
  g_qorUseFinalMedia = true;
  osIRXManager_PS2_Startup();
  pkCDReader_StartUp();
  for (int i = 0; i < kFzIsoBaseImages; ++i) g_fzIsoBases[i] = fzIso9660_Base(i);
}

void fzIso9660_MakeImage(const std::uint8_t* data, std::size_t size) {
  int mode = size > 0 ? data[0] % (kFzIsoBaseImages + 1) : 0;
  if (mode == kFzIsoBaseImages) {
    std::size_t bytes = std::min(size - 1, kFzIsoMaximumImage);
    std::size_t sectors = 16 + (bytes + 2047) / 2048;
    g_fzIsoImage.assign(sectors * 2048, 0);
    std::copy(data + 1, data + 1 + bytes, g_fzIsoImage.begin() + 16 * 2048);
    return;
  }
  g_fzIsoImage = g_fzIsoBases[mode];
  std::size_t at = 1;
  while (at + 4 <= size) {
    std::size_t offset =
        (std::size_t{data[at]} << 16 | std::size_t{data[at + 1]} << 8 | data[at + 2]) % g_fzIsoImage.size();
    std::size_t length = data[at + 3];
    at += 4;
    for (std::size_t i = 0; i < length && at < size; ++i, ++at) {
      g_fzIsoImage[(offset + i) % g_fzIsoImage.size()] = data[at];
    }
  }
}

// The path of every file the database holds, as a disc path.
void fzIso9660_Paths(int directory, const std::string& prefix, std::vector<std::string>& paths, int depth) {
  const pkCDDirectoryEntry* entry = pkCDReader_GetDirectory(directory);
  if (entry == nullptr || depth > 40) return;
  for (int i = 0; i < entry->fileCount && static_cast<int>(paths.size()) < kFzIsoMaximumFiles; ++i) {
    const pkCDFileEntry* file = pkCDReader_GetFile(entry->firstFile + i);
    if (file) paths.push_back(prefix + std::string(file->name, strnlen(file->name, sizeof file->name)));
  }
  for (int i = 0; i < entry->subdirectoryCount; ++i) {
    const pkCDDirectoryEntry* sub = pkCDReader_GetDirectory(entry->firstSubdirectory + i);
    if (sub) fzIso9660_Paths(entry->firstSubdirectory + i, prefix + sub->name + "\\", paths, depth + 1);
  }
}

void fzIso9660_Run(const std::uint8_t*, std::size_t) {
  pkCDReader_InitialiseSearchFile();
  std::vector<std::string> paths;
  fzIso9660_Paths(0, "cdrom0:\\", paths, 0);
  static std::uint8_t buffer[kFzIsoReadBytes];
  alignas(64) static std::uint8_t direct[8192];
  for (const std::string& path : paths) {
    int sector = 0, size = 0;
    pkCDReader_SearchFile(path.c_str(), &sector, &size);
    pkFileRepCDVD file;
    if (file.Open(path.c_str(), "rb")) {
      file.Read(buffer, 1, kFzIsoReadBytes);
      file.Seek(-100, pkSeekType_Current);
      file.Read(buffer, 3, 50);
    }
    if (file.Open(path.c_str(), "rbn")) {
      file.Read(direct, 2048, 4);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzIso9660_StartOnce();
  // Whatever a fatal input left in flight is forgotten.
  platform::ee::ResetEvents();
  pkCDReader_AbandonRequests();
  pkCDReader_ReleaseSearchFile();
  fzIso9660_MakeImage(data, size);
  platform::cdvd::InsertImageFromMemory(g_fzIsoImage.data(), g_fzIsoImage.size());
  fzRunSurvivingFatalErrors(fzIso9660_Run, data, size);
  // The drive's own search of the same image, as the IOP's file I/O uses it.
  std::uint32_t sector = 0, bytes = 0;
  platform::cdvd::SearchImageFile("cdrom0:\\IOP\\TWOPAKKEL.IRX;1", &sector, &bytes);
  platform::cdvd::SearchImageFile("cdrom0:\\DEEP\\ER\\STILL\\X.BIN", &sector, &bytes);
  platform::cdvd::EjectImage();
  return 0;
}
