/*
 * Loads a dictionary's one object, clones it flattened and serves the clone's entries by index.
 * Startup lists pointers to the entries, GetIndexForLabel turns a label into a position in that
 * list, and the typed getters go through Entry, which checks index and type. A missing label
 * travels on as -1 and ends as a zero value, while a wrong type or any other bad index stops the
 * program.
 */
#include "game/flow/UT_GameConfig.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_Dictionary.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Object.h"
#include "files/data/DB_Util.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_StringFunctions.h"

namespace utGameConfigImpl {

// The words the debug lines use for the data types a reader can ask for.
const char* TypeWord(int type) {
  return dbUtil::TypeWord(type, "of another type");
}

// Callers go straight on to use what they have just tested, so this must not return.
[[noreturn]] void Fail(const char* line) {
  qorPlatformOutputDebugString(line);
  qorFatalErrorMinimal();
}

}  // namespace utGameConfigImpl

const char* const utGameConfig::s_configObjectTypeName = "GameConfig";
dbDictionary* utGameConfig::s_dictionary = nullptr;
// Taken from the dictionary and not deleted here, unlike the clone in s_currentConfig.
dbObject* utGameConfig::s_defaultConfig = nullptr;
dbObject* utGameConfig::s_currentConfig = nullptr;
std::vector<dbData*> utGameConfig::s_dataPointerList;
bool utGameConfig::s_started = false;

void utGameConfig::Startup(const qorString& fileName) {
  using qorInternal::FormatDebugString;
  using utGameConfigImpl::Fail;
  // A second start would overwrite the pointers to the first dictionary and clone, and Shutdown
  // could then no longer free them.
  if (s_started)
    Fail(FormatDebugString("utGameConfig: \"%s\": the configuration is started already\n", fileName.c_str()));
  s_dictionary = dbDictionaryManager::LoadDictionary(fileName);
  if (s_dictionary == nullptr)
    Fail(FormatDebugString("utGameConfig: \"%s\" does not load as a dictionary\n", fileName.c_str()));
  const int objects = s_dictionary->GetNumObjects();
  if (objects != 1) {
    Fail(FormatDebugString("utGameConfig: \"%s\" holds %d objects, not one\n", fileName.c_str(), objects));
  }
  s_defaultConfig = s_dictionary->GetFirstObject();
  if (qorStringCompareNoCase(s_defaultConfig->GetTypeName(), s_configObjectTypeName) != 0) {
    Fail(FormatDebugString("utGameConfig: \"%s\" holds an object of type \"%s\", not \"%s\"\n", fileName.c_str(),
                           s_defaultConfig->GetTypeName().c_str(), s_configObjectTypeName));
  }
  // Flattened: entries a base type gives are entries of the configuration too.
  s_currentConfig = s_defaultConfig->Clone(dbObject::c_cloneFlatten);
  // The order of this list fixes each entry's index, so an index that a reader keeps holds only
  // until Shutdown.
  s_dataPointerList.clear();
  for (int i = 0; i < s_currentConfig->GetNumDataElements(); ++i) {
    s_dataPointerList.push_back(s_currentConfig->GetData(static_cast<unsigned int>(i)));
  }
  s_started = true;
}

void utGameConfig::Shutdown() {
  // Emptied together with the clone that the pointers came from. Afterwards a label lookup gives
  // -1 and the getters give their zero values.
  s_dataPointerList.clear();
  delete s_currentConfig;
  s_currentConfig = nullptr;
  s_defaultConfig = nullptr;
  // The dictionary manager's own shutdown (the systems object's, before the shell's) deletes every dictionary.
  if (s_dictionary != nullptr && dbDictionaryManager::IsLoaded(s_dictionary)) {
    // Reached only while the manager still holds the dictionary; once the manager has deleted it,
    // the pointer kept here is stale and must not be released again.
    dbDictionaryManager::ReleaseDictionary(s_dictionary);
  }
  s_dictionary = nullptr;
  s_started = false;
}

// Searches from the front on each call, so the first entry wins if a label occurs twice, and a
// reader that asks often does better to keep the index.
int utGameConfig::GetIndexForLabel(const qorString& label) {
  for (std::size_t i = 0; i < s_dataPointerList.size(); ++i) {
    if (qorStringCompare(s_dataPointerList[i]->GetLabel(), label) == 0) return static_cast<int>(i);
  }
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("utGameConfig: no entry \"%s\": it reads as false, 0 or empty\n", label.c_str()));
  return -1;
}

dbData* utGameConfig::Entry(int index, int type) {
  using utGameConfigImpl::Fail;
  using utGameConfigImpl::TypeWord;
  // Only -1 stands for a missing entry. With 10 entries, 0 to 9 pass, while 10 or -2 is a caller's
  // error and fatal.
  if (index == -1) return nullptr;
  if (index < 0 || index >= static_cast<int>(s_dataPointerList.size())) {
    Fail(qorInternal::FormatDebugString("utGameConfig: entry %d read as %s: the configuration has %d entries\n", index,
                                        TypeWord(type), static_cast<int>(s_dataPointerList.size())));
  }
  dbData* data = s_dataPointerList[static_cast<std::size_t>(index)];
  // Nothing is converted: an integer entry read through GetFloat stops the program.
  if (data->GetDataType() != type) {
    Fail(qorInternal::FormatDebugString("utGameConfig: \"%s\" is %s, read as %s\n", data->GetLabel().c_str(),
                                        TypeWord(data->GetDataType()), TypeWord(type)));
  }
  return data;
}

// Unlike in Entry, -1 is fatal here, because a missing entry has no type to report; test the
// result of a label lookup before passing it on.
int utGameConfig::GetEntryType(int index) {
  if (index < 0 || index >= static_cast<int>(s_dataPointerList.size())) {
    utGameConfigImpl::Fail(
        qorInternal::FormatDebugString("utGameConfig: no entry %d: the configuration has %d entries\n", index,
                                       static_cast<int>(s_dataPointerList.size())));
  }
  return s_dataPointerList[static_cast<std::size_t>(index)]->GetDataType();
}

bool utGameConfig::GetBoolean(int index) {
  dbData* data = Entry(index, dbDataType_Bool);
  return data != nullptr && data->GetDataBool();
}

int utGameConfig::GetInteger(int index) {
  dbData* data = Entry(index, dbDataType_Long);
  return data != nullptr ? data->GetDataLong() : 0;
}

int utGameConfig::GetEnum(int index) {
  dbData* data = Entry(index, dbDataType_Enum);
  return data != nullptr ? data->GetDataEnum() : 0;
}

float utGameConfig::GetFloat(int index) {
  dbData* data = Entry(index, dbDataType_Float);
  return data != nullptr ? data->GetDataFloat() : 0.0f;
}

qorString utGameConfig::GetString(int index) {
  dbData* data = Entry(index, dbDataType_String);
  return data != nullptr ? data->GetDataString() : qorString();
}
