/*
 * Turns serialising calls into bytes held in one growing string, either raw binary or indented
 * text, with the form fixed at construction. Values go through WriteNumber or StringData, and
 * blocks wrap them: BeginBlock and EndBlock must pair up, since they share a stack of size
 * positions in binary and an indent depth in text. In text, a pending-separator flag decides
 * whether the next piece needs a space before it.
 */
#include "tests/support/TS_WritingSerialiser.h"

#include <cstdio>
#include <cstring>
#include <vector>

// The bytes written and the layout state of the text form. As a stream it exists only for the reading
// serialiser's constructor, whose check of the binary form's "PAKL" it answers.
struct tsWritingSerialiser::Output : public pkStream {
  // The binary marker is part of the output, so Tell gives 4 before anything is written; the text
  // form starts empty.
  explicit Output(bool binary) : pkStream(binary, false) {
    if (binary) bytes = "PAKL";
  }

  bool Eof() const override { return false; }
  bool Good() const override { return true; }
  void SetGood(bool) override {}
  // These stream overloads leave their argument untouched. Values being written don't pass through
  // them but through the serialiser's own overloads.
  pkStream& Serialise(char&) override { return *this; }
  pkStream& Serialise(signed char&) override { return *this; }
  pkStream& Serialise(unsigned char&) override { return *this; }
  pkStream& Serialise(short&) override { return *this; }
  pkStream& Serialise(unsigned short&) override { return *this; }
  pkStream& Serialise(int&) override { return *this; }
  pkStream& Serialise(unsigned int&) override { return *this; }
  pkStream& Serialise(long&) override { return *this; }
  pkStream& Serialise(unsigned long&) override { return *this; }
  pkStream& Serialise(float&) override { return *this; }
  pkStream& Serialise(double&) override { return *this; }
  pkStream& Serialise(bool&) override { return *this; }
  pkStream& Serialise(void*, int) override { return *this; }
  bool Seek(int) override { return false; }
  int Tell() override { return static_cast<int>(bytes.size()); }
  pkStream& SerialiseData(void* buffer, int size) override {
    // Only a four-byte request is answered; for another size the buffer stays as the caller had
    // it.
    if (size == 4) std::memcpy(buffer, "PAKL", 4);
    return *this;
  }

  template <typename T>
  void Raw(const T& value) {
    // Copies the value's memory as it lies, in the host's byte order and with no alignment
    // padding, so the type's size sets the field's size.
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
  }

  // Text: a token the reader ends at the next whitespace, so a separator follows it unless whitespace does.
  void Text(const char* text) {
    // Leaving early on empty text keeps a pending separator pending, and keeps strchr from
    // matching its own terminator below.
    if (text == nullptr || *text == 0) return;
    // Tokens 1 and 2 come out as "1 2", while a token followed by a line end gets no trailing
    // space.
    if (separatorDue && !std::strchr(" \t\n", *text)) bytes += ' ';
    separatorDue = false;
    for (const char* p = text; *p; ++p) {
      bytes += *p;
      // Indentation is written right after the line end, so a change of indent must come before
      // the newline it is meant to affect.
      if (*p == '\n') bytes.append(static_cast<std::size_t>(indent), '\t');
    }
  }
  void Token(const char* text) {
    Text(text);
    separatorDue = true;
  }
  template <typename T>
  void Number(T value, const char* format) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    Token(text);
  }

  std::string bytes;
  // Where each open binary block's size field starts, innermost last. Offsets are kept because the
  // string may move its storage as it grows.
  std::vector<std::size_t> sizeFields;
  int indent = 0;
  int labelWidth = pkSerialiser::kDefaultLabelWidth;
  int digits = -1;
  int decimals = -1;
  bool separatorDue = false;
};

tsWritingSerialiser::tsWritingSerialiser(bool binary) : tsWritingSerialiser(binary, std::make_unique<Output>(binary)) {}

// The base is constructed before m_output, so the stream must already exist and is passed by
// reference from the parameter. Moving the pointer afterwards changes the owner, not the object's
// address.
tsWritingSerialiser::tsWritingSerialiser(bool, std::unique_ptr<Output> output)
    : pkSerialiser(*output), m_output(std::move(output)) {}

// Defined here because destroying the unique_ptr needs the complete Output type.
tsWritingSerialiser::~tsWritingSerialiser() = default;

