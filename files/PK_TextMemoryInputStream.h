// A text stream over a block of memory that stays the caller's, with or without line-end translation.
#pragma once
#include "files/PK_TextInputStream.h"
#include "files/PK_TextMemoryStream.h"

class pkTextMemoryInputStream : public pkTextInputStream, public pkTextMemoryStream {
 public:
  pkTextMemoryInputStream(const void* data, int size, bool translateLineEnds);

  bool Eof() const override;
  pkStream& SerialiseData(void* buffer, int size) override;
  bool Seek(int position) override;
  int Tell() override;
  int Size() override;
  qorString FileName() const override;
};
