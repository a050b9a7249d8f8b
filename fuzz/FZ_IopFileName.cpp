// Any bytes as a file name given to the IOP's file I/O, on the host and the disc device: a name that maps
// must stay below the data root, and opening it must not fail otherwise than by an error code. The data
// root holds a few files and folders, and a file lies beside it.
#include "platform/host/HOST_Options.h"
#include "platform/iop/IOP_FileIO.h"
#include "platform/iop/IOP_FileIO_Testing.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const char* const kFzFileNameDevices[] = {"host0:", "cdrom0:", ""};

std::filesystem::path g_fzFileNameRoot;

void fzIopFileName_StartOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  const std::string folder = "/tmp/robots-fuzz-iopname-" + std::to_string(getpid());
  std::filesystem::create_directories(folder + "/root/LEVELS/DEEP");
  std::FILE* file = std::fopen((folder + "/root/LEVELS/ONE.TXT").c_str(), "wb");
  if (file) std::fclose(file);
  file = std::fopen((folder + "/outside.txt").c_str(), "wb");
  if (file) std::fclose(file);
  g_fzFileNameRoot = std::filesystem::canonical(folder + "/root");
  platform::host::SetDataRoot(g_fzFileNameRoot.c_str());
}

bool fzIopFileName_Inside(const std::string& hostPath) {
  std::error_code error;
  // The part of the path that exists, resolved; what does not exist yet cannot lead anywhere else.
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(hostPath, error);
  if (error) return true;
  const std::string root = g_fzFileNameRoot.string() + "/";
  const std::string path = resolved.string();
  return path == g_fzFileNameRoot.string() || path.compare(0, root.size(), root) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzIopFileName_StartOnce();
  const std::string tail(reinterpret_cast<const char*>(data), size);
  for (const char* device : kFzFileNameDevices) {
    const std::string name = device + tail.substr(0, tail.find('\0'));
    std::string hostPath;
    if (platform::iop::MapFileName(name.c_str(), false, hostPath) == 0 && !fzIopFileName_Inside(hostPath)) {
      std::fprintf(stderr, "\"%s\" maps to %s, outside the data root\n", name.c_str(), hostPath.c_str());
      std::abort();
    }
    const int descriptor = sceOpen(name.c_str(), platform::iop::kOpenRead, 0);
    if (descriptor >= 0) {
      char buffer[16];
      sceRead(descriptor, buffer, sizeof buffer);
      sceClose(descriptor);
    }
  }
  return 0;
}
