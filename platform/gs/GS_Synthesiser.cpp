#include "platform/gs/GS_Synthesiser.h"

namespace platform::gs {

void Reset() {}
void WritePrivileged(std::uint32_t, std::uint64_t) {}
std::uint64_t ReadPrivileged(std::uint32_t) { return 0; }
void Transfer(int, const void*, std::uint32_t) {}
void VSync() {}
void ComposeDisplay(Picture& picture, bool pal) {
  picture.width = 640;
  picture.height = pal ? 512 : 448;
  picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0xFF000000u);
}

}  // namespace platform::gs
