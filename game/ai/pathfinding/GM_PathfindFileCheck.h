// The checks the pathfinder file's reader makes of what it reads: damaged data ends the program through
// the fatal path with one line naming the file and the offset.
#pragma once
#include <cstdint>

class pkSerialiser;

class gmPathfindFileCheck {
 public:
  // The largest sector ID the search engines can hold, plus one.
  static constexpr std::uint32_t c_sectorIDLimit = 1632;

  [[noreturn]] static void Fail(pkSerialiser& serialiser, const char* check);
  // Fatal when the serialiser went bad while reading (the end of the file, a malformed value).
  static void CheckGood(pkSerialiser& serialiser, const char* what);
  // A count read from the file: fatal when negative. Returns it. Writing passes every count.
  static int CheckCount(pkSerialiser& serialiser, std::int64_t count, const char* what);
  // Before each counted value: fatal when the enclosing block (or the file) has ended, so a count beyond
  // its block never reads the records that follow it.
  static void CheckMore(pkSerialiser& serialiser, const char* what);
};
