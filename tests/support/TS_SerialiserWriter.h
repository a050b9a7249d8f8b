// Writes serialiser files in either form for tests, fuzz seeds and benchmarks (the engine only reads them):
// the binary form with "PAKL", block headers and patched sizes, or the tab-indented text form with labels
// padded to the label width. Header-only, so programs that do not link the test support can use it.
#pragma once
#include "files/PK_SerialiserFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace ts {

class SerialiserWriter {
 public:
  explicit SerialiserWriter(bool binary) : m_binary(binary) {
    if (m_binary) m_out.assign(pkSerialiserFormat::kMagic, pkSerialiserFormat::kMagicSize);
  }

  // "~Type" and, when given, the instance name; then "{" on its own line in text.
  SerialiserWriter& BeginBlock(const std::string& type, const std::string* instance = nullptr) {
    if (m_binary) {
      m_out += pkSerialiserFormat::kBlockHeaderMark;
      m_out += type;
      m_out += '\0';
      m_out += static_cast<char>(instance ? 1 : 0);
      if (instance) BinaryString(*instance);
      m_sizeFields.push_back(m_out.size());
      Raw<std::int32_t>(0);
    } else {
      Tabs();
      m_out += pkSerialiserFormat::kBlockHeaderMark + type;
      if (instance) m_out += " " + Quote(*instance);
      m_out += "\n";
      Tabs();
      m_out += pkSerialiserFormat::kBlockOpen;
      m_out += '\n';
      ++m_depth;
    }
    return *this;
  }

  SerialiserWriter& EndBlock() {
    if (m_binary) {
      std::size_t field = m_sizeFields.back();
      m_sizeFields.pop_back();
      std::int32_t size = static_cast<std::int32_t>(m_out.size() - field);
      std::memcpy(&m_out[field], &size, sizeof size);
    } else {
      --m_depth;
      Tabs();
      m_out += pkSerialiserFormat::kBlockClose;
      m_out += '\n';
    }
    return *this;
  }

  // Starts an item line: the label padded with spaces to the width (at least one space).
  SerialiserWriter& Label(const std::string& label) {
    if (m_binary) return *this;
    Tabs();
    m_out += label;
    m_out.append(label.size() < static_cast<std::size_t>(m_labelWidth) ? m_labelWidth - label.size() : 1, ' ');
    m_lineStarted = false;
    return *this;
  }

  SerialiserWriter& NewLine() {
    if (!m_binary) m_out += "\n";
    m_lineStarted = false;
    return *this;
  }

  SerialiserWriter& Int(std::int32_t value) { return Number<std::int32_t>(value, std::to_string(value)); }
  SerialiserWriter& UInt(std::uint32_t value) { return Number<std::uint32_t>(value, std::to_string(value)); }
  SerialiserWriter& Short(std::int16_t value) { return Number<std::int16_t>(value, std::to_string(value)); }
  SerialiserWriter& UShort(std::uint16_t value) { return Number<std::uint16_t>(value, std::to_string(value)); }
  SerialiserWriter& Char(std::int8_t value) { return Number<std::int8_t>(value, std::to_string(value)); }
  SerialiserWriter& Long(std::int64_t value) { return Number<std::int64_t>(value, std::to_string(value)); }
  SerialiserWriter& Float(float value) { return Number<float>(value, Format("%.9g", value)); }
  SerialiserWriter& Double(double value) { return Number<double>(value, Format("%.17g", value)); }
  SerialiserWriter& Bool(bool value) {
    if (m_binary) return Raw<std::uint8_t>(value ? 1 : 0);
    return Token(value ? "true" : "false");
  }

  // Quoted with escapes in text (a double quote cannot be written), length and bytes in binary.
  SerialiserWriter& String(const std::string& value) {
    if (m_binary) {
      BinaryString(value);
      return *this;
    }
    return Token(Quote(value));
  }

  SerialiserWriter& Word(const std::string& value) {
    if (m_binary) {
      BinaryString(value);
      return *this;
    }
    return Token(value);
  }

  // Raw bytes in binary; in text, lines of 32 bytes in upper-case hexadecimal, each on its own line, and the
  // item's line ended after the last one.
  SerialiserWriter& BinaryData(const void* data, int size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (m_binary) {
      m_out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
      return *this;
    }
    constexpr int kPerLine = pkSerialiserFormat::kBinaryDataBytesPerLine;
    const int lines = (size - 1) / kPerLine + 1;
    for (int line = 0; line < lines; ++line) {
      m_out += "\n";
      Tabs();
      for (int i = line * kPerLine; i < size && i < (line + 1) * kPerLine; ++i) m_out += Format("%02X", bytes[i]);
    }
    m_out += "\n";
    return *this;
  }

  SerialiserWriter& Comment(const std::string& text) {
    if (m_binary) return *this;
    Tabs();
    m_out += "// " + text + "\n";
    return *this;
  }

  // Text: starts an unlabelled line at the block's indentation, as readers that skip blocks by their
  // indentation need it.
  SerialiserWriter& Indent() {
    if (!m_binary) Tabs();
    return *this;
  }

  // Text typed as it stands (for fixtures the writer has no call for).
  SerialiserWriter& Text(const std::string& text) {
    if (!m_binary) m_out += text;
    return *this;
  }

  // Another file of the same form written into this one where a block stands: in binary its bytes after the
  // file's opening mark, in text its lines indented as the blocks open here (text readers skip blocks by their
  // indentation).
  SerialiserWriter& Embedded(const std::string& file) {
    if (m_binary) {
      m_out.append(file, pkSerialiserFormat::kMagicSize, std::string::npos);
      return *this;
    }
    const std::string tabs(static_cast<std::size_t>(m_depth), '\t');
    for (std::size_t at = 0; at < file.size();) {
      const std::size_t end = std::min(file.find('\n', at), file.size() - 1) + 1;
      if (end - at > 1) m_out += tabs;
      m_out.append(file, at, end - at);
      at = end;
    }
    return *this;
  }

  SerialiserWriter& SetLabelWidth(int width) {
    m_labelWidth = width;
    return *this;
  }

  const std::string& Bytes() const { return m_out; }
  bool Binary() const { return m_binary; }
  // The blocks open: the text form's indentation of the next line.
  int Depth() const { return m_depth; }

 private:
  template <typename T>
  SerialiserWriter& Raw(T value) {
    m_out.append(reinterpret_cast<const char*>(&value), sizeof value);
    return *this;
  }

  template <typename T>
  SerialiserWriter& Number(T value, const std::string& text) {
    if (m_binary) return Raw<T>(value);
    return Token(text);
  }

  SerialiserWriter& Token(const std::string& text) {
    if (m_lineStarted) m_out += " ";
    m_out += text;
    m_lineStarted = true;
    return *this;
  }

  void BinaryString(const std::string& value) {
    Raw<std::int32_t>(static_cast<std::int32_t>(value.size()));
    m_out += value;
  }

  void Tabs() { m_out.append(static_cast<std::size_t>(m_depth), '\t'); }

  static std::string Quote(const std::string& value) {
    std::string out = "\"";
    for (char c : value) {
      switch (c) {
        case '\n':
          out += "\\n";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\\':
          out += "\\\\";
          break;
        default:
          out += c;
          break;
      }
    }
    return out + "\"";
  }

  template <typename T>
  static std::string Format(const char* format, T value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
  }

  bool m_binary;
  std::string m_out;
  std::vector<std::size_t> m_sizeFields;
  int m_depth = 0;
  int m_labelWidth = pkSerialiserFormat::kDefaultLabelWidth;
  bool m_lineStarted = false;
};

}  // namespace ts
