// A stream that forwards every operation to a stream it wraps and does not own, so that a class can add
// structure on top of any stream. Its size is unknown.
#pragma once
#include "files/PK_Stream.h"

class pkStreamDecorator : public pkStream {
 public:
  explicit pkStreamDecorator(pkStream& stream);

  bool Eof() const override;
  bool Good() const override;
  void SetGood(bool good) override;
  pkErrorCode LastError() const override;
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
  bool Seek(int position) override;
  int Tell() override;
  pkStream& SerialiseData(void* buffer, int size) override;
  void SetPrecision(int digits, int decimals) override;
  void GetPrecision(int& digits, int& decimals) override;
  qorString FileName() const override;

 protected:
  pkStream* m_stream;
};
