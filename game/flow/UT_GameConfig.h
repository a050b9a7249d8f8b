// The program's static game configuration: the labelled, typed switches and values of one data-object
// dictionary ("/configs/0_defs.tmd"), read once when the shell starts. Readers look an entry up by label
// and read it by index; nothing writes it after start-up.
#pragma once
#include "foundation/support/QOR_String.h"

#include <vector>

class dbData;
class dbDictionary;
class dbObject;

class utGameConfig {
 public:
  // The type name the dictionary's one object must have (compared without regard to case).
  static const char* const s_configObjectTypeName;

  // Loads the dictionary and clones its one object as the configuration. A file that does not load, a
  // dictionary with no object or more than one, an object of another type, and a second start-up are fatal,
  // each after a debug line.
  static void Startup(const qorString& fileName);
  static void Shutdown();
  static bool IsStarted() { return s_started; }

  // The index of the entry of exactly that label, or -1 (with a debug line) when there is none.
  static int GetIndexForLabel(const qorString& label);
  static int GetEntryCount() { return static_cast<int>(s_dataPointerList.size()); }
  // The data type (dbDataType) of the entry at `index`, which must be one.
  static int GetEntryType(int index);

  // The entry's value. Index -1 (a label not in the file) reads false, 0, 0.0 or empty. Reading an entry as
  // another type than its own, or at an index past the entries, is fatal after a debug line naming both.
  static bool GetBoolean(int index);
  static int GetInteger(int index);
  static int GetEnum(int index);
  static float GetFloat(int index);
  static qorString GetString(int index);

 private:
  // The entry at `index` when it holds `type`; null for index -1; fatal otherwise.
  static dbData* Entry(int index, int type);

  static dbDictionary* s_dictionary;
  static dbObject* s_defaultConfig;
  static dbObject* s_currentConfig;
  static std::vector<dbData*> s_dataPointerList;
  static bool s_started;
};
