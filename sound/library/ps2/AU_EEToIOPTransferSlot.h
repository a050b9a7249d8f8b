// One of the device's four slots for moving a block of main memory into IOP memory for a fed stream; its
// completion is reported to the driver in the next frame packet.
#pragma once
#include "foundation/iop/OS_SIFDMAController_PS2.h"

#include <cstdint>

class auAudioDevice_PlayStation2;

class auEEToIOPTransferSlot {
 public:
  auEEToIOPTransferSlot() = default;
  auEEToIOPTransferSlot(const auEEToIOPTransferSlot&) = delete;
  auEEToIOPTransferSlot& operator=(const auEEToIOPTransferSlot&) = delete;

  bool IsFree() const { return m_owner == nullptr; }
  void StartTransfer(auAudioDevice_PlayStation2* device, void* data, unsigned int size, unsigned int iopAddress,
                     int notifyTag, int handle);
  // A busy slot whose transfer has ended appends its tag and handle to the packet and becomes free.
  void CheckCompleteAndEnqueueNotify();
  // A busy slot waits for its transfer and becomes free without a record.
  void CancelTransfer();
  // The handle of the last transfer; kept after the slot becomes free (-1 before any).
  int GetHandle() const { return m_handle; }

 private:
  auAudioDevice_PlayStation2* m_owner = nullptr;
  osSIFDMAController_PS2::EEToIOPTransfer m_transfer;
  int m_notifyTag = 0;
  int m_handle = -1;
};
