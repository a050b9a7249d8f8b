// A binary stream over a block of memory that stays the caller's.
#pragma once
#include "files/PK_BinaryInputStream.h"
#include "files/PK_MemoryStream.h"

class pkBinaryMemoryInputStream : public pkBinaryInputStream, public pkMemoryStream {
 public:
  pkBinaryMemoryInputStream(const void* data, int size);

  bool Eof() const override;
  pkStream& SerialiseData(void* buffer, int size) override;
  bool Seek(int position) override;
  int Tell() override;
  int Size() override;
  qorString FileName() const override;
};
