// SIF commands both ways: small packets the EE sends to handlers of IOP modules, and packets IOP modules
// send back to the handlers the EE registered, which run in interrupt context at a poll point.
#pragma once
#include <cstdint>

// The first 16 bytes of every command packet.
struct SifCommandHeader {
  std::uint32_t sizes;        // packet size in the low 8 bits, extra-data size above them
  std::uint32_t destination;  // where the extra data went
  std::uint32_t command;      // command id
  std::uint32_t option;       // the sender's own word
};

constexpr int kSifCommandMaxPacket = 112;

using SifCommandHandler = void (*)(void* packet, void* data);

struct SifCommandHandlerEntry {
  SifCommandHandler handler;
  void* data;
};

// Hands the EE's table of user command handlers to the platform (command id i uses entry i); returns the
// table used before, or null.
SifCommandHandlerEntry* sceSifSetCmdBuffer(SifCommandHandlerEntry* table, int count);
// Installs `handler` for command `command` in the EE's table; a command outside the table is a platform
// failure.
void sceSifAddCmdHandler(unsigned command, SifCommandHandler handler, void* data);
// Removes the handler of `command` from the EE's table (nothing when there is no table or no such entry).
void sceSifRemoveCmdHandler(unsigned command);
// Sends an EE packet of `packetSize` bytes (16 to kSifCommandMaxPacket, beginning with a SifCommandHeader
// whose sizes, destination and command fields this fills in) to the IOP, after `extraSize` bytes from
// `sourceExtra` to IOP address `destinationExtra` when extraSize is not 0. The packet is read when its
// transfer ends, so its buffer must stay untouched until sceSifDmaStat reports the id finished. Returns the
// transfer id, never 0.
unsigned sceSifSendCmd(unsigned command, void* packet, int packetSize, const void* sourceExtra,
                       std::uint32_t destinationExtra, int extraSize);

namespace platform::iop {

// Handlers of IOP modules for commands from the EE; they run when the packet's transfer ends.
using IopCommandHandler = void (*)(const void* packet, int size, void* data);
constexpr unsigned kIopCommandCount = 32;
void AddIopCommandHandler(unsigned command, IopCommandHandler handler, void* data);

// An IOP module sends a packet (16 to kSifCommandMaxPacket bytes, copied now) to the EE's handler for
// `command`; the handler runs at the first poll point after the transfer. `destination` goes into the
// header's second word (the EE address of data the module wrote there before).
void SendCommandToEE(unsigned command, const void* packet, int packetSize, std::uint32_t destination = 0);

// The IOP reboot: forgets the IOP's handlers.
void ResetIopCommandHandlers();

}  // namespace platform::iop
