/*
 * Runs remote calls from the EE to host functions registered as IOP servers, and reads of IOP
 * memory back to the EE. Each request becomes a record in g_transfers plus a transfer on the SIF
 * channel that carries only the record's sequence number. When the channel is done, Complete finds
 * the record, runs the server or copies the data, clears the caller's pending word and calls its
 * end function. Waiting callers and status checks watch that pending word, so the caller's record
 * must stay alive until it is 0.
 */
#include "platform/iop/IOP_SifRpc.h"

#include "platform/iop/IOP_SifRpc_Testing.h"

#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Process.h"
#include "platform/iop/IOP_Memory.h"
#include "platform/iop/IOP_SifDma.h"

#include <cstring>
#include <deque>
#include <vector>

namespace platform::iop {
namespace {

// How long a held call waits before it looks again, in nanoseconds of platform time.
constexpr std::uint64_t kHeldCallRetryNs = 1000000;
constexpr int kMaxServers = 16;

// A null server marks a free slot, whatever its id.
struct ServerSlot {
  unsigned id = 0;
  RpcServer server = nullptr;
  void* context = nullptr;
  bool held = false;
};

// A call or read in flight. Records are found by their sequence number, so that a reboot, which forgets
// them, leaves the channel's stale completions nothing to act on.
struct Transfer {
  std::uint64_t sequence;
  SifRpcHeader* record;
  bool read;
  unsigned server;
  int function;
  std::vector<std::uint8_t> arguments;
  void* destination;
  int size;
  std::uint32_t source;
  SifRpcEndFunction end;
  void* endParameter;
};

ServerSlot g_servers[kMaxServers];
std::deque<Transfer> g_transfers;
// A reboot must not restart this: a completion left over from before it could then match a new
// transfer with the same number.
std::uint64_t g_nextSequence = 1;
std::uint32_t g_nextPendingId = 1;
const RpcObserver* g_observer = nullptr;
bool g_readsHeld = false;

ServerSlot* FindServer(unsigned id) {
  for (ServerSlot& slot : g_servers)
    if (slot.server != nullptr && slot.id == id) return &slot;
  return nullptr;
}

Transfer* FindTransfer(std::uint64_t sequence) {
  for (Transfer& t : g_transfers)
    if (t.sequence == sequence) return &t;
  return nullptr;
}

void Complete(std::uint64_t sequence);

void Retry(void*, const void* payload, std::size_t) {
  std::uint64_t sequence;
  std::memcpy(&sequence, payload, sizeof sequence);
  Complete(sequence);
}

void TransferEnded(void*, const void* payload, std::size_t) {
  std::uint64_t sequence;
  std::memcpy(&sequence, payload, sizeof sequence);
  Complete(sequence);
}

void Complete(std::uint64_t sequence) {
  Transfer* transfer = FindTransfer(sequence);
  if (transfer == nullptr) return;
  if (transfer->read) {
    if (g_readsHeld) {
      // The retry is an event of its own and does not occupy the channel, so later calls to other
      // servers can finish before a held one.
      platform::ee::ScheduleEvent(kHeldCallRetryNs, Retry, nullptr, &sequence, sizeof sequence);
      return;
    }
    std::memcpy(transfer->destination, IopMemory(transfer->source, static_cast<std::uint32_t>(transfer->size)),
                static_cast<std::size_t>(transfer->size));
  } else {
    // The server is looked up at completion. If it was removed since the call was made, the call
    // still completes, with the receive buffer untouched.
    ServerSlot* slot = FindServer(transfer->server);
    if (slot != nullptr && slot->held) {
      platform::ee::ScheduleEvent(kHeldCallRetryNs, Retry, nullptr, &sequence, sizeof sequence);
      return;
    }
    if (slot != nullptr) {
      // The server may call back into the RPC layer, so it works on its own copy of the call.
      Transfer call = *transfer;
      slot->server(slot->context, call.function, call.arguments.data(), static_cast<int>(call.arguments.size()),
                   static_cast<std::uint8_t*>(call.destination), call.size);
      // The server may have started or finished other calls, or emptied the list, so the old
      // pointer cannot be used any more.
      transfer = FindTransfer(sequence);
      if (transfer == nullptr) return;  // the server rebooted the IOP
    }
  }
  // The record leaves the list before the end function runs, so the rest works on a copy.
  Transfer done = *transfer;
  for (auto it = g_transfers.begin(); it != g_transfers.end(); ++it)
    if (it->sequence == sequence) {
      g_transfers.erase(it);
      break;
    }
  // Cleared before the end function runs, so that function can start the next call with the same
  // client instead of getting kSifRpcBusy.
  done.record->pending = 0;
  if (done.end) done.end(done.endParameter);
}

std::uint32_t Start(Transfer transfer, std::uint32_t bytes) {
  transfer.sequence = g_nextSequence++;
  std::uint32_t id = g_nextPendingId++;
  // An id of 0 would read as finished in the pending word, so the count skips it.
  if (g_nextPendingId == 0) g_nextPendingId = 1;
  transfer.record->pending = id;
  std::uint64_t sequence = transfer.sequence;
  // The record is in the list and marked pending before its transfer is queued, so the completion
  // has something to find.
  g_transfers.push_back(std::move(transfer));
  StartSifTransfer(bytes, TransferEnded, nullptr, &sequence, sizeof sequence);
  return id;
}

void WaitFor(SifRpcHeader* record) {
  while (record->pending != 0) {
    // The pending word changes only through events or a reboot. With no event queued, interrupts
    // off or an interrupt handler running, the loop could not end, so it fails instead of hanging.
    if (platform::ee::PendingEvents() == 0 || !platform::ee::InterruptsEnabled() || platform::ee::InInterrupt())
      platform::ee::Fail("sif: a waiting RPC can never complete here");
    platform::ee::Idle();
  }
}

}  // namespace

void RegisterRpcServer(unsigned id, RpcServer server, void* context) {
  if (server == nullptr) platform::ee::Fail("sif: RPC server 0x%08x without a function", id);
  // An id already registered keeps its slot and gets the new function, which also lifts a hold.
  // Otherwise the first free slot is taken, including one freed by RemoveRpcServer.
  ServerSlot* slot = FindServer(id);
  for (int i = 0; slot == nullptr && i < kMaxServers; ++i)
    if (g_servers[i].server == nullptr) slot = &g_servers[i];
  if (slot == nullptr) platform::ee::Fail("sif: more than %d RPC servers", kMaxServers);
  *slot = ServerSlot{id, server, context, false};
}

void RemoveRpcServer(unsigned id) {
  if (ServerSlot* slot = FindServer(id)) *slot = ServerSlot{};
}

bool HasRpcServer(unsigned id) {
  return FindServer(id) != nullptr;
}

void HoldRpcServer(unsigned id, bool held) {
  if (ServerSlot* slot = FindServer(id)) slot->held = held;
}

void SetRpcObserver(const RpcObserver* observer) {
  g_observer = observer;
}

void HoldRpcReads(bool held) {
  g_readsHeld = held;
}

void ResetSifRpc() {
  g_readsHeld = false;
  for (ServerSlot& slot : g_servers) slot = ServerSlot{};
  // Releases callers that wait in WaitFor or poll the status. Their end functions are not called,
  // and the observer stays set.
  for (Transfer& t : g_transfers) t.record->pending = 0;
  g_transfers.clear();
}

}  // namespace platform::iop

