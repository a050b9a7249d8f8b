/*
 * Owns one level's sound database together with the dictionary it is read against. Startup creates
 * the single instance, LoadSoundLevelInfo replaces both for each level, and Shutdown lets them go.
 */
#include "sound/game/GM_SoundLevelInfo.h"

#include "files/data/DB_Database.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Util.h"
#include "foundation/support/QOR_FatalError.h"

#include <string>

gmSoundLevelInfo* gmSoundLevelInfo::s_instance = nullptr;

gmSoundLevelInfo::gmSoundLevelInfo() : m_soundLevelDB(new dbDatabase()), m_soundDictionary(nullptr) {}

gmSoundLevelInfo::~gmSoundLevelInfo() {
  Release();
  delete m_soundLevelDB;
}

void gmSoundLevelInfo::Startup() {
  if (s_instance) {
    qorPlatformOutputDebugString("gmSoundLevelInfo: started twice\n");
    qorFatalErrorMinimal();
  }
  s_instance = new gmSoundLevelInfo();
}

void gmSoundLevelInfo::Shutdown() {
  if (!s_instance) {
    qorPlatformOutputDebugString("gmSoundLevelInfo: shut down without start-up\n");
    qorFatalErrorMinimal();
  }
  delete s_instance;
  s_instance = nullptr;
}

// Clearing the pointer makes a second call do nothing, so both the loader and the destructor can
// call this.
void gmSoundLevelInfo::Release() {
  if (m_soundDictionary) dbDictionaryManager::ReleaseDictionary(m_soundDictionary);
  m_soundDictionary = nullptr;
}

void gmSoundLevelInfo::LoadSoundLevelInfo(const char* directory) {
  // A level loaded after another starts from an empty database, and holds the dictionary once.
  Release();
  // The database is a new object after each load, so a pointer taken earlier from GetSoundLevelDB
  // must not be used any more.
  delete m_soundLevelDB;
  m_soundLevelDB = new dbDatabase();
  m_soundDictionary = dbDictionaryManager::LoadDictionary(c_binaryDictionaryName);
  // The text form is tried only when the binary one does not load.
  if (!m_soundDictionary) m_soundDictionary = dbDictionaryManager::LoadDictionary(c_textDictionaryName);
  if (!m_soundDictionary) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmSoundLevelInfo: neither \"%s\" nor \"%s\" loads\n",
                                                                c_binaryDictionaryName, c_textDictionaryName));
    qorFatalErrorMinimal();
  }
  // The directory is joined without a separator, so it has to end in one; null counts as empty.
  const std::string name = std::string(directory ? directory : "") + c_databaseName;
  if (!dbUtil::LoadDatabase(m_soundLevelDB, name.c_str(), false, false)) {
    // A level without placed sounds: nothing half-read stays behind.
    delete m_soundLevelDB;
    m_soundLevelDB = new dbDatabase();
  }
}
