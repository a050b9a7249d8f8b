// Names the platform's SIF remote procedure calls that the sound library's RPC client uses. Only
// AU_SIFCommander.cpp and AU_SIFCallbacks.cpp include it; the platform's IOP folder provides the calls.
#pragma once
#include <cstdint>

#if __has_include("platform/iop/IOP_SifRpc.h")
#include "platform/iop/IOP_SifRpc.h"
#else
// The client record of one bound server; it also serves as the record of one data request.
struct SifRpcClientData {
  std::uint32_t server;
  std::uint32_t command;
  std::uint32_t busy;
  std::uint32_t reserved[13];
};
using SifRpcReceiveData = SifRpcClientData;

// Mode bit: return once the call is issued instead of when it has completed.
constexpr int SIF_RPC_M_NOWAIT = 1;

int sceSifBindRpc(SifRpcClientData* client, unsigned int id, int mode);
int sceSifCallRpc(SifRpcClientData* client, int function, int mode, void* send, int sendSize, void* receive,
                  int receiveSize, void (*endFunction)(void*), void* endParameter);
// 1 while the call (or the data request) is in flight, 0 once it has completed.
int sceSifCheckStatRpc(SifRpcClientData* client);
// Starts copying `size` bytes from IOP address `iopSource` to `destination` in main memory; 0 once issued.
int sceSifGetOtherData(SifRpcReceiveData* receive, std::uint32_t iopSource, void* destination, int size, int mode);
// Removes the EE's handler of SIF command `command`.
void sceSifRemoveCmdHandler(unsigned int command);
// Discards the cached lines over [start, end].
void InvalidDCache(void* start, void* end);
#endif
