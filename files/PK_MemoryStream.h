// The part of a memory stream that walks a block the stream does not own.
#pragma once

class pkMemoryStream {
 public:
  pkMemoryStream(void* data, int size);
  virtual ~pkMemoryStream();

  // Copies the smaller of `size` and the bytes left; true only when all `size` bytes were there.
  virtual bool GetData(void* buffer, int size);
  // Writes into the block the same way.
  virtual bool SetData(const void* data, int size);

  // What memory streams give as their file name.
  static constexpr const char kStreamName[] = "***MEMORY STREAM***";

 protected:
  // Position clamped to the block.
  void SeekMemory(int position);
  int TellMemory() const { return static_cast<int>(m_current - m_start); }
  int SizeMemory() const { return static_cast<int>(m_end - m_start); }
  bool EofMemory() const { return m_current >= m_end; }

  unsigned char* m_start;
  unsigned char* m_current;
  unsigned char* m_end;
};
