// Binary decoding of values: the bytes of each value in the console's little-endian order, no padding or
// tags. A bool is true when its byte, taken as signed, is above 0.
#pragma once
#include "files/PK_InputStream.h"

class pkBinaryInputStream : public pkInputStream {
 public:
  pkStream& Serialise(char& value) override;
  pkStream& Serialise(signed char& value) override;
  pkStream& Serialise(unsigned char& value) override;
  pkStream& Serialise(short& value) override;
  pkStream& Serialise(unsigned short& value) override;
  pkStream& Serialise(int& value) override;
  pkStream& Serialise(unsigned int& value) override;
  pkStream& Serialise(long& value) override;
  pkStream& Serialise(unsigned long& value) override;
  pkStream& Serialise(float& value) override;
  pkStream& Serialise(double& value) override;
  pkStream& Serialise(bool& value) override;
  pkStream& Serialise(void* buffer, int size) override;

 protected:
  pkBinaryInputStream() : pkInputStream(true) {}
};
