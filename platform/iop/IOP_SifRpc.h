// SIF remote procedure calls and the EE's reads of IOP memory. IOP modules register servers by id; the EE
// binds a client to one and calls it. Arguments are copied when the call is made; the call, like a memory
// read, completes at a poll point once the SIF channel has carried it, in the order they were issued: the
// server runs then, and its results land in the EE's buffer before the call reads as finished.
#pragma once
#include <cstdint>

// Both the client and the receive record begin with this; sceSifCheckStatRpc reads it.
struct SifRpcHeader {
  std::uint32_t pending;  // the id of the call or read in flight, 0 when none
};

struct SifRpcClientData {
  SifRpcHeader header;
  std::uint32_t server;  // the bound server id, 0 when unbound
};

struct SifRpcReceiveData {
  SifRpcHeader header;
};

// Call modes: without kSifRpcNoWait the call waits for its completion.
constexpr unsigned kSifRpcNoWait = 0x01;
// Failures.
constexpr int kSifRpcNoServer = -1;
constexpr int kSifRpcBusy = -2;
constexpr int kSifRpcBadArguments = -3;

using SifRpcEndFunction = void (*)(void* parameter);

// Binds `client` to the server registered under `server`: 0, or kSifRpcNoServer.
int sceSifBindRpc(SifRpcClientData* client, unsigned server, int mode);
// Calls function `function` of the bound server with `sendSize` bytes from `send` (may be null when 0) and room
// for `receiveSize` bytes of results in `receive`; `end` runs at completion, in interrupt context. 0, or a
// negative failure (unbound client, a call still in flight on it, a negative size).
int sceSifCallRpc(SifRpcClientData* client, int function, unsigned mode, const void* send, int sendSize, void* receive,
                  int receiveSize, SifRpcEndFunction end, void* endParameter);
// A poll point; then 1 while the record's call or read is in flight, 0 when it has completed.
int sceSifCheckStatRpc(SifRpcHeader* record);
// Copies `size` bytes from IOP address `source` to EE memory at `destination` (0, or kSifRpcBadArguments for
// an IOP range outside memory, a null destination or a size below 1). With kSifRpcNoWait it returns at once.
int sceSifGetOtherData(SifRpcReceiveData* record, std::uint32_t source, void* destination, int size, unsigned mode);

namespace platform::iop {

// A server function: runs at the call's completion with the call's arguments, and writes up to `resultSize`
// bytes of results (the rest of the EE's buffer stays as the server left it).
using RpcServer = void (*)(void* context, int function, const std::uint8_t* arguments, int argumentSize,
                           std::uint8_t* results, int resultSize);

// Registers (or replaces) the server for `id`; removing a server leaves calls in flight to end unserved.
void RegisterRpcServer(unsigned id, RpcServer server, void* context);
void RemoveRpcServer(unsigned id);
bool HasRpcServer(unsigned id);

// Test tooling: while held, calls to server `id` do not complete.
void HoldRpcServer(unsigned id, bool held);

// The IOP reboot: servers and calls in flight are forgotten.
void ResetSifRpc();

}  // namespace platform::iop
