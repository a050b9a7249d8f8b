// Text decoding of values: whitespace-separated tokens read one byte at a time. Numbers go through the C
// library's conversions (base 0: "0x1F" is hexadecimal, "010" octal), bools are "true" or "false".
#pragma once
#include "files/PK_InputStream.h"

class pkTextInputStream : public pkInputStream {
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

  // A number token holds at most this many characters.
  static constexpr int kMaximumTokenLength = 127;

 protected:
  pkTextInputStream() : pkInputStream(false) {}

 private:
  // Reads a whitespace-delimited token of at most `capacity` - 1 characters into `token`, 0-terminated. A
  // newline that ends it stays unread when `keepNewLine` is set. False (stream bad) when it is longer.
  bool ReadToken(char* token, int capacity, bool keepNewLine);
  std::int32_t ReadSigned();
  std::uint32_t ReadUnsigned();
};
