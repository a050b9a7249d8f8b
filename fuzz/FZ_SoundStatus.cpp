// Any bytes as the sound driver's status buffer, parsed as the device parses it each frame (collecting
// priority decisions and not).
#include "fuzz/support/FZ_Harness.h"
#include "sound/library/ps2/AU_DeviceStatus_PS2.h"

#include <cstddef>
#include <cstdint>

namespace {

void ParseStatus(const std::uint8_t* data, std::size_t size) {
  static auDeviceStatus_PS2 status;
  const int length = size > 65536 ? 65536 : static_cast<int>(size);
  status.Parse(data, length, true);
  for (std::uint32_t owner : status.owners) status.IsPlaying(static_cast<int>(owner));
  status.Parse(data, length, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzRunSurvivingFatalErrors(ParseStatus, data, size);
  return 0;
}
