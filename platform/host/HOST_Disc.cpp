#include "platform/host/HOST_Disc.h"

#include "platform/cdvd/CD_Image.h"
#include "platform/host/HOST_Options.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace platform::host {

bool InsertDisc() {
  platform::cdvd::EjectImage();
  if (HostFiles()) return true;
  if (const char* named = DiscImage()) {
    if (platform::cdvd::InsertImage(named)) return true;
    std::fprintf(stderr, "platform: cannot open the disc image %s\n", named);
    return false;
  }
  std::string found = std::string(DataRoot()) + "/" + kDataRootDiscImage;
  if (access(found.c_str(), R_OK) == 0) platform::cdvd::InsertImage(found.c_str());
  return true;
}

}  // namespace platform::host
