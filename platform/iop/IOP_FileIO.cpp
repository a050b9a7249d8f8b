/*
 * Serves the console's file calls from two places: the disc image in the drive, or a folder on the
 * host. sceOpen makes the choice, and the descriptor carries it from then on: numbers from
 * kImageDescriptorBase up index g_imageFiles, and others are plain host descriptors. Each later
 * call therefore asks IOP_FileIO_ImageFile first and falls through to the POSIX call when that
 * gives null. Errors come back as negative errno values.
 */
#include "platform/iop/IOP_FileIO.h"

#include "platform/cdvd/CD_FileSystem.h"
#include "platform/cdvd/CD_Image.h"
#include "platform/host/HOST_Options.h"
#include "platform/iop/IOP_FileIO_Testing.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char kHostDevice[] = "host0:";
constexpr const char kDiscDevice[] = "cdrom0:";

platform::iop::FileReadObserver g_readObserver = nullptr;

// Files of the disc image, open through "cdrom0:" while an image is in the drive. Their descriptors lie
// above any the host gives out.
constexpr int kImageDescriptorBase = 0x40000000;
constexpr int kMaxImageFiles = 32;

// An open image file is only a place on the disc and a read position; nothing is buffered between
// reads. The offset is signed and 64-bit so that sceLseek can compute and check a target before
// storing it.
struct ImageFile {
  bool open = false;
  std::uint32_t sector = 0;
  std::uint32_t size = 0;
  std::int64_t offset = 0;
};

ImageFile g_imageFiles[kMaxImageFiles];

// Null for a host descriptor and also for an image slot that is not open, so a closed image
// descriptor ends up at the host call, which rejects the number.
ImageFile* IOP_FileIO_ImageFile(int descriptor) {
  if (descriptor < kImageDescriptorBase || descriptor >= kImageDescriptorBase + kMaxImageFiles) return nullptr;
  ImageFile& file = g_imageFiles[descriptor - kImageDescriptorBase];
  return file.open ? &file : nullptr;
}

// A disc name opened from the image in the drive: read-only.
int IOP_FileIO_OpenImageFile(const char* path, bool writing) {
  if (writing) return -EROFS;
  std::uint32_t sector = 0, size = 0;
  if (!platform::cdvd::SearchImageFile(path, &sector, &size)) return -ENOENT;
  // The lowest free slot is taken, so a descriptor number is used again after sceClose.
  for (int i = 0; i < kMaxImageFiles; ++i) {
    if (g_imageFiles[i].open) continue;
    g_imageFiles[i] = ImageFile{true, sector, size, 0};
    return kImageDescriptorBase + i;
  }
  return -EMFILE;
}

// Copies sector by sector through a local buffer, since a read may start and end inside a sector.
// With 2048-byte sectors, 4000 bytes asked at offset 3000 of a 5000-byte file take 1096 bytes from
// the second sector, then the 904 left in the third, and return 2000. At or past the end it
// returns 0.
int IOP_FileIO_ReadImageFile(ImageFile& file, char* out, int size) {
  int total = 0;
  std::uint8_t sector[platform::cdvd::kSectorSize];
  while (total < size && file.offset < file.size) {
    const std::uint64_t at = static_cast<std::uint64_t>(file.offset);
    const std::uint32_t within = static_cast<std::uint32_t>(at % platform::cdvd::kSectorSize);
    const std::uint64_t index = file.sector + at / platform::cdvd::kSectorSize;
    // The index is summed in 64 bits so that a large start sector cannot wrap round to a low one.
    // Data already copied is returned as a short count, and the error shows only if the next read
    // fails too.
    if (index > 0xFFFFFFFFu || !platform::cdvd::ReadImageSectors(static_cast<std::uint32_t>(index), 1, sector))
      return total > 0 ? total : -EIO;
    std::uint64_t part = platform::cdvd::kSectorSize - within;
    if (part > static_cast<std::uint64_t>(size - total)) part = static_cast<std::uint64_t>(size - total);
    if (part > file.size - at) part = file.size - at;
    std::memcpy(out + total, sector + within, static_cast<std::size_t>(part));
    total += static_cast<int>(part);
    file.offset += static_cast<std::int64_t>(part);
  }
  return total;
}