// Binding takes effect at once, with no transfer to wait for. On failure the client's server is
// left at 0, which sceSifCallRpc takes as not bound.
int sceSifBindRpc(SifRpcClientData* client, unsigned server, int /*mode*/) {
  if (client == nullptr) platform::ee::Fail("sif: bind without client data");
  client->header.pending = 0;
  client->server = 0;
  if (!platform::iop::HasRpcServer(server)) return kSifRpcNoServer;
  client->server = server;
  if (platform::iop::g_observer && platform::iop::g_observer->bound) platform::iop::g_observer->bound(client, server);
  return 0;
}

int sceSifCallRpc(SifRpcClientData* client, int function, unsigned mode, const void* send, int sendSize, void* receive,
                  int receiveSize, SifRpcEndFunction end, void* endParameter) {
  using namespace platform::iop;
  if (client == nullptr || client->server == 0) return kSifRpcNoServer;
  if (client->header.pending != 0) return kSifRpcBusy;
  if (sendSize < 0 || receiveSize < 0 || (sendSize > 0 && send == nullptr) || (receiveSize > 0 && receive == nullptr))
    return kSifRpcBadArguments;
  Transfer call{};
  call.record = &client->header;
  call.server = client->server;
  call.function = function;
  const auto* bytes = static_cast<const std::uint8_t*>(send);
  // The arguments are copied here, so the caller may reuse its send buffer right away. The receive
  // buffer is written at completion and must stay valid until then.
  call.arguments.assign(bytes, bytes + sendSize);
  call.destination = receive;
  call.size = receiveSize;
  call.end = end;
  call.endParameter = endParameter;
  // One transfer stands for both directions: 64 bytes sent and 32 received take the channel time
  // of 96 bytes.
  Start(std::move(call), static_cast<std::uint32_t>(sendSize + receiveSize));
  // Told after queueing but before any wait, so the observer sees the call before its reply is in
  // the receive buffer.
  if (g_observer && g_observer->called) g_observer->called(client, function, send, sendSize, receive, receiveSize);
  if ((mode & kSifRpcNoWait) == 0) WaitFor(&client->header);
  return 0;
}

int sceSifCheckStatRpc(SifRpcHeader* record) {
  if (record == nullptr) platform::ee::Fail("sif: status check without a record");
  // A poll point, so a loop over this check lets the call it waits for complete.
  platform::ee::Idle();
  return record->pending != 0 ? 1 : 0;
}

int sceSifGetOtherData(SifRpcReceiveData* record, std::uint32_t source, void* destination, int size, unsigned mode) {
  using namespace platform::iop;
  // The source is checked first, so the subtraction cannot wrap. From 0x1FFFF0 a read of 16 bytes
  // fits and one of 17 is refused.
  if (record == nullptr || destination == nullptr || size < 1 || source >= kIopMemorySize ||
      static_cast<std::uint32_t>(size) > kIopMemorySize - source)
    return kSifRpcBadArguments;
  if (record->header.pending != 0) return kSifRpcBusy;
  Transfer read{};
  read.record = &record->header;
  read.read = true;
  read.destination = destination;
  read.size = size;
  read.source = source;
  // The copy is made when the transfer ends, so the caller gets what IOP memory holds then, not at
  // the time of the request.
  Start(std::move(read), static_cast<std::uint32_t>(size));
  if ((mode & kSifRpcNoWait) == 0) WaitFor(&record->header);
  return 0;
}
