// A sequence of typed values over a file or a block of memory, read as raw little-endian bytes or as
// whitespace-separated text tokens. Every Serialise returns the stream so that reads can be chained; a
// failed read shows only in the good flag.
#pragma once
#include "files/PK_FileRep.h"
#include "files/PK_StreamState.h"
#include "foundation/support/QOR_String.h"

class pkStream : public pkStreamState {
 public:
  virtual bool Eof() const = 0;
  virtual bool Good() const = 0;
  virtual void SetGood(bool good) = 0;
  virtual pkErrorCode LastError() const;
  virtual ~pkStream();
  virtual pkStream& Serialise(char& value) = 0;
  virtual pkStream& Serialise(signed char& value) = 0;
  virtual pkStream& Serialise(unsigned char& value) = 0;
  virtual pkStream& Serialise(short& value) = 0;
  virtual pkStream& Serialise(unsigned short& value) = 0;
  virtual pkStream& Serialise(int& value) = 0;
  virtual pkStream& Serialise(unsigned int& value) = 0;
  virtual pkStream& Serialise(long& value) = 0;
  virtual pkStream& Serialise(unsigned long& value) = 0;
  virtual pkStream& Serialise(float& value) = 0;
  virtual pkStream& Serialise(double& value) = 0;
  virtual pkStream& Serialise(bool& value) = 0;
  // `size` raw bytes; with size 0 a word: in binary the bytes up to a 0 byte, in text up to whitespace.
  // A word fills at most kWordBufferSize bytes with its 0 byte; a longer one makes the stream bad.
  virtual pkStream& Serialise(void* buffer, int size) = 0;
  virtual bool Seek(int position) = 0;
  virtual int Tell() = 0;
  // -1 when unknown.
  virtual int Size();
  virtual pkStream& SerialiseData(void* buffer, int size) = 0;
  virtual void SetPrecision(int digits, int decimals);
  virtual void GetPrecision(int& digits, int& decimals);
  virtual qorString FileName() const;

  explicit operator bool() const { return Good(); }

  // The buffer that word reads fill, as every reader of words gives it.
  static constexpr int kWordBufferSize = 128;

 protected:
  pkStream(bool binary, bool input) : pkStreamState(binary, input) {}
};
