/*
 * Carries small command packets between the EE and handlers on the IOP side, both ways over the
 * SIF's DMA channel. Each direction has its own handler table: the IOP's is a fixed array here,
 * the EE's is an array the caller lends through sceSifSetCmdBuffer. A send fills in the packet's
 * header and queues a transfer; when that transfer ends, a delivery function picks the handler by
 * the header's command and runs it. The EE's packet is read only at that moment, while the IOP's
 * is copied when it is sent.
 */
#include "platform/iop/IOP_SifCommand.h"

#include "platform/ee/EE_Memory.h"
#include "platform/ee/EE_Process.h"
#include "platform/iop/IOP_Memory.h"
#include "platform/iop/IOP_SifCommand_Testing.h"
#include "platform/iop/IOP_SifDma.h"

#include <cstring>

namespace platform::iop {
namespace {

struct IopCommandSlot {
  IopCommandHandler handler;
  void* data;
};

SifCommandHandlerEntry* g_eeCommandTable = nullptr;
int g_eeCommandCount = 0;
IopCommandSlot g_iopCommandSlots[kIopCommandCount];

// Both directions use this check, so a packet always holds a whole header and fits the delivery
// functions' local buffers.
void CheckCommandPacketSize(int packetSize) {
  if (packetSize < static_cast<int>(sizeof(SifCommandHeader)) || packetSize > kSifCommandMaxPacket)
    platform::ee::Fail("sif: command packet of %d bytes (%zu to %d)", packetSize, sizeof(SifCommandHeader),
                       kSifCommandMaxPacket);
}

// The EE's packet reaches the IOP: it is read from main memory now, when its transfer ends.
void DeliverToIop(void*, const void* payload, std::size_t) {
  // The payload is only the packet's bus address, as queued by sceSifSendCmd.
  std::uint32_t address;
  std::memcpy(&address, payload, sizeof address);
  alignas(16) std::uint8_t packet[kSifCommandMaxPacket];
  const auto* header = platform::ee::FromBusAs<const SifCommandHeader>(address);
  // The size is taken from the packet again, so a sender that reused the buffer too early can show
  // up here as a size out of range. The upper 24 bits hold the extra-data size and are masked off.
  int size = static_cast<int>(header->sizes & 0xFF);
  if (size < static_cast<int>(sizeof(SifCommandHeader)) || size > kSifCommandMaxPacket)
    platform::ee::Fail("sif: the packet at 0x%08x was overwritten before its transfer ended", address);
  std::memcpy(packet, header, static_cast<std::size_t>(size));
  unsigned command = header->command;
  if (command >= kIopCommandCount || g_iopCommandSlots[command].handler == nullptr)
    platform::ee::Fail("sif: no IOP module handles command %u", command);
  // The handler gets a copy on this function's stack, which is gone once the handler returns; what
  // it needs later it must copy.
  g_iopCommandSlots[command].handler(packet, size, g_iopCommandSlots[command].data);
}

// The IOP's packet reaches the EE's handler, in interrupt context.
void DeliverToEE(void*, const void* payload, std::size_t size) {
  alignas(16) std::uint8_t packet[kSifCommandMaxPacket];
  std::memcpy(packet, payload, size);
  unsigned command = reinterpret_cast<const SifCommandHeader*>(packet)->command;
  // The table is looked up at delivery, not at sending, so the handler that counts is the one
  // installed when the transfer ends.
  if (g_eeCommandTable == nullptr || command >= static_cast<unsigned>(g_eeCommandCount) ||
      g_eeCommandTable[command].handler == nullptr)
    platform::ee::Fail("sif: the EE has no handler for command %u", command);
  g_eeCommandTable[command].handler(packet, g_eeCommandTable[command].data);
}

}  // namespace

// Replaces an earlier handler for the command; a null handler leaves the slot empty.
void AddIopCommandHandler(unsigned command, IopCommandHandler handler, void* data) {
  if (command >= kIopCommandCount) platform::ee::Fail("sif: IOP command %u (0 to %u)", command, kIopCommandCount - 1);
  g_iopCommandSlots[command] = IopCommandSlot{handler, data};
}

void SendCommandToEE(unsigned command, const void* packet, int packetSize, std::uint32_t destination) {
  CheckCommandPacketSize(packetSize);
  alignas(16) std::uint8_t copy[kSifCommandMaxPacket];
  std::memcpy(copy, packet, static_cast<std::size_t>(packetSize));
  auto* header = reinterpret_cast<SifCommandHeader*>(copy);
  // The extra-data size above the low 8 bits stays 0, because this direction queues no extra data
  // of its own.
  header->sizes = static_cast<std::uint32_t>(packetSize);
  header->destination = destination;
  header->command = command;
  StartSifTransfer(static_cast<std::uint32_t>(packetSize), DeliverToEE, nullptr, copy,
                   static_cast<std::size_t>(packetSize));
}

void ResetIopCommandHandlers() {
  for (IopCommandSlot& slot : g_iopCommandSlots) slot = IopCommandSlot{nullptr, nullptr};
}

void ResetSifCommands() {
  ResetIopCommandHandlers();
  g_eeCommandTable = nullptr;
  g_eeCommandCount = 0;
}

}  // namespace platform::iop