bool IOP_FileIO_StartsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Finds `component` in `folder`: the exact name first, otherwise the first entry equal to it without regard
// to case (the program upper-cases the names it opens).
bool IOP_FileIO_FindInFolder(const std::string& folder, const std::string& component, std::string& found) {
  struct stat info;
  if (lstat((folder + "/" + component).c_str(), &info) == 0) {
    found = component;
    return true;
  }
  DIR* directory = opendir(folder.c_str());
  if (directory == nullptr) return false;
  bool matched = false;
  // The order of readdir is not defined, so of two names that differ only in case either may be
  // found.
  while (dirent* entry = readdir(directory)) {
    if (strcasecmp(entry->d_name, component.c_str()) == 0) {
      found = entry->d_name;
      matched = true;
      break;
    }
  }
  closedir(directory);
  return matched;
}

// Host path of a device path, confined to the data root folder. Returns 0 or a negative error.
int IOP_FileIO_HostPath(const char* name, bool creating, std::string& hostPath) {
  if (name == nullptr) return -ENOENT;
  bool disc = false;
  const char* path;
  if (IOP_FileIO_StartsWith(name, kHostDevice)) {
    path = name + std::strlen(kHostDevice);
  } else if (IOP_FileIO_StartsWith(name, kDiscDevice)) {
    path = name + std::strlen(kDiscDevice);
    disc = true;
  } else {
    return -ENODEV;
  }

  // Components below the root; ".." may not climb above it.
  std::vector<std::string> components;
  std::string component;
  // The closing NUL counts as a separator, so the last component is handled before the loop ends.
  // "a//./b\..\c" gives "a" and "c", while "../a" fails at once because nothing is left to remove.
  for (const char* p = path;; ++p) {
    if (*p == '/' || *p == '\\' || *p == 0) {
      if (component == "..") {
        if (components.empty()) return -EACCES;
        components.pop_back();
      } else if (!component.empty() && component != ".") {
        components.push_back(component);
      }
      component.clear();
      if (*p == 0) break;
    } else {
      component += *p;
    }
  }
  // The path names the root folder itself, which is not a file.
  if (components.empty()) return -EISDIR;
  if (disc) {
    std::string& last = components.back();
    std::size_t semicolon = last.rfind(';');
    // Only a semicolon followed by nothing but digits is a version: "DATA.BIN;1" becomes
    // "DATA.BIN", while "DATA;" and "DATA;A" stay whole. Names on "host0:" are not cut.
    if (semicolon != std::string::npos && semicolon + 1 < last.size() &&
        last.find_first_not_of("0123456789", semicolon + 1) == std::string::npos) {
      last.resize(semicolon);
      // Without its version the name may be one the walk above would have taken as a step ("..;1").
      if (last == ".." || last == "." || last.empty()) return -EACCES;
    }
  }

  hostPath = platform::host::DataRoot();
  // Each step is matched against the real folder found so far, so the case of every folder in the
  // path may differ too.
  for (std::size_t i = 0; i < components.size(); ++i) {
    std::string found;
    if (!IOP_FileIO_FindInFolder(hostPath, components[i], found)) {
      // Only the last component may be missing, and only when creating; it then keeps the case it
      // was asked with. Missing folders are not made.
      if (!(creating && i + 1 == components.size())) return -ENOENT;
      found = components[i];
    }
    hostPath += "/";
    hostPath += found;
  }
  return 0;
}

}  // namespace

