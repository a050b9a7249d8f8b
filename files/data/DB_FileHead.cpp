/*
 * Writes and reads the common start of dictionary and database files. Both directions go through
 * version, line end and include block in the same order, so a change to one needs the same change
 * in the other. Read stops after the include block and leaves the body to its caller.
 */
#include "files/data/DB_FileHead.h"

#include "files/PK_Serialiser.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_DictionaryManager.h"

void dbFileHead::WriteEmpty(pkSerialiser& serialiser, unsigned version, const qorString& includeHeader,
                            const qorString& bodyHeader) {
  serialiser.Serialise(version);
  serialiser.TextNewLine();
  serialiser.BeginBlock(includeHeader.c_str(), nullptr);
  serialiser.EndBlock(includeHeader.c_str());
  serialiser.TextNewLine();
  serialiser.BeginBlock(bodyHeader.c_str(), nullptr);
  serialiser.EndBlock(bodyHeader.c_str());
}

bool dbFileHead::Read(pkSerialiser& serialiser, unsigned latest, int versionError, const qorString& includeHeader,
                      std::set<dbDictionary*>& included, bool missingFails) {
  unsigned int version = 0;
  serialiser.Serialise(version);
  serialiser.TextNewLine();
  // With latest 3, versions 1 to 3 pass.
  if (version == 0 || version > latest) {
    g_lastBrindleErrorType = versionError;
    return false;
  }

  serialiser.BeginBlock(includeHeader.c_str(), nullptr);
  while (serialiser.Good() && !serialiser.BlockEnded()) {
    qorString name;
    serialiser.StringData(name);
    serialiser.TextNewLine();
    if (!serialiser.Good()) {
      break;
    }
    dbDictionary* dictionary = dbDictionaryManager::LoadDictionary(name);
    if (dictionary == nullptr) {
      // The dictionary's own error kind stays; those included so far keep their references.
      if (missingFails) return false;
      continue;
    }
    // LoadDictionary added a reference for each mention, but the set holds a dictionary once. A
    // name listed twice raises the count by 2, and this release brings it back to 1.
    if (!included.insert(dictionary).second) {
      dbDictionaryManager::ReleaseDictionary(dictionary);
    }
  }
  // The loop also ends when the stream goes bad, so a finished block must be told from a broken
  // one.
  if (!serialiser.Good()) {
    g_lastBrindleErrorType = dbLoadError_Malformed;
    return false;
  }
  serialiser.EndBlock(includeHeader.c_str());
  serialiser.TextNewLine();
  return true;
}
