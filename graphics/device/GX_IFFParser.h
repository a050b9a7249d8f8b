// Reads the chunk headers of an interchange-format file from a binary stream, in either byte order: once
// the swap flag is set every 32-bit field is byte-reversed as it is read; raw bytes never are.
#pragma once
#include <cstdint>

class pkStream;

class IFFParser {
 public:
  struct Form {
    std::uint32_t identifier;
    std::uint32_t size;
    std::uint32_t type;
  };

  // The stream stays the caller's.
  explicit IFFParser(pkStream* stream) : m_stream(stream) {}
  virtual ~IFFParser() = default;

  Form GetForm();
  std::uint32_t ReadUInt32();
  // False when the stream could not deliver every byte.
  bool ReadUInt8(void* destination, int count);
  // Skips bytes forwards; false when they are not there.
  bool Skip(std::uint32_t count);
  // The stream has delivered everything asked of it so far.
  bool Good() const;
  int Tell() const;
  // Bytes in the stream, -1 when unknown.
  int Size() const;

  void SetSwap(bool swap) { m_swap = swap; }
  bool GetSwap() const { return m_swap; }
  pkStream* GetStream() const { return m_stream; }

  static std::uint32_t Swap(std::uint32_t value);

 private:
  pkStream* m_stream;
  bool m_swap = false;
};
