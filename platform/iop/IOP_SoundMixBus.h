// One 5 ms block of the sound driver's mix: the dry sum and the reverb send, left and right, as 32-bit
// sums of 16-bit samples.
#pragma once
#include "platform/iop/IOP_SoundProtocol.h"

#include <cstdint>
#include <cstring>

namespace platform::iop::sound {

struct MixBus {
  std::int32_t dryLeft[kBlockFrames];
  std::int32_t dryRight[kBlockFrames];
  std::int32_t wetLeft[kBlockFrames];
  std::int32_t wetRight[kBlockFrames];

  void Clear() { std::memset(this, 0, sizeof *this); }
};

}  // namespace platform::iop::sound
