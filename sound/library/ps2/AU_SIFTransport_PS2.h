// Marshals one RPC of the sound driver: arguments written into the client's argument buffer, results
// declared before the call and read back after it, little-endian with each type's alignment.
#pragma once
#include "foundation/support/QOR_String.h"
#include "sound/library/ps2/AU_DriverFormat_PS2.h"

#include <cstdint>

enum auSIFTransportMode : int {
  auSIFTransportMode_Immediate = 0,
  auSIFTransportMode_Batch = 1,
};

class auSIFTransport_PS2 {
 public:
  // Immediate mode uses the RPC client's two buffers; batch mode leaves them unset; any other mode is fatal.
  explicit auSIFTransport_PS2(auSIFTransportMode mode);
  auSIFTransport_PS2(const auSIFTransport_PS2&) = delete;
  auSIFTransport_PS2& operator=(const auSIFTransport_PS2&) = delete;

  void BeginCommand(auSIFCommand command);

  // Every write is checked against the argument buffer; one that would pass its end is fatal.
  auSIFTransport_PS2& operator<<(bool value);
  auSIFTransport_PS2& operator<<(unsigned short value);
  auSIFTransport_PS2& operator<<(int value);
  auSIFTransport_PS2& operator<<(unsigned int value);
  auSIFTransport_PS2& operator<<(float value);
  // Main-memory addresses travel as 32-bit bus addresses.
  auSIFTransport_PS2& operator<<(const void* pointer);
  auSIFTransport_PS2& operator<<(auSIFCommand command);
  auSIFTransport_PS2& operator<<(const qorString& text);
  // A literal would otherwise travel as its address.
  auSIFTransport_PS2& operator<<(const char* text) = delete;

  template <typename T>
  void Require();

  void ExecuteCommand();
  void WaitUntilCommandIsComplete();

  // Every read is checked against the declared results and the result buffer.
  auSIFTransport_PS2& operator>>(int& value);
  auSIFTransport_PS2& operator>>(unsigned int& value);
  auSIFTransport_PS2& operator>>(unsigned short& value);
  auSIFTransport_PS2& operator>>(qorString& text);

  int GetArgumentSize() const { return static_cast<int>(m_argumentCursor - m_argumentBase); }
  int GetRequiredResultSize() const { return static_cast<int>(m_resultRequired - m_resultBase); }
  bool IsExecuted() const { return m_executed; }

 private:
  std::uint8_t* ReserveArgument(int alignment, int size);
  const std::uint8_t* TakeResult(int alignment, int size);
  void RequireBytes(int alignment, int size);
  template <typename T>
  auSIFTransport_PS2& Write(int alignment, T value);
  template <typename T>
  auSIFTransport_PS2& Read(T& value);

  auSIFCommand m_command;
  auSIFTransportMode m_mode;
  bool m_executed;
  std::uint8_t* m_argumentBase;
  std::uint8_t* m_argumentEnd;
  std::uint8_t* m_argumentCursor;
  std::uint8_t* m_resultBase;
  std::uint8_t* m_resultRequired;
  std::uint8_t* m_resultCursor;
};

template <>
void auSIFTransport_PS2::Require<int>();
template <>
void auSIFTransport_PS2::Require<unsigned int>();
template <>
void auSIFTransport_PS2::Require<unsigned short>();
template <>
void auSIFTransport_PS2::Require<qorString>();
