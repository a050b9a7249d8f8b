// Shared by the sound driver's fuzz targets: a data root of their own for the files they feed the driver,
// and the driver brought up afresh (IOP reset, modules, start-up, options) for every input, so that runs
// repeat.
#pragma once
#include "fuzz/support/FZ_Harness.h"
#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Poll_Testing.h"
#include "platform/host/HOST_Options.h"
#include "platform/iop/IOP_Loader.h"
#include "platform/iop/IOP_Loader_Testing.h"
#include "platform/iop/IOP_SoundDriver_Testing.h"
#include "tests/support/TS_SoundLink.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fz {

// The folder that stands in for the disc while the target runs.
inline const std::string& SoundDataRoot() {
  static const std::string folder = [] {
    std::string path = "/tmp/robots-fuzz-sound-" + std::to_string(getpid());
    std::filesystem::create_directories(path);
    platform::host::SetDataRoot(path.c_str());
    return path;
  }();
  return folder;
}

inline void WriteSoundFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen((SoundDataRoot() + "/" + name).c_str(), "wb");
  if (file == nullptr) return;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
}

// The EE's end, started on a fresh IOP.
inline ts::SoundLink& FreshSoundLink() {
  SoundDataRoot();
  static ts::SoundLink* link = new ts::SoundLink();
  platform::ee::ResetEvents();
  platform::iop::ResetIop();
  link->fatal = false;
  link->Start();
  return *link;
}

}  // namespace fz
