// The head that dictionary and database files share: a version number, then the "IncludedFiles" block
// naming the dictionaries the file builds on.
#pragma once
#include "foundation/support/QOR_String.h"

#include <set>

class dbDictionary;
class pkSerialiser;

class dbFileHead {
 public:
  // Writes `version` and an empty include block, then the empty block `bodyHeader`: the writer keeps no
  // includes and no contents.
  static void WriteEmpty(pkSerialiser& serialiser, unsigned version, const qorString& includeHeader,
                         const qorString& bodyHeader);

  // Reads the version (0 or above `latest` fails with `versionError`), then the include block, loading
  // each named dictionary into `included` with one reference each. A dictionary that does not load fails
  // the read, keeping its own error, when `missingFails`; otherwise it is skipped. A broken block fails
  // with dbLoadError_Malformed.
  static bool Read(pkSerialiser& serialiser, unsigned latest, int versionError, const qorString& includeHeader,
                   std::set<dbDictionary*>& included, bool missingFails);
};
