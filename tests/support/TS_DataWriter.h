// Writes dictionary and database files in either form for tests, fuzz seeds and benchmarks, over the
// serialiser writer: indented item lines, default markers, and the values whose form differs between text
// and binary (hints, enumeration and flag defaults). Header-only.
#pragma once
#include "tests/support/TS_SerialiserWriter.h"

#include <cstdint>
#include <string>

namespace ts {

class DataWriter {
 public:
  explicit DataWriter(bool binary) : m_writer(binary), m_binary(binary) {}

  bool Binary() const { return m_binary; }
  SerialiserWriter& Out() { return m_writer; }
  const std::string& Bytes() const { return m_writer.Bytes(); }

  // The version line at the top of a file.
  DataWriter& Version(std::uint32_t version) {
    m_writer.UInt(version).NewLine();
    return *this;
  }

  DataWriter& Begin(const std::string& type) {
    m_writer.BeginBlock(type);
    ++m_depth;
    return *this;
  }
  DataWriter& End() {
    m_writer.EndBlock();
    --m_depth;
    return *this;
  }

  // A block of file names, each on its own line, followed by a line end.
  DataWriter& Includes(std::initializer_list<std::string> names) {
    Begin("IncludedFiles");
    for (const std::string& name : names) Line().String(name).NewLine();
    End();
    m_writer.NewLine();
    return *this;
  }

  // Starts an item line at the block's indentation (in text a bool value takes the line end after it, and
  // the line end then one character of the next line).
  SerialiserWriter& Line() {
    m_writer.Text(std::string(static_cast<std::size_t>(m_depth), '\t'));
    return m_writer;
  }

  // Dictionary line: type word, information flag, label; the caller writes the default and then Hint.
  SerialiserWriter& Field(const std::string& typeWord, const std::string& label, bool flag = false) {
    return Line().Word(typeWord).String(flag ? "True" : "False").String(label);
  }
  // The hint string closes a dictionary line; the binary form has none.
  DataWriter& Hint(const std::string& hint) {
    if (!m_binary) m_writer.String(hint);
    m_writer.NewLine();
    return *this;
  }
  // An enumeration's or flag set's default: its names in text, its number in binary.
  SerialiserWriter& NamedDefault(const std::string& names, std::int32_t value) {
    return m_binary ? m_writer.Int(value) : m_writer.String(names);
  }

  // Database line: the default marker, then (when not default) the caller's value and NewLine.
  SerialiserWriter& Value(bool isDefault = false) {
    SerialiserWriter& out = Line();
    if (m_binary) return out.Bool(isDefault);
    return out.Word(isDefault ? "Default" : "NotDefault");
  }
  DataWriter& Default() {
    Value(true).NewLine();
    return *this;
  }

  // An instance block's opening: the type name and the "ObjectId:" item.
  DataWriter& Instance(const std::string& type, std::uint16_t id) {
    Begin(type);
    m_writer.Label("ObjectId:").Short(static_cast<std::int16_t>(id)).NewLine();
    return *this;
  }

 private:
  SerialiserWriter m_writer;
  bool m_binary;
  int m_depth = 0;
};

}  // namespace ts
