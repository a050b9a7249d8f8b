/*
 * Packs the arguments of one sound driver command into the RPC client's shared buffer and unpacks
 * its results. The order is BeginCommand, the arguments with <<, a Require for each result,
 * ExecuteCommand, then the reads with >>. Three cursors do the work: one for arguments written,
 * one for result space declared and one for results read. Reads must repeat the types and order of
 * the Require calls so that both reach the same offsets. Transport objects share the client's
 * buffers, so results must be read before another command is begun.
 */
#include "sound/library/ps2/AU_SIFTransport_PS2.h"

#include "foundation/support/QOR_FatalError.h"
#include "platform/ee/EE_Memory.h"
#include "sound/library/ps2/AU_SIFCommander.h"

#include <cstring>

namespace auSIFTransportImpl {

// Rounds up to the next multiple: 5 aligned to 4 is (5 + 3) / 4 * 4 = 8, while 8 stays 8. Offsets
// are counted from the start of the buffer, not from address 0.
std::uintptr_t Align(std::uintptr_t offset, int alignment) {
  const auto a = static_cast<std::uintptr_t>(alignment);
  return (offset + a - 1) / a * a;
}

// Does not return, so callers move their cursor only after a check that has passed.
[[noreturn]] void Overrun(const char* what, auSIFCommand command, std::ptrdiff_t offset, int size) {
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("Sound driver: command %s: %s of %d bytes at offset %d passes its buffer\n",
                                     auSIFCommander::GetCommandName(command), what, size, static_cast<int>(offset)));
  qorFatalErrorMinimal();
}

}  // namespace auSIFTransportImpl

auSIFTransport_PS2::auSIFTransport_PS2(auSIFTransportMode mode)
    : m_command(auSIFCommand_Sys_NOP),
      m_mode(mode),
      m_executed(false),
      m_argumentBase(nullptr),
      m_argumentEnd(nullptr),
      m_argumentCursor(nullptr),
      m_resultBase(nullptr),
      m_resultRequired(nullptr),
      m_resultCursor(nullptr) {
  if (mode == auSIFTransportMode_Immediate) {
    m_argumentBase = static_cast<std::uint8_t*>(auSIFCommander::FetchArgumentsAddress());
    m_argumentEnd = m_argumentBase ? m_argumentBase + auDriverFormat::kBufferSize : nullptr;
    m_resultBase = static_cast<std::uint8_t*>(auSIFCommander::FetchResultsAddress());
  } else if (mode != auSIFTransportMode_Batch) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("Sound driver: transport mode %d\n", mode));
    qorFatalErrorMinimal();
  }
  // The cursors are set to the start only here and BeginCommand does not rewind them, so a new
  // command takes a new transport object.
  m_argumentCursor = m_argumentBase;
  m_resultRequired = m_resultBase;
  m_resultCursor = m_resultBase;
}

void auSIFTransport_PS2::BeginCommand(auSIFCommand command) {
  m_command = command;
  // The previous call may still be reading the buffers this one is about to fill.
  if (m_mode == auSIFTransportMode_Immediate) auSIFCommander::WaitUntilAsynchronousCommandIsComplete();
  if (m_mode == auSIFTransportMode_Batch) *this << command;
}

// Returns the place for one value and moves the cursor past it. With the cursor at 1, a 4-byte
// integer goes to offset 4 and leaves the cursor at 8; the skipped bytes keep whatever they held.
std::uint8_t* auSIFTransport_PS2::ReserveArgument(int alignment, int size) {
  const std::uintptr_t offset =
      auSIFTransportImpl::Align(static_cast<std::uintptr_t>(m_argumentCursor - m_argumentBase), alignment);
  // A null base also ends here, which is how a command started before the RPC client is caught.
  if (!m_argumentBase ||
      offset + static_cast<std::uintptr_t>(size) > static_cast<std::uintptr_t>(m_argumentEnd - m_argumentBase))
    auSIFTransportImpl::Overrun("argument", m_command, static_cast<std::ptrdiff_t>(offset), size);
  m_argumentCursor = m_argumentBase + offset + size;
  return m_argumentBase + offset;
}

template <typename T>
auSIFTransport_PS2& auSIFTransport_PS2::Write(int alignment, T value) {
  // The copy through memcpy stores the value's bytes as they are, so a float keeps its bit
  // pattern.
  std::memcpy(ReserveArgument(alignment, sizeof value), &value, sizeof value);
  return *this;
}

template <typename T>
auSIFTransport_PS2& auSIFTransport_PS2::Read(T& value) {
  // The size serves as the alignment too, which matches the 4, 4 and 2, 2 of the Require
  // specialisations.
  std::memcpy(&value, TakeResult(sizeof value, sizeof value), sizeof value);
  return *this;
}

