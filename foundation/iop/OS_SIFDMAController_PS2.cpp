#include "foundation/iop/OS_SIFDMAController_PS2.h"

#include "foundation/support/QOR_FatalError.h"
#include "platform/ee/EE_Cache.h"
#include "platform/ee/EE_Memory.h"

volatile std::uint8_t g_magicDelay = 0;

namespace {

// Steps of the delay between two status polls.
constexpr int kSIFDMAPollDelaySteps = 10000;
// Polls before a transfer that never finishes is taken for a dead IOP. A transfer of the largest size ends
// within a few polls.
constexpr int kSIFDMAMaximumPolls = 100000;

}  // namespace

osSIFDMAController_PS2::EEToIOPTransfer::EEToIOPTransfer() : m_descriptor{0, 0, 0, 0}, m_id(0) {}

osSIFDMAController_PS2::EEToIOPTransfer::~EEToIOPTransfer() {
  WaitUntilAsynchronousTransferComplete();
}

void osSIFDMAController_PS2::EEToIOPTransfer::SetTransfer(void* source, std::uint32_t destination, int size) {
  if (size > kMaximumSize) qorFatalErrorMinimal();
  m_descriptor.source = platform::ee::BusAddress(source);
  m_descriptor.destination = destination;
  m_descriptor.size = size;
  m_descriptor.attribute = 0;
}

void osSIFDMAController_PS2::EEToIOPTransfer::AsynchronousTransfer() {
  WaitUntilAsynchronousTransferComplete();
  FlushCache(0);
  m_id = sceSifSetDma(&m_descriptor, 1);
}

void osSIFDMAController_PS2::EEToIOPTransfer::SynchronousTransfer() {
  AsynchronousTransfer();
  WaitUntilAsynchronousTransferComplete();
}

bool osSIFDMAController_PS2::EEToIOPTransfer::IsAsynchronousTransferComplete() const {
  return sceSifDmaStat(m_id) < 0;
}

void osSIFDMAController_PS2::EEToIOPTransfer::WaitUntilAsynchronousTransferComplete() {
  // Nothing in flight (never started, or already waited for): no poll, so a destructor never runs what the
  // poll would (the IOP's replies and their handlers). The id is given up before polling: a handler that ends
  // in the fatal path leaves nothing for the destructor to wait for again.
  const unsigned id = m_id;
  if (id == 0) return;
  m_id = 0;
  for (int polls = 0; sceSifDmaStat(id) >= 0; ++polls) {
    if (polls == kSIFDMAMaximumPolls) qorFatalErrorMinimal();
    for (int step = 0; step < kSIFDMAPollDelaySteps; ++step) g_magicDelay = static_cast<std::uint8_t>(g_magicDelay ^ 1);
  }
}
