// The disk back end that reads (and, for tools, writes) through the IOP's file I/O: the development host's
// "host0:" device, or the disc's "cdrom0:" when the program's own disc reader is not running. One buffer
// per file; large reads bypass it in whole multiples of its size.
#pragma once
#include "files/PK_FileRep.h"

// Size of every file's buffer in bytes.
extern int g_PFSbufferSize;

class pkFileRepPFS : public pkFileRep {
 public:
  pkFileRepPFS() = default;
  ~pkFileRepPFS() override;

  bool Open(const char* name, const char* mode) override;
  bool Close() override;
  int Read(void* buffer, int size, int count) override;
  bool ReadReq(void* buffer, int size, int count) override;
  bool ReadReqComplete(int& bytes) override;
  bool Seek(long offset, pkSeekType type) override;
  long Tell() override;
  long Size() override;
  bool Eof() override;
  virtual int Write(const void* data, int size, int count);
  virtual bool Flush();

 private:
  int BufferedRead(char* out, int bytes);
  int BufferedWrite(const char* data, int bytes);
  void FillBuffer();
  bool WriteOut(const char* data, int bytes);

  int m_descriptor = -1;
  int m_size = 0;
  int m_transferBytes = 0;
  bool m_writing = false;
  bool m_binary = false;
  bool m_appending = false;
  void* m_bufferBlock = nullptr;  // as allocated; m_buffer is its 64-byte aligned start
  char* m_buffer = nullptr;
  int m_bufferSize = 0;
  int m_bufferPosition = 0;
  int m_bufferBase = 0;
  int m_bufferFill = 0;  // bytes the last fill delivered
};