auSIFTransport_PS2& auSIFTransport_PS2::operator<<(bool value) {
  return Write<std::uint8_t>(1, value ? 1 : 0);
}
auSIFTransport_PS2& auSIFTransport_PS2::operator<<(unsigned short value) {
  return Write(2, value);
}
auSIFTransport_PS2& auSIFTransport_PS2::operator<<(int value) {
  return Write(4, value);
}
auSIFTransport_PS2& auSIFTransport_PS2::operator<<(unsigned int value) {
  return Write(4, value);
}
auSIFTransport_PS2& auSIFTransport_PS2::operator<<(float value) {
  return Write(4, value);
}
// Null is sent as 0 without going through the address conversion.
auSIFTransport_PS2& auSIFTransport_PS2::operator<<(const void* pointer) {
  return Write<std::uint32_t>(4, pointer ? platform::ee::BusAddress(pointer) : 0u);
}
auSIFTransport_PS2& auSIFTransport_PS2::operator<<(auSIFCommand command) {
  return Write<std::int32_t>(4, command);
}
// A 16-bit length comes first, then the characters without a terminator. With the cursor at 4,
// "abc" has its length at 4 to 5 and its text at 6 to 8, and a following integer starts at 12.
auSIFTransport_PS2& auSIFTransport_PS2::operator<<(const qorString& text) {
  // A longer text would have its length cut to 16 bits by the cast below.
  if (text.size() > 0xFFFF) auSIFTransportImpl::Overrun("string", m_command, 0, static_cast<int>(text.size()));
  *this << static_cast<unsigned short>(text.size());
  if (!text.empty()) std::memcpy(ReserveArgument(1, static_cast<int>(text.size())), text.data(), text.size());
  return *this;
}

// Only reserves space and touches no data. An unsigned short followed by an int takes offsets 0 to
// 1 and 4 to 7, so 8 bytes are asked for.
void auSIFTransport_PS2::RequireBytes(int alignment, int size) {
  const std::uintptr_t offset =
      auSIFTransportImpl::Align(static_cast<std::uintptr_t>(m_resultRequired - m_resultBase), alignment);
  if (offset + static_cast<std::uintptr_t>(size) > static_cast<std::uintptr_t>(auDriverFormat::kBufferSize))
    auSIFTransportImpl::Overrun("result", m_command, static_cast<std::ptrdiff_t>(offset), size);
  m_resultRequired = m_resultBase + offset + size;
}

template <>
void auSIFTransport_PS2::Require<int>() {
  RequireBytes(4, 4);
}
template <>
void auSIFTransport_PS2::Require<unsigned int>() {
  RequireBytes(4, 4);
}
template <>
void auSIFTransport_PS2::Require<unsigned short>() {
  RequireBytes(2, 2);
}
template <>
void auSIFTransport_PS2::Require<qorString>() {
  RequireBytes(2, 2);
  // The length is not known before the call, so a field of fixed size is reserved in immediate
  // mode.
  RequireBytes(1, m_mode == auSIFTransportMode_Immediate ? auDriverFormat::kResultStringField : 0);
}

void auSIFTransport_PS2::ExecuteCommand() {
  // The sizes are the distances the argument and result cursors have moved, so a Require made
  // after this has no effect on the call.
  if (m_mode == auSIFTransportMode_Immediate)
    auSIFCommander::SendAsynchronousCommand(m_command, GetArgumentSize(), GetRequiredResultSize());
  m_executed = true;
}

void auSIFTransport_PS2::WaitUntilCommandIsComplete() {
  auSIFCommander::WaitUntilAsynchronousCommandIsComplete();
}

const std::uint8_t* auSIFTransport_PS2::TakeResult(int alignment, int size) {
  const std::uintptr_t offset =
      auSIFTransportImpl::Align(static_cast<std::uintptr_t>(m_resultCursor - m_resultBase), alignment);
  // The limit is the space declared with Require, not the end of the buffer, so reading a result
  // that was not declared is fatal.
  if (!m_resultBase ||
      offset + static_cast<std::uintptr_t>(size) > static_cast<std::uintptr_t>(m_resultRequired - m_resultBase))
    auSIFTransportImpl::Overrun("result", m_command, static_cast<std::ptrdiff_t>(offset), size);
  m_resultCursor = m_resultBase + offset + size;
  return m_resultBase + offset;
}

auSIFTransport_PS2& auSIFTransport_PS2::operator>>(int& value) {
  return Read(value);
}
auSIFTransport_PS2& auSIFTransport_PS2::operator>>(unsigned int& value) {
  return Read(value);
}
auSIFTransport_PS2& auSIFTransport_PS2::operator>>(unsigned short& value) {
  return Read(value);
}
auSIFTransport_PS2& auSIFTransport_PS2::operator>>(qorString& text) {
  unsigned short length = 0;
  *this >> length;
  const int field = m_mode == auSIFTransportMode_Immediate ? auDriverFormat::kResultStringField : length;
  // The length comes from the driver, so it is checked before that many characters are copied.
  if (length > field) auSIFTransportImpl::Overrun("result string", m_command, m_resultCursor - m_resultBase, length);
  // The whole field is consumed whatever the length, which leaves the cursor where Require placed
  // the next result.
  const std::uint8_t* characters = TakeResult(1, field);
  text.assign(reinterpret_cast<const char*>(characters), length);
  return *this;
}
