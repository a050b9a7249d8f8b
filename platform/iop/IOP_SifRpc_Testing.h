// Test tooling of the SIF RPC model: an observer that sees every bind and call as it is issued (a test's
// stand-in server answers there), and a switch that keeps memory reads in flight. Only tests call them.
#pragma once
#include "platform/iop/IOP_SifRpc.h"

namespace platform::iop {

struct RpcObserver {
  void (*bound)(SifRpcClientData* client, unsigned server);
  void (*called)(SifRpcClientData* client, int function, const void* send, int sendSize, void* receive,
                 int receiveSize);
};
// Null removes the observer.
void SetRpcObserver(const RpcObserver* observer);

// While held, sceSifGetOtherData reads do not complete.
void HoldRpcReads(bool held);

}  // namespace platform::iop
