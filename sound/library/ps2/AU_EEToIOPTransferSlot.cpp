/*
 * Runs one asynchronous memory transfer at a time, with the owner pointer doubling as the busy
 * mark, so clearing it is the last step of finishing or cancelling.
 */
#include "sound/library/ps2/AU_EEToIOPTransferSlot.h"

#include "sound/library/ps2/AU_AudioDevice_PlayStation2.h"

void auEEToIOPTransferSlot::StartTransfer(auAudioDevice_PlayStation2* device, void* data, unsigned int size,
                                          unsigned int iopAddress, int notifyTag, int handle) {
  m_owner = device;
  m_transfer.SetTransfer(data, iopAddress, static_cast<int>(size));
  m_transfer.AsynchronousTransfer();
  m_notifyTag = notifyTag;
  m_handle = handle;
}

void auEEToIOPTransferSlot::CheckCompleteAndEnqueueNotify() {
  if (IsFree() || !m_transfer.IsAsynchronousTransferComplete()) return;
  m_owner->EnqueueTag(m_notifyTag);
  m_owner->EnqueueInteger(m_handle);
  m_owner = nullptr;
}

void auEEToIOPTransferSlot::CancelTransfer() {
  if (IsFree()) return;
  // The slot must not be reused while the transfer is still running.
  m_transfer.WaitUntilAsynchronousTransferComplete();
  m_owner = nullptr;
}
