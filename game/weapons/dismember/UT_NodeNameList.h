// An ordered list of names read from a small data file, "NAME.bin" (the serialiser's binary form) before
// "NAME.txt" (its text form). The dismemberment reads one per model: triples of node name, limb type name and
// centre name. Tools write the same block through Serialise.
#pragma once
#include "foundation/support/QOR_String.h"

#include <vector>

class pkSerialiser;
class pkStream;

class utNodeNameList {
 public:
  // The block's type and labels.
  static constexpr const char* c_blockName = "utNodeNameList";
  static constexpr int c_version = 1;

  utNodeNameList() = default;
  // `name` without its extension, relative to the current directory. Neither file: an empty list, silently.
  explicit utNodeNameList(const qorString& name);

  int size() const { return static_cast<int>(m_names.size()); }
  // No range check: 0 <= i < size().
  const qorString& operator[](int i) const { return m_names[static_cast<std::size_t>(i)]; }
  void push_back(const qorString& name) { m_names.push_back(name); }

  // Reads (appending) or writes the block. A count below 0, or more names than the rest of the file can
  // hold, is fatal bad data naming the file.
  void Serialise(pkSerialiser& s);

 private:
  // Reads the list from `stream` when the stream and a serialiser over it are good.
  bool ReadFrom(pkStream& stream);
  void Read(pkSerialiser& s);
  void Write(pkSerialiser& s);

  std::vector<qorString> m_names;
  // The size of the file being read, for the count's bound; -1 when not known.
  long m_fileSize = -1;
};
