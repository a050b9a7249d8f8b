// The line form every vehicle data file shares: a key, then its values, then the line end. The reader
// compares each key with the one expected there, so that a misspelt, missing or extra line stops the load
// naming the file, the line and the key instead of shifting every later value into the wrong field.
// A file is read whole into memory and parsed from there.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"

#include <functional>
#include <vector>

class pkSerialiser;

class reVehicleFile {
 public:
  // The workshop and track files are small: a larger one is not one of them.
  static constexpr int kLargestSmallFile = 64 * 1024;

  // While it lives, key mismatches and bad values are reported against this file's name and lines.
  reVehicleFile(const qorString& name, const char* text, int size);
  ~reVehicleFile();
  reVehicleFile(const reVehicleFile&) = delete;
  reVehicleFile& operator=(const reVehicleFile&) = delete;

  // Reads the whole file. False when it cannot be opened or read; a file above `limit` bytes stops the
  // program (the buffer it is read into holds no more).
  static bool ReadWhole(const qorString& name, int limit, std::vector<char>& bytes);

  // Reads a small file (workshop, track) from the physics folder whole and runs `serialise` over it, with
  // reports against its name; a file that cannot be read stops the program.
  static bool LoadSmall(const qorString& fileName, const std::function<bool(pkSerialiser&)>& serialise);

  // The key (given without its final blank), compared when reading; the serialiser then stands before the
  // value. A key that differs stops the program through the bad-data path.
  static void Key(pkSerialiser& serialiser, const char* key);
  static void Value(pkSerialiser& serialiser, const char* key, int& value);
  static void Value(pkSerialiser& serialiser, const char* key, float& value);
  static void Value(pkSerialiser& serialiser, const char* key, qorString& value);
  static void Value(pkSerialiser& serialiser, const char* key, mlVector3D& value);
  static void Value(pkSerialiser& serialiser, const char* key, mlVector2D& value);

  // Stops the program through the bad-data path, naming the file and the line the serialiser is at.
  [[noreturn]] static void Fail(pkSerialiser& serialiser, const char* what);

 private:
  qorString m_name;
  const char* m_text;
  int m_size;
  reVehicleFile* m_previous;
};