SifCommandHandlerEntry* sceSifSetCmdBuffer(SifCommandHandlerEntry* table, int count) {
  SifCommandHandlerEntry* previous = platform::iop::g_eeCommandTable;
  // Table and count are set so that a null table or a count below 1 leaves both empty, which the
  // checks elsewhere depend on. The entries are used as they stand, so unused ones must hold a
  // null handler.
  platform::iop::g_eeCommandTable = count > 0 ? table : nullptr;
  platform::iop::g_eeCommandCount = table != nullptr && count > 0 ? count : 0;
  return previous;
}

void sceSifAddCmdHandler(unsigned command, SifCommandHandler handler, void* data) {
  if (platform::iop::g_eeCommandTable == nullptr)
    platform::ee::Fail("sif: command handler %u added before sceSifSetCmdBuffer", command);
  if (command >= static_cast<unsigned>(platform::iop::g_eeCommandCount))
    platform::ee::Fail("sif: command %u outside the EE's table of %d", command, platform::iop::g_eeCommandCount);
  // Writes into the caller's own array, which must therefore outlive its use as the table.
  platform::iop::g_eeCommandTable[command] = SifCommandHandlerEntry{handler, data};
}

void sceSifRemoveCmdHandler(unsigned command) {
  if (platform::iop::g_eeCommandTable == nullptr || command >= static_cast<unsigned>(platform::iop::g_eeCommandCount))
    return;
  platform::iop::g_eeCommandTable[command] = SifCommandHandlerEntry{nullptr, nullptr};
}

unsigned sceSifSendCmd(unsigned command, void* packet, int packetSize, const void* sourceExtra,
                       std::uint32_t destinationExtra, int extraSize) {
  platform::iop::CheckCommandPacketSize(packetSize);
  if (extraSize < 0) platform::ee::Fail("sif: extra data of %d bytes", extraSize);
  auto* header = static_cast<SifCommandHeader*>(packet);
  // A 32-byte packet with 256 bytes of extra data gets 0x10020.
  header->sizes = static_cast<std::uint32_t>(packetSize) | (static_cast<std::uint32_t>(extraSize) << 8);
  header->destination = destinationExtra;
  header->command = command;
  if (extraSize > 0) {
    SifDmaTransfer extra{platform::ee::BusAddress(sourceExtra), destinationExtra, extraSize, 0};
    // Queued ahead of the packet: the channel runs in order, so the extra data is in IOP memory
    // before the handler runs. Its id can be dropped, because the packet's id ends later and
    // covers both.
    sceSifSetDma(&extra, 1);
  }
  // Only the address travels, so changes made to the packet before the transfer ends reach the
  // handler.
  std::uint32_t address = platform::ee::BusAddress(packet);
  return platform::iop::StartSifTransfer(static_cast<std::uint32_t>(packetSize), platform::iop::DeliverToIop, nullptr,
                                         &address, sizeof address);
}
