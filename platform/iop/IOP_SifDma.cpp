/*
 * Models the SIF's DMA channel as a queue in platform time. StartSifTransfer works out when the
 * channel would finish a transfer and schedules an event for that moment, with the caller's
 * function and payload packed into it. When the event fires, the function does the real work, such
 * as the copy into IOP memory, and only then is the id marked as ended. The command and RPC layers
 * share this channel, so their transfers delay one another.
 */
#include "platform/iop/IOP_SifDma.h"

#include "platform/ee/EE_Memory.h"
#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Process.h"
#include "platform/iop/IOP_Memory.h"
#include "platform/iop/IOP_SifDma_Testing.h"

#include <cstring>

namespace platform::iop {
namespace {

// Channel timing in nanoseconds of platform time: a fixed start-up cost, then about 160 MB/s.
constexpr std::uint64_t kSifTransferSetupNs = 2000;
constexpr std::uint64_t kSifNsPerByte = 6;

// Travels at the front of the event's payload, with the caller's own payload right behind it.
struct SifTransferRecord {
  unsigned id;
  TransferEnd ended;
  void* context;
  std::size_t size;
};

unsigned g_sifNextId = 1;
unsigned g_sifLastEnded = 0;
std::uint64_t g_sifBusyUntil = 0;
SifDmaObserver g_sifDmaObserver = nullptr;

// What an event's payload has left for the caller behind the record.
constexpr std::size_t kSifInnerPayload = platform::ee::kEventPayloadSize - sizeof(SifTransferRecord);

void SifTransferEnded(void*, const void* payload, std::size_t) {
  SifTransferRecord record;
  std::memcpy(&record, payload, sizeof record);
  const auto* inner = static_cast<const std::uint8_t*>(payload) + sizeof record;
  if (record.ended) record.ended(record.context, inner, record.size);
  // Set after the callback, so the transfer still reads as running while its callback works.
  g_sifLastEnded = record.id;
}

void CopyListToIop(void*, const void* payload, std::size_t size) {
  const auto* transfers = static_cast<const SifDmaTransfer*>(payload);
  for (std::size_t i = 0; i < size / sizeof(SifDmaTransfer); ++i) {
    const SifDmaTransfer& t = transfers[i];
    std::uint8_t* to = IopMemory(t.destination, static_cast<std::uint32_t>(t.size));
    // The source is read now and not when the list was queued, so the EE must leave those bytes
    // alone until the transfer has ended.
    std::memcpy(to, platform::ee::FromBus(t.source), static_cast<std::size_t>(t.size));
  }
}

}  // namespace

unsigned StartSifTransfer(std::uint32_t bytes, TransferEnd ended, void* context, const void* payload,
                          std::size_t size) {
  if (size > kSifInnerPayload) platform::ee::Fail("sif: transfer record of %zu bytes", size);
  std::uint64_t now = platform::ee::PlatformTime();
  // A transfer starts when the one before it is done, or now on an idle channel. Two transfers of
  // 1000 bytes queued at time 0 take 2000 + 6000 ns each and end at 8000 and 16000.
  std::uint64_t start = g_sifBusyUntil > now ? g_sifBusyUntil : now;
  g_sifBusyUntil = start + kSifTransferSetupNs + kSifNsPerByte * bytes;

  unsigned id = g_sifNextId++;
  // Skips 0 on wrap-around, since callers are promised an id that is never 0.
  if (g_sifNextId == 0) g_sifNextId = 1;
  std::uint8_t buffer[platform::ee::kEventPayloadSize];
  SifTransferRecord record{id, ended, context, size};
  std::memcpy(buffer, &record, sizeof record);
  if (size > 0) std::memcpy(buffer + sizeof record, payload, size);
  // The event takes a delay from now, not a point in time.
  platform::ee::ScheduleEvent(g_sifBusyUntil - now, SifTransferEnded, nullptr, buffer, sizeof record + size);
  return id;
}

void SetSifDmaObserver(SifDmaObserver observer) {
  g_sifDmaObserver = observer;
}

void ResetSifDma() {
  g_sifNextId = 1;
  g_sifLastEnded = 0;
  g_sifBusyUntil = 0;
  g_sifDmaObserver = nullptr;
}

namespace {

// Ids count up and transfers end in order, so an id has ended when it is not after the last one that did.
bool SifTransferHasEnded(unsigned id) {
  if (id == 0 || id >= g_sifNextId) return true;  // never issued: nothing to wait for
  return id <= g_sifLastEnded;
}

}  // namespace
}  // namespace platform::iop

unsigned sceSifSetDma(const SifDmaTransfer* transfers, int count) {
  if (transfers == nullptr || count < 1 || count > kSifDmaMaxList)
    platform::ee::Fail("sif: DMA list of %d transfers (1 to %d)", count, kSifDmaMaxList);
  std::uint32_t bytes = 0;
  for (int i = 0; i < count; ++i) {
    const SifDmaTransfer& t = transfers[i];
    if (t.source == 0) platform::ee::Fail("sif: DMA transfer %d from a null address", i);
    if (t.size < 1 || t.size > kSifDmaMaxSize)
      platform::ee::Fail("sif: DMA transfer %d of %d bytes (1 to %d)", i, t.size, kSifDmaMaxSize);
    // Called only for its range check; the copy looks the address up again when the transfer ends.
    platform::iop::IopMemory(t.destination, static_cast<std::uint32_t>(t.size));
    if (platform::iop::g_sifDmaObserver) platform::iop::g_sifDmaObserver(t);
    bytes += static_cast<std::uint32_t>(t.size);
  }
  // The whole list is one transfer with one id and one start-up cost. The list itself is copied
  // into the event, so the caller may reuse its array at once.
  return platform::iop::StartSifTransfer(bytes, platform::iop::CopyListToIop, nullptr, transfers,
                                         sizeof(SifDmaTransfer) * static_cast<std::size_t>(count));
}

int sceSifDmaStat(unsigned id) {
  // Gives due transfers the chance to end, so a loop that only asks for the status still gets to
  // its finish.
  platform::ee::Idle();
  return platform::iop::SifTransferHasEnded(id) ? -1 : 1;
}
