// A file over a block of memory that the caller owns: the back end of archives held in memory.
#pragma once
#include "files/PK_FileRep.h"

class pkFileRep_Memory : public pkFileRep {
 public:
  pkFileRep_Memory(const void* data, int size);

  bool Open(const char* name, const char* mode) override;
  bool Close() override;
  int Read(void* buffer, int size, int count) override;
  bool Seek(long offset, pkSeekType type) override;
  long Tell() override;
  long Size() override;
  bool Eof() override;
  virtual bool Open(const void* data, int size);
  virtual int Write(const void* data, int size, int count);

 private:
  const unsigned char* m_data;
  int m_size;
  int m_position;
};
