#include "game/weapons/dismember/UT_NodeNameList.h"

#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/PK_SerialiserFormat.h"
#include "files/PK_TextFileInputStream.h"
#include "foundation/support/QOR_FatalError.h"

#include <algorithm>
#include <cstdio>

namespace {

// The least room one name takes: its length word in the binary form, its two quotes in the text form.
constexpr int c_leastBinaryName = 4;
constexpr int c_leastTextName = 2;

}  // namespace

bool utNodeNameList::ReadFrom(pkStream& stream) {
  if (!stream.Good()) return false;
  const int size = stream.Size();
  pkSerialiser serialiser(stream);
  if (!serialiser.Good()) return false;
  m_fileSize = size;
  Serialise(serialiser);
  m_fileSize = -1;
  return true;
}

utNodeNameList::utNodeNameList(const qorString& name) {
  {
    pkBinaryFileInputStream binary(name + ".bin");
    // A file without the serialiser's signature is no binary form: the text form is tried.
    char magic[pkSerialiserFormat::kMagicSize] = {};
    if (binary.Good()) binary.SerialiseData(magic, sizeof magic);
    const bool signed_ = binary.Good() && std::equal(magic, magic + sizeof magic, pkSerialiserFormat::kMagic);
    if (signed_ && binary.Seek(0) && ReadFrom(binary)) return;
  }
  pkTextFileInputStream text(name + ".txt");
  ReadFrom(text);
}

void utNodeNameList::Serialise(pkSerialiser& s) {
  if (s.Input()) {
    Read(s);
  } else {
    Write(s);
  }
}

void utNodeNameList::Read(pkSerialiser& s) {
  s.BeginBlock(c_blockName, nullptr);
  int version = 0;
  s.TextLabel("Version").Serialise(version);
  s.TextNewLine().TextNewLine();
  int count = 0;
  s.TextLabel("NumberOfNodes").Serialise(count);
  s.TextNewLine().TextNewLine();
  s.TextLabel("NodeNames").TextNewLine().TextNewLine();
  const qorString file = s.FileName();
  const char* fileName = file.empty() ? "<memory>" : file.c_str();
  // A header the serialiser could not read leaves the list as it is (its bad flag tells the caller).
  if (!s.Good()) return;
  if (count < 0) qorFatalBadData(fileName, s.Tell(), "node name list: a negative \"NumberOfNodes\"");
  // Every name takes some bytes: a count the rest of the file cannot hold is refused before any is read.
  const long size = m_fileSize;
  if (size >= 0) {
    const long left = size - s.Tell();
    const long least = s.Binary() ? c_leastBinaryName : c_leastTextName;
    if (left < 0 || static_cast<long>(count) > left / least) {
      char check[96];
      std::snprintf(check, sizeof check, "node name list: %d names in %ld bytes", count, left < 0 ? 0L : left);
      qorFatalBadData(fileName, s.Tell(), check);
    }
  }
  for (int i = 0; i < count && s.Good(); ++i) {
    qorString name;
    s.StringData(name).TextNewLine();
    if (s.Good()) m_names.push_back(name);
  }
  s.EndBlock(c_blockName);
}

void utNodeNameList::Write(pkSerialiser& s) {
  s.BeginBlock(c_blockName, nullptr);
  int version = c_version;
  s.TextLabel("Version").Serialise(version);
  s.TextNewLine().TextNewLine();
  int count = size();
  s.TextLabel("NumberOfNodes").Serialise(count);
  s.TextNewLine().TextNewLine();
  s.TextLabel("NodeNames").TextNewLine().TextNewLine();
  for (qorString& name : m_names) s.StringData(name).TextNewLine();
  s.EndBlock(c_blockName);
}
