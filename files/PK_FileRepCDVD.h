// The disc back end of pkFile: reads a file of the disc through the program's own disc reader, either
// through a double-buffered read-ahead of two 32 KB halves or by unbuffered background reads straight into
// the caller's memory.
#pragma once
#include "files/PK_CDVDReader.h"
#include "files/PK_FileRep.h"

#include <cstddef>
#include <cstdint>

class pkFileRepCDVD : public pkFileRep {
 public:
  static constexpr int kHalfSize = 32768;
  static constexpr int kHalfSectors = kHalfSize / pkCDSectorSize;
  static constexpr int kBufferAlignment = 64;

  pkFileRepCDVD();
  ~pkFileRepCDVD() override;

  // The read requests inside travel to the IOP by their 32-bit addresses, so the object always comes from
  // the engine's heap, whatever the program's global operators are.
  static void* operator new(std::size_t size);
  static void operator delete(void* pointer);

  // Mode letters, last to first: "p" ignored, "n" unbuffered (binary only), "r", "t" text, "b" binary;
  // anything else fails with error 6. A name without a device is taken from the data root and the current
  // directory. Not on the disc: error 8.
  bool Open(const char* name, const char* mode) override;
  bool Close() override;
  int Read(void* buffer, int size, int count) override;
  // Unbuffered only: starts a background read of size * count bytes into a 64-byte aligned buffer, a
  // multiple of 2,048 bytes long, when none is pending.
  bool ReadReq(void* buffer, int size, int count) override;
  // False while the background read is pending (a poll point).
  bool ReadReqComplete(int& bytes) override;
  bool Seek(long offset, pkSeekType type) override;
  long Tell() override;
  long Size() override;
  bool Eof() override;
  // The disc is read-only: fatal.
  virtual int Write(const void* data, int size, int count);

 private:
  friend struct pkFileRepCDVDTesting;

  int DoBufferedRead(std::uint8_t* buffer, int bytes);
  void RequestNextHalf();
  void PointHalfAt(int half, int sector);
  void WaitForHalf(int half);
  bool StartBackgroundRead(void* buffer, int length);
  bool BackgroundReadPending() const;
  // A poll point while the read is pending.
  bool BackgroundReadComplete();
  bool FinishBackgroundRead(int& bytes);
  long TargetOf(long offset, pkSeekType type);

  int m_firstSector;
  int m_size;
  bool m_binary;
  bool m_unbuffered;
  bool m_open;
  int m_backgroundBytes;
  // Buffered: the two halves of the read-ahead. Unbuffered: the first reads the whole sectors into the
  // caller's memory, the second a file's last partial sector into the tail buffer.
  pkCDReadRequest m_request[2];
  void* m_bufferBlock;
  std::uint8_t* m_buffer;
  // Unbuffered: bytes of the tail sector still to be copied to the caller, and where.
  int m_tailBytes;
  std::uint8_t* m_tailDestination;
  int m_offset;  // within the current half; the file position when unbuffered
  int m_currentHalf;
};
