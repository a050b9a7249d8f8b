// DMA transfers of main-memory blocks into IOP memory over the SIF, started asynchronously and waited for
// by polling the transfer's status.
#pragma once
#include "platform/iop/IOP_SifDma.h"

#include <cstdint>

// Toggled by the delay between two polls of a transfer's status, so that the SIF registers are not hammered.
extern volatile std::uint8_t g_magicDelay;

class osSIFDMAController_PS2 {
 public:
  class EEToIOPTransfer {
   public:
    // The largest transfer one descriptor can carry.
    static constexpr int kMaximumSize = 0xFFFF0;

    EEToIOPTransfer();
    // Waits for the transfer to finish.
    ~EEToIOPTransfer();
    EEToIOPTransfer(const EEToIOPTransfer&) = delete;
    EEToIOPTransfer& operator=(const EEToIOPTransfer&) = delete;

    // `source` in main memory, `destination` an IOP address. A size above kMaximumSize is fatal.
    void SetTransfer(void* source, std::uint32_t destination, int size);
    // Waits for this object's previous transfer, writes the data cache back and starts the transfer.
    void AsynchronousTransfer();
    void SynchronousTransfer();
    bool IsAsynchronousTransferComplete() const;
    // Polls until the transfer has finished; an IOP that never finishes it ends in a fatal error.
    void WaitUntilAsynchronousTransferComplete();

    unsigned GetTransferId() const { return m_id; }

   private:
    SifDmaTransfer m_descriptor;
    unsigned m_id;
  };
};
