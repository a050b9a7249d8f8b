/*
 * Serves sector reads as timed events. ReceiveReadCommand checks a packet, works out when a drive
 * doing one request at a time would be done, and schedules FinishRead for that moment; only then
 * are the sectors written to EE memory, the read logged and the completion sent. The busy-until
 * time chains the requests together. Each pending read carries the generation it was queued in, so
 * one that comes due after ResetTwoPakkel has no effect.
 */
#include "platform/iop/IOP_TwoPakkel.h"

#include "platform/cdvd/CD_Image.h"
#include "platform/ee/EE_Memory.h"
#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Process.h"
#include "platform/iop/IOP_Loader.h"
#include "platform/iop/IOP_SifCommand.h"
#include "platform/iop/IOP_TwoPakkel_Testing.h"

#include <cstring>

namespace platform::iop {
namespace {

// Drive timing in nanoseconds of platform time: a seek per request, then about 5.5 MB/s.
constexpr std::uint64_t kTwoPakkelSeekNs = 100000;
// With 2048-byte sectors, 2048 bytes in 370 microseconds is about 5.5 million bytes a second.
constexpr std::uint64_t kTwoPakkelSectorNs = 370000;
// The sector buffers the EE names are cache-line aligned.
constexpr std::uint32_t kTwoPakkelBufferAlignment = 64;
constexpr int kTwoPakkelLogSize = 64;

// Received bytes are copied straight into this struct, so the order and sizes of its fields are
// the protocol.
struct ReadPacket {
  SifCommandHeader header;  // option word: the tag
  std::uint32_t sector;
  std::uint32_t count;
  std::uint32_t buffer;
  std::uint32_t request;
};

struct CompletionPacket {
  SifCommandHeader header;
  std::uint32_t request;
  std::int32_t status;
};

struct VersionPacket {
  SifCommandHeader header;
  std::uint8_t minor;
  std::uint8_t major;
  std::uint8_t pad[2];
};

int g_twoPakkelMajor = 1;
int g_twoPakkelMinor = 3;
std::uint64_t g_twoPakkelBusyUntil = 0;
// Bumped by every reboot, so reads queued before it are dropped when they come due.
unsigned g_twoPakkelGeneration = 0;
int g_twoPakkelReads = 0;
// A ring: read number n, counted from 0, goes to slot n % 64 and overwrites the one 64 reads
// earlier.
TwoPakkelRead g_twoPakkelLog[kTwoPakkelLogSize];

struct PendingRead {
  ReadPacket packet;
  unsigned generation;
};

void FinishRead(void*, const void* payload, std::size_t) {
  PendingRead pending;
  std::memcpy(&pending, payload, sizeof pending);
  // Checked before anything else, so a read from before a reboot neither writes to EE memory nor
  // sends a completion.
  if (pending.generation != g_twoPakkelGeneration) return;
  const ReadPacket& in = pending.packet;
  // A failed read is still logged and answered, with the failure in its status, so the EE is not
  // left waiting.
  bool ok = platform::cdvd::ReadImageSectors(in.sector, in.count, platform::ee::FromBus(in.buffer));
  int status = ok ? 0 : kTwoPakkelReadFailed;
  g_twoPakkelLog[g_twoPakkelReads % kTwoPakkelLogSize] = TwoPakkelRead{in.sector, in.count, in.buffer, status};
  ++g_twoPakkelReads;

  CompletionPacket out{};
  out.header.option = kTwoPakkelTag;
  // Returned unchanged, which lets the EE match the completion to its request.
  out.request = in.request;
  out.status = status;
  SendCommandToEE(kTwoPakkelCompleteCommand, &out, sizeof out);
}

void ReceiveReadCommand(const void* packet, int size, void*) {
  if (size < static_cast<int>(sizeof(ReadPacket))) platform::ee::Fail("TwoPakkel: read command of %d bytes", size);
  PendingRead pending{};
  std::memcpy(&pending.packet, packet, sizeof pending.packet);
  pending.generation = g_twoPakkelGeneration;
  const ReadPacket& in = pending.packet;
  if (in.header.option != kTwoPakkelTag) platform::ee::Fail("TwoPakkel: read command without its tag");
  // The upper bound keeps the read's size in bytes within 32 bits.
  if (in.count == 0 || in.count > 0xFFFFFFFFu / platform::cdvd::kSectorSize)
    platform::ee::Fail("TwoPakkel: read of %u sectors", in.count);
  if (in.buffer == 0 || in.buffer % kTwoPakkelBufferAlignment != 0)
    platform::ee::Fail("TwoPakkel: destination 0x%08x is not a %u-byte aligned EE address", in.buffer,
                       kTwoPakkelBufferAlignment);

  // Requests are served in the order they came, one at a time.
  std::uint64_t now = platform::ee::PlatformTime();
  // Example: 10 sectors asked for at time 0 on an idle drive end at 0.1 + 3.7 = 3.8 ms. One sector
  // asked for at 1 ms then starts at 3.8 and ends at 4.27 ms, so its event is set 3.27 ms ahead.
  std::uint64_t start = g_twoPakkelBusyUntil > now ? g_twoPakkelBusyUntil : now;
  g_twoPakkelBusyUntil = start + kTwoPakkelSeekNs + kTwoPakkelSectorNs * in.count;
  platform::ee::ScheduleEvent(g_twoPakkelBusyUntil - now, FinishRead, nullptr, &pending, sizeof pending);
}

}  // namespace

int TwoPakkelModuleStart(int, const char*) {
  // Registered before the version goes out, so a read sent in reply to the announcement finds its
  // handler.
  AddIopCommandHandler(kTwoPakkelReadCommand, ReceiveReadCommand, nullptr);
  VersionPacket version{};
  version.header.option = kTwoPakkelTag;
  version.minor = static_cast<std::uint8_t>(g_twoPakkelMinor);
  version.major = static_cast<std::uint8_t>(g_twoPakkelMajor);
  SendCommandToEE(kTwoPakkelVersionCommand, &version, sizeof version);
  return kIopModuleResident;
}

// Restarts the drive's time and the read count but keeps the version set for the announcement.
void ResetTwoPakkel() {
  ++g_twoPakkelGeneration;
  g_twoPakkelBusyUntil = 0;
  g_twoPakkelReads = 0;
}

void SetTwoPakkelVersion(int major, int minor) {
  g_twoPakkelMajor = major;
  g_twoPakkelMinor = minor;
}

int TwoPakkelReadCount() {
  return g_twoPakkelReads;
}

bool TwoPakkelRecentRead(int back, TwoPakkelRead* read) {
  // Refuses entries not yet written or already overwritten. After 70 reads, back 0 is slot 69 % 64
  // = 5 and back 63, the oldest kept, is slot 6.
  if (back < 0 || back >= kTwoPakkelLogSize || back >= g_twoPakkelReads) return false;
  *read = g_twoPakkelLog[(g_twoPakkelReads - 1 - back) % kTwoPakkelLogSize];
  return true;
}

}  // namespace platform::iop