const std::string& tsWritingSerialiser::Bytes() const {
  return m_output->bytes;
}

int tsWritingSerialiser::Tell() {
  return static_cast<int>(m_output->bytes.size());
}

void tsWritingSerialiser::SetPrecision(int digits, int decimals) {
  // Stored only for GetPrecision to hand back; numbers print with the fixed formats given to
  // WriteNumber.
  m_output->digits = digits;
  m_output->decimals = decimals;
}

void tsWritingSerialiser::GetPrecision(int& digits, int& decimals) {
  digits = m_output->digits;
  decimals = m_output->decimals;
}

// Raw bytes in binary; in text, the value as `format` prints `asText`.
template <typename T, typename Text>
pkSerialiser& tsWritingSerialiser::WriteNumber(T value, Text asText, const char* format) {
  // The value keeps its own type for the raw bytes, while the text argument is already widened to
  // match the printf format.
  if (Binary()) {
    m_output->Raw(value);
  } else {
    m_output->Number(asText, format);
  }
  return *this;
}

pkSerialiser& tsWritingSerialiser::Serialise(char& value) {
  // The cast makes text show the number, so 'A' is written as 65 and not as a letter.
  return WriteNumber(value, static_cast<int>(value), "%d");
}
pkSerialiser& tsWritingSerialiser::Serialise(signed char& value) {
  return WriteNumber(value, static_cast<int>(value), "%d");
}
pkSerialiser& tsWritingSerialiser::Serialise(unsigned char& value) {
  return WriteNumber(value, static_cast<unsigned>(value), "%u");
}
pkSerialiser& tsWritingSerialiser::Serialise(short& value) {
  return WriteNumber(value, static_cast<int>(value), "%d");
}
pkSerialiser& tsWritingSerialiser::Serialise(unsigned short& value) {
  return WriteNumber(value, static_cast<unsigned>(value), "%u");
}
pkSerialiser& tsWritingSerialiser::Serialise(int& value) {
  return WriteNumber(value, value, "%d");
}
pkSerialiser& tsWritingSerialiser::Serialise(unsigned int& value) {
  return WriteNumber(value, value, "%u");
}
pkSerialiser& tsWritingSerialiser::Serialise(long& value) {
  return WriteNumber(value, value, "%ld");
}
pkSerialiser& tsWritingSerialiser::Serialise(unsigned long& value) {
  return WriteNumber(value, value, "%lu");
}
pkSerialiser& tsWritingSerialiser::Serialise(float& value) {
  // Nine significant digits bring back the same float, as 17 do for a double: 0.1f prints as
  // 0.100000001.
  return WriteNumber(value, static_cast<double>(value), "%.9g");
}
pkSerialiser& tsWritingSerialiser::Serialise(double& value) {
  return WriteNumber(value, value, "%.17g");
}
pkSerialiser& tsWritingSerialiser::Serialise(bool& value) {
  if (Binary()) {
    // Writes one byte, whatever size the compiler gives bool.
    m_output->Raw(static_cast<unsigned char>(value ? 1 : 0));
  } else {
    m_output->Token(value ? "true" : "false");
  }
  return *this;
}

pkStream& tsWritingSerialiser::SerialiseData(void* buffer, int size) {
  // Appends the bytes unchanged in both forms, without separator, quoting or indentation.
  m_output->bytes.append(static_cast<const char*>(buffer), static_cast<std::size_t>(size));
  return *this;
}

pkSerialiser& tsWritingSerialiser::BeginBlock(const char* name, qorString* instance) {
  const bool named = instance != nullptr && !instance->empty();
  // An unnamed block has no header, as the reader expects: only its size, or its opening brace.
  if (name == nullptr || *name == 0) {
    if (Binary()) {
      // The position is noted before the zero placeholder is written, so EndBlock can overwrite
      // exactly those four bytes.
      m_output->sizeFields.push_back(m_output->bytes.size());
      m_output->Raw(std::int32_t{0});
    } else {
      m_output->separatorDue = false;
      m_output->Text("{");
      // Raised before the newline, so the block's first line is already indented one tab deeper.
      ++m_output->indent;
      m_output->Text("\n");
    }
  } else if (Binary()) {
    m_output->bytes += '~';
    m_output->bytes += name;
    // Appending a C string leaves out its terminator, so it is added by hand; the byte after it
    // tells whether an instance name follows.
    m_output->bytes += '\0';
    m_output->bytes += static_cast<char>(named ? 1 : 0);
    if (named) StringData(*instance);
    m_output->sizeFields.push_back(m_output->bytes.size());
    m_output->Raw(std::int32_t{0});
  } else {
    m_output->Text("~");
    m_output->bytes += name;
    if (named) {
      m_output->bytes += ' ';
      StringData(*instance);
    }
    m_output->separatorDue = false;
    m_output->Text("\n{");
    ++m_output->indent;
    m_output->Text("\n");
  }
  m_output->labelWidth = kDefaultLabelWidth;
  return *this;
}

