// A text stream over a block of memory that stays the caller's, with or without line-end translation.
#pragma once
#include "files/PK_TextInputStream.h"
#include "files/PK_TextMemoryStream.h"

class pkTextMemoryInputStream : public pkTextInputStream, public pkTextMemoryStream {
 public:
  pkTextMemoryInputStream(const void* data, int size, bool translateLineEnds);

  int Size() override;
  qorString FileName() const override;

 protected:
  bool EofRaw() const override;
  void ReadRaw(void* buffer, int size) override;
  bool SeekRaw(int position) override;
  int TellRaw() override;
};
