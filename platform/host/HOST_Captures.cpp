/*
 * Opens capture files for writing inside one folder kept for the whole process. OpenCaptureFile
 * lets PlainName judge the name before joining it to the folder; the caller closes the file it
 * gets.
 */
#include "platform/host/HOST_Captures.h"

#include <cstring>
#include <string>

namespace platform::host {
namespace {

std::string s_captureFolder = ".";

bool PlainName(const char* name) {
  if (name == nullptr || name[0] == '\0') return false;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  return std::strpbrk(name, "/\\:") == nullptr;
}

}  // namespace

void SetCaptureFolder(const char* folder) {
  // An empty folder would turn the joined path into "/name", at the root of the file system.
  s_captureFolder = folder != nullptr && folder[0] != '\0' ? folder : ".";
}

const char* CaptureFolder() {
  // The pointer holds only until the next SetCaptureFolder.
  return s_captureFolder.c_str();
}

std::FILE* OpenCaptureFile(const char* name) {
  if (!PlainName(name)) {
    std::fprintf(stderr, "capture: \"%s\" is not a plain file name; nothing written\n", name ? name : "");
    return nullptr;
  }
  const std::string path = s_captureFolder + "/" + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::fprintf(stderr, "capture: %s cannot be created\n", path.c_str());
  return file;
}

}  // namespace platform::host
