/*
 * Receives the sound driver's fatal error and disc tray reports and keeps them for code that
 * polls. Startup registers the two handlers, and each turns its packet into a static flag; the
 * fatal one first copies the text into a second buffer. Readers test HasFatalErrorOccurred before
 * they use the message.
 */
#include "sound/library/ps2/AU_SIFCallbacks.h"

#include "foundation/iop/OS_SifCommand.h"
#include "platform/ee/EE_Memory.h"
#include "sound/library/ps2/AU_DriverFormat_PS2.h"
#include "sound/library/ps2/AU_SifRpcCalls.h"

#include <cstring>

namespace auSIFCallbacksImpl {

using auDriverFormat::kFatalErrorBufferSize;

// Aligned to the EE's 64-byte cache line, since the driver's transfer writes to memory behind the
// CPU's cache.
alignas(64) char s_fatalErrorBuffer[kFatalErrorBufferSize];
char s_fatalErrorMessage[kFatalErrorBufferSize];
// Volatile because the handlers change the flags while ordinary code polls them.
volatile std::uint8_t s_fatalErrorOccurred = 0;
volatile std::uint8_t s_trayOpen = 0;

std::uint32_t HeaderWord(const void* packet, int offset) {
  std::uint32_t word;
  std::memcpy(&word, static_cast<const std::uint8_t*>(packet) + offset, sizeof word);
  return word;
}

}  // namespace auSIFCallbacksImpl

void auSIFCallbacks::Startup() {
  // Both flags are cleared before registration, so a report that arrives straight after it is not
  // wiped.
  auSIFCallbacksImpl::s_fatalErrorOccurred = 0;
  auSIFCallbacksImpl::s_trayOpen = 0;
  osSifCommand_RegisterHandler(osSifCommandID_EE_SoundFatal, FatalErrorCallback, nullptr);
  osSifCommand_RegisterHandler(osSifCommandID_EE_TrayChanged, CDTrayNotificationCallback, nullptr);
}

void auSIFCallbacks::Shutdown() {
  sceSifRemoveCmdHandler(auDriverFormat::kSifCommandTray);
  sceSifRemoveCmdHandler(auDriverFormat::kSifCommandFatalError);
}

void auSIFCallbacks::GetFatalErrorBuffer(void*& address, int& size) {
  address = auSIFCallbacksImpl::s_fatalErrorBuffer;
  size = auDriverFormat::kFatalErrorBufferSize;
}

void auSIFCallbacks::FatalErrorCallback(void* packet, void*) {
  using namespace auSIFCallbacksImpl;
  // The driver names where in main memory it put the text; only the buffer it was given is read, so a
  // stray (or missing) address reads the buffer from its start instead of other memory.
  const auto* start = reinterpret_cast<const char*>(platform::ee::FromBus(HeaderWord(packet, 4)));
  const char* end = s_fatalErrorBuffer + kFatalErrorBufferSize;
  if (start < s_fatalErrorBuffer || start >= end) start = s_fatalErrorBuffer;
  // An address 100 bytes into the 512-byte buffer leaves 412 bytes to copy and a terminator at
  // index 412. A full 512 bytes puts the terminator at 511, over the last character.
  const std::size_t length = static_cast<std::size_t>(end - start);
  std::memcpy(s_fatalErrorMessage, start, length);
  s_fatalErrorMessage[length < sizeof s_fatalErrorMessage ? length : sizeof s_fatalErrorMessage - 1] = 0;
  s_fatalErrorMessage[sizeof s_fatalErrorMessage - 1] = 0;
  // Set last, so code that sees the flag finds the message complete.
  s_fatalErrorOccurred = 1;
}

void auSIFCallbacks::CDTrayNotificationCallback(void* packet, void*) {
  // A value other than 1 counts as closed.
  auSIFCallbacksImpl::s_trayOpen = auSIFCallbacksImpl::HeaderWord(packet, 12) == 1 ? 1 : 0;
}

bool auSIFCallbacks::HasFatalErrorOccurred() {
  return auSIFCallbacksImpl::s_fatalErrorOccurred != 0;
}

qorString auSIFCallbacks::GetFatalErrorMessage() {
  return qorString(auSIFCallbacksImpl::s_fatalErrorMessage);
}

bool auSIFCallbacks::IsCDTrayOpen() {
  return auSIFCallbacksImpl::s_trayOpen != 0;
}
