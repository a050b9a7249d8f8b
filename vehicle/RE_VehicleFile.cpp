/*
 * Loads small text files of keyed values, one key per line, and stops with file name and line
 * number when the text does not match. LoadSmall reads the file into memory, registers it as the
 * current one and passes a serialiser to the caller's function, which calls the Value overloads in
 * the order of the file. Key and LineEnd check each line, and Fail uses the current file to find
 * the line number.
 */
#include "vehicle/RE_VehicleFile.h"

#include "files/PK_File.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "foundation/support/QOR_FatalError.h"
#include "vehicle/RE_GlobalSettings.h"

#include <string>

namespace {

// The innermost file being loaded, which Fail reports on; null outside a load.
reVehicleFile* g_current = nullptr;

}  // namespace

// Remembers the file current until now, so a load may start inside another. Objects must die in
// reverse order of creation, as local variables do.
reVehicleFile::reVehicleFile(const qorString& name, const char* text, int size)
    : m_name(name), m_text(text), m_size(size), m_previous(g_current) {
  g_current = this;
}

reVehicleFile::~reVehicleFile() {
  g_current = m_previous;
}

// Returns false when the file cannot be opened or is read short, but a size above the limit is
// fatal. An empty file succeeds with no bytes.
bool reVehicleFile::ReadWhole(const qorString& name, int limit, std::vector<char>& bytes) {
  pkFile file;
  if (!file.Open(name.c_str(), "rb")) return false;
  const long size = file.Size();
  if (size < 0) return false;
  if (size > limit) {
    const std::string what =
        "file of " + std::to_string(size) + " bytes, above the " + std::to_string(limit) + " bytes its buffer holds";
    qorFatalBadData(name.c_str(), limit, what.c_str());
  }
  bytes.assign(static_cast<std::size_t>(size), 0);
  if (size > 0 && file.Read(bytes.data(), 1, static_cast<int>(size)) != static_cast<int>(size)) return false;
  return true;
}

bool reVehicleFile::LoadSmall(const qorString& fileName, const std::function<bool(pkSerialiser&)>& serialise) {
  const qorString path = reGlobalSettings::GetInstance()->GetPhysicsDirectory() + fileName;
  std::vector<char> bytes;
  if (!ReadWhole(path, kLargestSmallFile, bytes)) qorFatalErrorMinimal();
  // Never used by name: it exists so that Fail can report this path. The bytes are declared before
  // it and so outlive it, the stream and the serialiser.
  reVehicleFile file(path, bytes.data(), static_cast<int>(bytes.size()));
  pkTextMemoryInputStream stream(bytes.data(), static_cast<int>(bytes.size()), true);
  pkSerialiser serialiser(stream);
  if (!serialiser.Good()) qorFatalErrorMinimal();
  return serialise(serialiser);
}

void reVehicleFile::Fail(pkSerialiser& serialiser, const char* what) {
  const long offset = serialiser.Tell();
  // Must not return, because the lines below read g_current.
  if (g_current == nullptr) qorFatalBadData(serialiser.FileName().c_str(), offset, what);
  int line = 1;
  // The line the last item read lies on: a line end just read belongs to it.
  const long end = (offset < g_current->m_size ? offset : g_current->m_size) - 1;
  // With "a 1\n" just read the offset is 4 and end is 3, so the line end at index 3 is not counted
  // and the line is 1.
  for (long i = 0; i < end; ++i) {
    if (g_current->m_text[i] == '\n') ++line;
  }
  const std::string message = "line " + std::to_string(line) + ": " + what;
  qorFatalBadData(g_current->m_name.c_str(), offset, message.c_str());
}

// Keys are matched in file order, not searched for, so a missing, extra or misplaced line is
// fatal.
void reVehicleFile::Key(pkSerialiser& serialiser, const char* key) {
  // Writing, the word is written as it stands, with the blank that ends a key; reading, it is replaced by the
  // word found, which never holds a blank.
  const qorString written = qorString(key) + " ";
  qorString word = written;
  serialiser.Word(word);
  if ((word != key && word != written) || !serialiser.Good()) {
    const std::string what = "key \"" + std::string(key) + "\" expected, \"" + std::string(word.c_str()) + "\" found";
    Fail(serialiser, what.c_str());
  }
}

namespace {

void LineEnd(pkSerialiser& serialiser, const char* key) {
  // Checked before the line end is consumed, so the message names the line of the missing value.
  if (!serialiser.Good()) {
    const std::string what = "no value for \"" + std::string(key) + "\"";
    reVehicleFile::Fail(serialiser, what.c_str());
  }
  serialiser.TextNewLine();
}

}  // namespace

void reVehicleFile::Value(pkSerialiser& serialiser, const char* key, int& value) {
  Key(serialiser, key);
  serialiser.Serialise(value);
  LineEnd(serialiser, key);
}

void reVehicleFile::Value(pkSerialiser& serialiser, const char* key, float& value) {
  Key(serialiser, key);
  serialiser.Serialise(value);
  LineEnd(serialiser, key);
}

void reVehicleFile::Value(pkSerialiser& serialiser, const char* key, qorString& value) {
  Key(serialiser, key);
  serialiser.StringData(value);
  LineEnd(serialiser, key);
}

// The three components follow one key on the same line, in the order x, y, z.
void reVehicleFile::Value(pkSerialiser& serialiser, const char* key, mlVector3D& value) {
  Key(serialiser, key);
  serialiser.Serialise(value.x);
  serialiser.Serialise(value.y);
  serialiser.Serialise(value.z);
  LineEnd(serialiser, key);
}

void reVehicleFile::Value(pkSerialiser& serialiser, const char* key, mlVector2D& value) {
  Key(serialiser, key);
  serialiser.Serialise(value.x);
  serialiser.Serialise(value.y);
  LineEnd(serialiser, key);
}
