// A block serialiser that writes, for tests of the engine's write paths (the engine itself only reads):
// the same calls a class makes to read its data produce bytes that the reading serialiser reads back, in
// the binary form ("PAKL", block headers, patched sizes) or the tab-indented text form.
#pragma once
#include "files/PK_Serialiser.h"

#include <memory>
#include <string>

class tsWritingSerialiser : public pkSerialiser {
 public:
  explicit tsWritingSerialiser(bool binary);
  ~tsWritingSerialiser() override;

  // What was written so far.
  const std::string& Bytes() const;

  using pkSerialiser::BeginBlock;
  using pkSerialiser::EndBlock;
  bool Good() const override { return true; }
  int Tell() override;
  int Size() override { return Tell(); }
  void SetPrecision(int digits, int decimals) override;
  void GetPrecision(int& digits, int& decimals) override;
  pkSerialiser& Serialise(char& value) override;
  pkSerialiser& Serialise(signed char& value) override;
  pkSerialiser& Serialise(unsigned char& value) override;
  pkSerialiser& Serialise(short& value) override;
  pkSerialiser& Serialise(unsigned short& value) override;
  pkSerialiser& Serialise(int& value) override;
  pkSerialiser& Serialise(unsigned int& value) override;
  pkSerialiser& Serialise(long& value) override;
  pkSerialiser& Serialise(unsigned long& value) override;
  pkSerialiser& Serialise(float& value) override;
  pkSerialiser& Serialise(double& value) override;
  pkSerialiser& Serialise(bool& value) override;
  pkStream& SerialiseData(void* buffer, int size) override;
  pkSerialiser& BeginBlock(const char* name, qorString* instance) override;
  pkSerialiser& EndBlock(const char* comment) override;
  bool BlockEnded() override { return true; }
  pkSerialiser& TextFormatting(const char* text) override;
  pkSerialiser& TextLabel(const char* label) override;
  pkSerialiser& TextNewLine() override;
  pkSerialiser& BinaryData(void* buffer, int size) override;
  pkSerialiser& StringData(qorString& string) override;
  // Unquoted in text; as a string in binary.
  pkSerialiser& Word(qorString& word) override;
  // Text: "// ", the text and a line end after the value; binary: nothing.
  pkSerialiser& Comment(const char* text) override;

 private:
  struct Output;
  tsWritingSerialiser(bool binary, std::unique_ptr<Output> output);
  template <typename T, typename Text>
  pkSerialiser& WriteNumber(T value, Text asText, const char* format);

  std::unique_ptr<Output> m_output;
};