pkSerialiser& tsWritingSerialiser::EndBlock(const char*) {
  if (Binary()) {
    const std::size_t field = m_output->sizeFields.back();
    m_output->sizeFields.pop_back();
    // The size includes its own field: an empty block gives 4, and one holding a single int gives
    // 8.
    const auto size = static_cast<std::int32_t>(m_output->bytes.size() - field);
    std::memcpy(&m_output->bytes[field], &size, sizeof size);
    return *this;
  }
  // The closing brace sits one tab left of the block's content, on a line of its own.
  std::string& bytes = m_output->bytes;
  while (!bytes.empty() && bytes.back() == '\t') bytes.pop_back();
  // The tabs removed above were written for the block's content. If a value ended without a line
  // end, one is added, so the brace never shares its line.
  if (!bytes.empty() && bytes.back() != '\n') bytes += '\n';
  --m_output->indent;
  bytes.append(static_cast<std::size_t>(m_output->indent), '\t');
  m_output->separatorDue = false;
  m_output->Text("}\n");
  return *this;
}

pkSerialiser& tsWritingSerialiser::TextFormatting(const char* text) {
  if (!Binary()) m_output->Text(text);
  return *this;
}

pkSerialiser& tsWritingSerialiser::TextLabel(const char* label) {
  if (Binary() || label == nullptr) return *this;
  m_output->Text(label);
  const int length = static_cast<int>(std::strlen(label));
  // A label as wide as the column or wider still gets one space. With a width of 16, a 9-character
  // label gets 7. The padding also separates the value, as no separator is pending after Text.
  const int padding = length < m_output->labelWidth ? m_output->labelWidth - length : 1;
  m_output->bytes.append(static_cast<std::size_t>(padding), ' ');
  return *this;
}

pkSerialiser& tsWritingSerialiser::TextNewLine() {
  return TextFormatting("\n");
}

pkSerialiser& tsWritingSerialiser::BinaryData(void* buffer, int size) {
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  if (Binary()) {
    m_output->bytes.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    return *this;
  }
  // Rounds up to rows of 32 bytes: 32 bytes give one row and 33 give two. A size of 0 gives one
  // empty row, because -1 / 32 is 0.
  const int lines = (size - 1) / 32 + 1;
  for (int line = 0; line < lines; ++line) {
    m_output->Text("\n");
    for (int i = line * 32; i < size && i < (line + 1) * 32; ++i) {
      char hex[3];
      // The bytes are read as unsigned, so 0xF0 prints as F0; a negative char would widen to more
      // digits than the buffer holds.
      std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
      m_output->bytes += hex;
    }
  }
  m_output->Text("\n");
  return *this;
}

pkSerialiser& tsWritingSerialiser::Word(qorString& word) {
  if (Binary()) return StringData(word);
  // No separator is left pending after a word, so the caller writes the whitespace that ends it.
  m_output->Text(word.c_str());
  return *this;
}

pkSerialiser& tsWritingSerialiser::Comment(const char* text) {
  if (Binary()) return *this;
  m_output->Text(" // ");
  if (text != nullptr) m_output->bytes += text;
  m_output->Text("\n");
  return *this;
}

pkSerialiser& tsWritingSerialiser::StringData(qorString& string) {
  if (Binary()) {
    // Binary strings carry a 32-bit length and no terminator.
    m_output->Raw(static_cast<std::int32_t>(string.size()));
    m_output->bytes.append(string.data(), string.size());
    return *this;
  }
  // Starting from the quote means an empty string still writes a pair of quotes, where Text would
  // skip empty input.
  std::string quoted = "\"";
  for (char c : string) {
    if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (c == '\\') {
      quoted += "\\\\";
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  m_output->Token(quoted.c_str());
  return *this;
}
