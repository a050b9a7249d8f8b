/*
 * Passes calls on to a wrapped stream that the decorator points to and does not copy, so that
 * stream must outlive it. The good flag and the position are the wrapped stream's, so a change
 * made through either object shows in both. Typed reads return the decorator, which keeps a chain
 * of calls on the outer object.
 */
#include "files/PK_StreamDecorator.h"

// The binary and input modes are taken from the wrapped stream here, at construction.
pkStreamDecorator::pkStreamDecorator(pkStream& stream) : pkStream(stream.Binary(), stream.Input()), m_stream(&stream) {}

bool pkStreamDecorator::Eof() const {
  return m_stream->Eof();
}

bool pkStreamDecorator::Good() const {
  return m_stream->Good();
}

void pkStreamDecorator::SetGood(bool good) {
  m_stream->SetGood(good);
}

pkErrorCode pkStreamDecorator::LastError() const {
  return m_stream->LastError();
}

pkStream& pkStreamDecorator::Serialise(char& value) {
  // The wrapped stream's return value is dropped: handing it on would let the next call in a chain
  // bypass a derived class such as pkSerialiser.
  m_stream->Serialise(value);
  return *this;
}

pkStream& pkStreamDecorator::Serialise(signed char& value) {
  m_stream->Serialise(value);
  return *this;
}

pkStream& pkStreamDecorator::Serialise(unsigned char& value) {
  m_stream->Serialise(value);
  return *this;
}

pkStream& pkStreamDecorator::Serialise(short& value) {
  m_stream->Serialise(value);
  return *this;
}

pkStream& pkStreamDecorator::Serialise(unsigned short& value) {
  m_stream->Serialise(value);
  return *this;
}

pkStream& pkStreamDecorator::Serialise(int& value) {
  m_stream->Serialise(value);
  return *this;
}

pkStream& pkStreamDecorator::Serialise(unsigned int& value) {
  m_stream->Serialise(value);
  return *this;
}

pkStream& pkStreamDecorator::Serialise(long& value) {
  m_stream->Serialise(value);
  return *this;
}

pkStream& pkStreamDecorator::Serialise(unsigned long& value) {
  m_stream->Serialise(value);
  return *this;
}

pkStream& pkStreamDecorator::Serialise(float& value) {
  m_stream->Serialise(value);
  return *this;
}

pkStream& pkStreamDecorator::Serialise(double& value) {
  m_stream->Serialise(value);
  return *this;
}

pkStream& pkStreamDecorator::Serialise(bool& value) {
  m_stream->Serialise(value);
  return *this;
}

pkStream& pkStreamDecorator::Serialise(void* buffer, int size) {
  // Size 0 goes through unchanged and still means a word, so the buffer then needs room for
  // kWordBufferSize bytes.
  m_stream->Serialise(buffer, size);
  return *this;
}

bool pkStreamDecorator::Seek(int position) {
  return m_stream->Seek(position);
}

int pkStreamDecorator::Tell() {
  return m_stream->Tell();
}

pkStream& pkStreamDecorator::SerialiseData(void* buffer, int size) {
  m_stream->SerialiseData(buffer, size);
  return *this;
}

void pkStreamDecorator::SetPrecision(int digits, int decimals) {
  // pkSerialiser::BeginBlock sends -1, -1 to the same wrapped stream, so a precision set before a
  // block does not carry into it.
  m_stream->SetPrecision(digits, decimals);
}

void pkStreamDecorator::GetPrecision(int& digits, int& decimals) {
  m_stream->GetPrecision(digits, decimals);
}

qorString pkStreamDecorator::FileName() const {
  return m_stream->FileName();
}
