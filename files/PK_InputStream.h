// A stream that reads: good from construction until a read comes up short, a seek fails or a token is
// rejected.
#pragma once
#include "files/PK_Stream.h"

class pkInputStream : public pkStream {
 public:
  bool Good() const override { return m_good; }
  void SetGood(bool good) override { m_good = good; }

 protected:
  explicit pkInputStream(bool binary) : pkStream(binary, true) {}

  // One byte through SerialiseData; false when this read fails. A stream that is bad already still reads
  // (and stays bad): the flag only records that something went wrong.
  bool ReadByte(char& c) {
    const bool wasGood = m_good;
    m_good = true;
    SerialiseData(&c, 1);
    const bool read = m_good;
    m_good = wasGood && read;
    return read;
  }

  bool m_good = true;
};
