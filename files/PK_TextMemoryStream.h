// A memory block read as text, with or without line-end translation: CR LF is delivered as LF, and LF is
// written as CR LF.
#pragma once
#include "files/PK_MemoryStream.h"

class pkTextMemoryStream : public pkMemoryStream {
 public:
  pkTextMemoryStream(void* data, int size, bool translateLineEnds)
      : pkMemoryStream(data, size), m_translateLineEnds(translateLineEnds) {}

  // A CR before another byte is delivered as it is; a CR that is the block's last byte is not delivered and
  // the read fails.
  bool GetData(void* buffer, int size) override;
  bool SetData(const void* data, int size) override;

 private:
  bool m_translateLineEnds;
};