int sceOpen(const char* name, int flags, int mode) {
  const bool writing = (flags & platform::iop::kOpenWrite) != 0;
  // With a disc in the drive, the disc device reads it, as the console's file system does.
  if (name != nullptr && platform::cdvd::ImageInserted() && IOP_FileIO_StartsWith(name, kDiscDevice))
    return IOP_FileIO_OpenImageFile(name, writing);
  std::string hostPath;
  // A create flag without the write flag is ignored here and below, so opening for reading never
  // makes a file.
  int result = IOP_FileIO_HostPath(name, writing && (flags & platform::iop::kOpenCreate) != 0, hostPath);
  if (result < 0) return result;

  int hostFlags = O_CLOEXEC;
  if (writing) {
    hostFlags |= (flags & platform::iop::kOpenRead) ? O_RDWR : O_WRONLY;
    if (flags & platform::iop::kOpenCreate) hostFlags |= O_CREAT;
    if (flags & platform::iop::kOpenTruncate) hostFlags |= O_TRUNC;
    if (flags & platform::iop::kOpenAppend) hostFlags |= O_APPEND;
  } else {
    hostFlags |= O_RDONLY;
  }
  int descriptor = open(hostPath.c_str(), hostFlags, static_cast<mode_t>(mode));
  if (descriptor < 0) return -errno;
  struct stat info;
  // open succeeds on a folder when reading, so the type is checked on the descriptor; whatever is
  // not a regular file gets the same error.
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(descriptor);
    return -EISDIR;
  }
  return descriptor;
}

int sceClose(int descriptor) {
  if (ImageFile* file = IOP_FileIO_ImageFile(descriptor)) {
    file->open = false;
    return 0;
  }
  return close(descriptor) == 0 ? 0 : -errno;
}

int sceRead(int descriptor, void* buffer, int size) {
  // Called before the size is checked, so the observer also sees negative sizes.
  if (g_readObserver) g_readObserver(descriptor, size);
  if (size < 0) return -EINVAL;
  if (ImageFile* file = IOP_FileIO_ImageFile(descriptor))
    return IOP_FileIO_ReadImageFile(*file, static_cast<char*>(buffer), size);
  int total = 0;
  auto* bytes = static_cast<char*>(buffer);
  // read may return less than asked, so the loop goes on until the buffer is full or the file
  // ends. A signal just repeats the call, and an error after some data gives the short count.
  while (total < size) {
    ssize_t got = read(descriptor, bytes + total, static_cast<std::size_t>(size - total));
    if (got < 0) {
      if (errno == EINTR) continue;
      return total > 0 ? total : -errno;
    }
    if (got == 0) break;
    total += static_cast<int>(got);
  }
  return total;
}

int sceWrite(int descriptor, const void* buffer, int size) {
  if (size < 0) return -EINVAL;
  // Image files are read-only, and their numbers mean nothing to the host's write.
  if (IOP_FileIO_ImageFile(descriptor)) return -EBADF;
  int total = 0;
  const auto* bytes = static_cast<const char*>(buffer);
  while (total < size) {
    ssize_t put = write(descriptor, bytes + total, static_cast<std::size_t>(size - total));
    if (put < 0) {
      if (errno == EINTR) continue;
      return total > 0 ? total : -errno;
    }
    total += static_cast<int>(put);
  }
  return total;
}

int sceLseek(int descriptor, int offset, int origin) {
  int whence;
  switch (origin) {
    case platform::iop::kSeekStart:
      whence = SEEK_SET;
      break;
    case platform::iop::kSeekCurrent:
      whence = SEEK_CUR;
      break;
    case platform::iop::kSeekEnd:
      whence = SEEK_END;
      break;
    default:
      return -EINVAL;
  }
  if (ImageFile* file = IOP_FileIO_ImageFile(descriptor)) {
    const std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file->offset : file->size;
    // From the end of a 100-byte file, an offset of -10 gives 90. A target past the end is
    // accepted, and reads there return 0.
    const std::int64_t target = base + offset;
    if (target < 0) return -EINVAL;
    // The new offset is returned as an int, so larger ones cannot be reported; the stored offset
    // is left as it was.
    if (target > 0x7FFFFFFF) return -EOVERFLOW;
    file->offset = target;
    return static_cast<int>(target);
  }
  off_t result = lseek(descriptor, offset, whence);
  if (result < 0) return -errno;
  if (result > 0x7FFFFFFF) return -EOVERFLOW;
  return static_cast<int>(result);
}

namespace platform::iop {

// Gives the same mapping sceOpen uses for the host folder, without opening anything; it does not
// look at the disc image.
int MapFileName(const char* name, bool creating, std::string& hostPath) {
  return IOP_FileIO_HostPath(name, creating, hostPath);
}

void SetFileReadObserver(FileReadObserver observer) {
  g_readObserver = observer;
}

}  // namespace platform::iop
