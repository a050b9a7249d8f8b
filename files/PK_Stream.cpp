/*
 * Supplies the fallback answers for streams that track no error code, size, precision or name of
 * their own.
 */
#include "files/PK_Stream.h"

pkErrorCode pkStream::LastError() const {
  return pkErrorCode_None;
}

pkStream::~pkStream() = default;

int pkStream::Size() {
  return -1;
}

void pkStream::SetPrecision(int, int) {}

void pkStream::GetPrecision(int& digits, int& decimals) {
  digits = -1;
  decimals = -1;
}

qorString pkStream::FileName() const {
  return "***UNKNOWN***";
}
