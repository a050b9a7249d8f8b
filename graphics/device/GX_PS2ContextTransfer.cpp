/*
 * Writes the DMA tag and VIF codes for one block of VU1 data into the display list and returns the
 * place where the caller must then write the data.
 */
#include "graphics/device/GX_PS2ContextTransfer.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_PS2DisplayList.h"

namespace {

constexpr int kQuadwordBytes = 16;
constexpr std::uint32_t kUnpackAddressMask = 0x3FF;
constexpr std::uint32_t kUnpackCountMask = 0xFF;

}  // namespace

void* gxPS2Internal_SetupContextTransferPacket(int size, int vuAddress) {
  if (size < 1 || size > gxPS2_contextTransferMaximumQuadwords * kQuadwordBytes) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gxPS2Internal_SetupContextTransferPacket: %d bytes, at most %d in one packet\n",
                                       size, gxPS2_contextTransferMaximumQuadwords * kQuadwordBytes));
    qorFatalErrorMinimal();
  }
  // Rounds up: 20 bytes take two quadwords, and the last 12 bytes are sent as they stand unless
  // the caller fills them.
  const int quadwords = (size + kQuadwordBytes - 1) / kQuadwordBytes;
  std::uint32_t* packet = gxPS2Internal_ReserveQuadwords(1 + quadwords);
  packet[0] = gxPS2_dmaTagCnt | static_cast<std::uint32_t>(quadwords);
  packet[1] = 0;
  packet[2] = gxPS2_contextTransferStcycl;
  // A count of 256 would be stored as 0, which the VIF reads as 256.
  packet[3] = gxPS2_contextTransferUnpack | (static_cast<std::uint32_t>(quadwords) & kUnpackCountMask) << 16 |
              (static_cast<std::uint32_t>(vuAddress) & kUnpackAddressMask);
  return packet + 4;
}
