/*
 * Sends sector reads to the module on the IOP and tracks them until its replies arrive. Start-up
 * registers the reply handlers, loads the module and checks its version before anything is posted.
 * A post fills the one shared packet and sends it; later the completion handler stores the result
 * in the caller's request, which the caller polls. Request and buffer must therefore stay in place
 * until the status is no longer pending.
 */
#include "files/PK_CDVDReader.h"

#include "files/PK_CDVDDirectory.h"
#include "files/PK_CDVDReader_Testing.h"
#include "files/PK_File.h"
#include "foundation/iop/OS_IRXManager_PS2.h"
#include "foundation/iop/OS_SifCommand.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_Profiler.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "platform/ee/EE_Cache.h"
#include "platform/ee/EE_Memory.h"
#include "platform/ee/EE_Poll.h"
#include "platform/iop/IOP_SifDma.h"

#include <cstdint>
#include <cstring>

namespace {

const char kCDReaderModule[] = "TwoPakkel.irx";
// The option word of every packet of the reader's protocol.
constexpr std::uint32_t kCDReaderTag = 0x3C9A3C9A;
constexpr unsigned kCDReaderReadCommand = 0;
constexpr int kCDReaderPacketSize = 32;
constexpr int kCDReaderRequiredMajor = 1;
constexpr int kCDReaderRequiredMinor = 3;
// Seconds the start-up lets the drive settle after the module has started.
constexpr float kCDReaderSettleSeconds = 0.25f;
// Polls before a wait on the IOP is given up as a dead module; every answer of a working one takes a few.
constexpr int kCDReaderMaximumPolls = 1000000;

// Packet words (32-bit) of a read command: header, tag, sector, count, buffer, request.
constexpr int kCDPacketTag = 3;
constexpr int kCDPacketSector = 4;
constexpr int kCDPacketCount = 5;
constexpr int kCDPacketBuffer = 6;
constexpr int kCDPacketRequest = 7;
// Byte offsets in the module's replies.
constexpr int kCDReplyTag = 12;
constexpr int kCDReplyRequest = 16;
constexpr int kCDReplyStatus = 20;
constexpr int kCDReplyMinor = 16;
constexpr int kCDReplyMajor = 17;

// Raised by posts and lowered by the completion handler in interrupt context, hence volatile.
volatile int g_pkCDRequestsPending = 0;
unsigned g_pkCDLastTransferId = 0;
bool g_pkCDPacketSent = false;
volatile bool g_pkCDVersionReceived = false;
std::uint8_t g_pkCDModuleMajor = 0;
std::uint8_t g_pkCDModuleMinor = 0;
alignas(64) std::uint32_t g_pkCDPacket[kCDReaderPacketSize / 4];

// Copies the word out, so the packet's bytes need no particular alignment or type.
std::uint32_t pkCDReader_ReplyWord(const void* packet, int offset) {
  std::uint32_t word;
  std::memcpy(&word, static_cast<const std::uint8_t*>(packet) + offset, sizeof word);
  return word;
}

}  // namespace

bool pkCDReader_StartUp() {
  // The handlers must be in place before the module loads, because it announces its version while
  // it starts.
  osSifCommand_RegisterHandler(osSifCommandID_EE_CDReadComplete, SIFCMD_RequestComplete, nullptr);
  osSifCommand_RegisterHandler(osSifCommandID_EE_CDVersion, SIFCMD_Version, nullptr);
  osIRXManager_PS2::LoadModule(kCDReaderModule, qorString(), 0, 0);

  // The module announces its version while it starts; the announcement arrives at a poll point.
  for (int polls = 0; !g_pkCDVersionReceived; ++polls) {
    if (polls == kCDReaderMaximumPolls) qorFatalErrorMinimal();
    platform::ee::Idle();
  }
  // Both numbers must match exactly; a newer minor version is refused too.
  if (g_pkCDModuleMajor != kCDReaderRequiredMajor || g_pkCDModuleMinor != kCDReaderRequiredMinor)
    qorFatalErrorMinimal();

  float start = qorProfiler::GetCurrentTime();
  while (qorProfiler::GetCurrentTime() - start < kCDReaderSettleSeconds) platform::ee::Idle();

  if (g_qorUseFinalMedia) {
    // Set before the database is built, because the build posts reads and a post while this is
    // false is fatal.
    g_pkTwoPakkelEnabled = true;
    pkCDReader_InitialiseSearchFile();
  }
  return true;
}

