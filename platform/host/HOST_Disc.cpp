/*
 * Decides whether the program's files come from a disc image or from the data root folder, and
 * checks that they are there. InsertDisc empties the drive and may put an image in; DiscHolds then
 * goes by whether the drive holds one, so it belongs after InsertDisc. Failures go through
 * RefuseDisc, which prints the reason and returns false for the caller to pass on.
 */
#include "platform/host/HOST_Disc.h"

#include "platform/cdvd/CD_FileSystem.h"
#include "platform/cdvd/CD_Image.h"
#include "platform/host/HOST_Options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace platform::host {
namespace {

// An ISO-9660 volume starts with its primary volume descriptor at sector 16: type 1, then "CD001".
constexpr std::uint32_t kDiscVolumeDescriptorSector = 16;
constexpr std::uint8_t kDiscPrimaryDescriptor = 1;
// The array also holds a terminating zero, which the disc does not, so comparisons use sizeof - 1,
// five bytes.
constexpr char kDiscStandardIdentifier[] = "CD001";

// One line: the program cannot boot from `what` ("the disc image" or "the data root") at `path`, and why. False.
bool RefuseDisc(const char* what, const std::string& path, const std::string& why) {
  // Tidies the text only, without touching the disk: "./data/../x" is shown as "x".
  const std::string shown = std::filesystem::path(path).lexically_normal().string();
  std::fprintf(stderr, "%s: cannot boot from %s \"%s\": %s\n", ProgramName(), what, shown.c_str(), why.c_str());
  return false;
}

// An image too short to have the sector fails the read and so counts as having no volume.
bool DiscImageHasVolume() {
  alignas(16) std::uint8_t sector[platform::cdvd::kSectorSize];
  return platform::cdvd::ReadImageSectors(kDiscVolumeDescriptorSector, 1, sector) &&
         sector[0] == kDiscPrimaryDescriptor &&
         std::memcmp(sector + 1, kDiscStandardIdentifier, sizeof kDiscStandardIdentifier - 1) == 0;
}

bool DiscFolderThere(const std::string& path) {
  // stat follows symbolic links, so a link to a folder passes.
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool DiscFileThere(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), R_OK) == 0;
}

}  // namespace

bool InsertDisc() {
  platform::cdvd::EjectImage();
  if (HostFiles()) return true;
  if (const char* named = DiscImage()) {
    // A named image that fails to open ends the matter: the data root is not tried in its place.
    if (platform::cdvd::InsertImage(named)) return true;
    return RefuseDisc("the disc image", named, "it cannot be opened");
  }
  std::string found = std::string(DataRoot()) + "/" + kDataRootDiscImage;
  // The result is not an error here: if the drive stays empty, DiscHolds checks the folder
  // instead.
  if (access(found.c_str(), R_OK) == 0) platform::cdvd::InsertImage(found.c_str());
  return true;
}

bool DiscHolds(std::span<const char* const> files) {
  if (platform::cdvd::ImageInserted()) {
    const char* image = platform::cdvd::ImagePath();
    if (!DiscImageHasVolume()) return RefuseDisc("the disc image", image, "it is not an ISO-9660 image");
    for (const char* file : files) {
      std::uint32_t sector = 0;
      std::uint32_t size = 0;
      // SearchImageFile also reports place and size, which are not used; the first file not found
      // ends the check.
      if (!platform::cdvd::SearchImageFile(file, &sector, &size))
        return RefuseDisc("the disc image", image, std::string("it has no \"") + file + "\"");
    }
    return true;
  }
  const std::string root = DataRoot();
  // Checked before the files, so that a missing folder is not reported as a missing file.
  if (!DiscFolderThere(root)) {
    return RefuseDisc(
        "the data root", root,
        DataRootNamed() ? "there is no such folder" : "there is no such folder (./run builds the sample disc there)");
  }
  for (const char* file : files) {
    if (DiscFileThere(root + "/" + file)) continue;
    // Without "--host-files" an image in the folder would have been taken instead.
    const std::string missing = std::string("\"") + file + "\"";
    // For "GMD/gmd.zip" this reads: it has neither "game.iso" nor "GMD/gmd.zip". With
    // "--host-files" an image would not have helped, so only the file is named.
    return RefuseDisc("the data root", root,
                      HostFiles() ? "it has no " + missing
                                  : std::string("it has neither \"") + kDataRootDiscImage + "\" nor " + missing);
  }
  return true;
}

}  // namespace platform::host