bool pkCDReader_PostRequest(pkCDReadRequest* request) {
  if (!g_pkTwoPakkelEnabled) qorFatalErrorMinimal();
  request->thread = 0;
  // The packet buffer is reused: the last packet must have left it.
  if (g_pkCDPacketSent) {
    // sceSifDmaStat is negative once the transfer has finished; writing the packet earlier could
    // change a command still on its way.
    for (int polls = 0; sceSifDmaStat(g_pkCDLastTransferId) >= 0; ++polls)
      if (polls == kCDReaderMaximumPolls) qorFatalErrorMinimal();
  }
  if (g_pkCDRequestsPending >= pkCDReader_MaxRequestsPending) {
    request->status = pkCDReadStatus_NotSent;
    return false;
  }

  g_pkCDPacket[kCDPacketTag] = kCDReaderTag;
  g_pkCDPacket[kCDPacketSector] = static_cast<std::uint32_t>(request->sector);
  g_pkCDPacket[kCDPacketCount] = static_cast<std::uint32_t>(request->sectorCount);
  // The IOP side gets bus addresses; the request's address comes back in the reply and identifies
  // the read.
  g_pkCDPacket[kCDPacketBuffer] = platform::ee::BusAddress(request->buffer);
  g_pkCDPacket[kCDPacketRequest] = platform::ee::BusAddress(request);

  auto* first = static_cast<std::uint8_t*>(request->buffer);
  // Writes back and drops the buffer's cache lines, so that no dirty line is written over the
  // sectors later. The end address is inclusive, hence the - 1.
  SyncDCache(first, first + request->sectorCount * pkCDSectorSize - 1);
  // Set before the send: the reply may arrive at once, and storing "pending" after it would wipe
  // out the result.
  request->status = pkCDReadStatus_Pending;

  unsigned id = sceSifSendCmd(kCDReaderReadCommand, g_pkCDPacket, kCDReaderPacketSize, nullptr, 0, 0);
  if (id == 0) {
    request->status = pkCDReadStatus_NotSent;
    return false;
  }
  g_pkCDLastTransferId = id;
  g_pkCDPacketSent = true;
  // The handler changes the same count, so with interrupts on a completion between the read and
  // the write would be lost.
  DIntr();
  g_pkCDRequestsPending = g_pkCDRequestsPending + 1;
  EIntr();
  return true;
}

bool pkCDReader_IsRequestComplete(const pkCDReadRequest* request) {
  // A status poll: callers spin on it between frames.
  if (request->status == pkCDReadStatus_Pending) platform::ee::Idle();
  return request->status != pkCDReadStatus_Pending;
}

bool pkCDReader_WaitUntilRequestIsComplete(pkCDReadRequest* request) {
  for (int polls = 0; request->status == pkCDReadStatus_Pending; ++polls) {
    if (polls == kCDReaderMaximumPolls) qorFatalErrorMinimal();
    platform::ee::Idle();
  }
  // Any final status other than Done gives false, including NotSent from a refused post.
  return request->status == pkCDReadStatus_Done;
}

void SIFCMD_RequestComplete(void* packet, void*) {
  if (pkCDReader_ReplyWord(packet, kCDReplyTag) != kCDReaderTag) qorFatalErrorMinimal();
  auto* request = platform::ee::FromBusAs<pkCDReadRequest>(pkCDReader_ReplyWord(packet, kCDReplyRequest));
  if (request == nullptr) qorFatalErrorMinimal();
  int status = static_cast<int>(pkCDReader_ReplyWord(packet, kCDReplyStatus));
  request->status = status;
  // A reply that still says "pending" completes nothing, so the request keeps its place in the
  // count.
  if (status == pkCDReadStatus_Pending) return;
  auto* first = static_cast<std::uint8_t*>(request->buffer);
  // Drops lines the CPU may have loaded during the transfer, so that it reads the new sectors from
  // memory. The calls with an "i" prefix are the forms for interrupt context.
  iInvalidDCache(first, first + request->sectorCount * pkCDSectorSize - 1);
  g_pkCDRequestsPending = g_pkCDRequestsPending - 1;
  if (request->thread != 0) iWakeupThread(request->thread);
}

void SIFCMD_Version(void* packet, void*) {
  if (pkCDReader_ReplyWord(packet, kCDReplyTag) != kCDReaderTag) qorFatalErrorMinimal();
  const auto* bytes = static_cast<const std::uint8_t*>(packet);
  g_pkCDModuleMinor = bytes[kCDReplyMinor];
  g_pkCDModuleMajor = bytes[kCDReplyMajor];
  // Set last, so that the start-up loop finds both numbers stored once it sees the flag.
  g_pkCDVersionReceived = true;
}

int pkCDReader_GetRequestsPending() {
  return g_pkCDRequestsPending;
}

// Clears only the reader's own bookkeeping; each request keeps the status it had.
void pkCDReader_AbandonRequests() {
  g_pkCDRequestsPending = 0;
  // Keeps the next post from waiting on the old transfer's id.
  g_pkCDPacketSent = false;
}

// Both are 0 until the module has announced its version.
void pkCDReader_GetModuleVersion(int& major, int& minor) {
  major = g_pkCDModuleMajor;
  minor = g_pkCDModuleMinor;
}
